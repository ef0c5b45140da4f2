// The hand-back: every step that takes a terminal or console over pushes the
// step that undoes it, and every way out runs them in reverse order, each at
// most once.  Reached from normal exit, exceptions, termination signals,
// hang-ups, fatal signals and exit(), so a step must be async-signal-safe: it
// may only make system calls on state it owns, never allocate or lock.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>

namespace cascadix {

class HandBack {
  public:
    using Undo = void (*)() noexcept;

    static constexpr std::size_t Capacity = 8;

    // Records the undo of a setup step that has just succeeded.  A setup
    // with more steps than Capacity is a programming error: it is not let
    // pass with a step that would never be undone, but hands back what it
    // has and aborts.
    void push(Undo undo) noexcept {
        const std::size_t at = count_.load();
        if (at == steps_.size()) {
            run();
            std::abort();
        }
        steps_[at].store(undo);
        count_.store(at + 1);
    }

    // Undoes the steps pushed after the first `keep`, newest first.  Each
    // step is taken off the stack before it runs, so that a step interrupted
    // by a signal whose handler hands back too is not run twice.
    void unwindTo(std::size_t keep) noexcept {
        for (;;) {
            std::size_t n = count_.load();
            if (n <= keep) {
                return;
            }
            if (!count_.compare_exchange_strong(n, n - 1)) {
                continue;
            }
            if (const Undo undo = steps_[n - 1].load()) {
                undo();
            }
        }
    }

    // Undoes everything: the terminal or console is as it was found.
    void run() noexcept { unwindTo(0); }

    std::size_t depth() const noexcept { return count_.load(); }

  private:
    std::array<std::atomic<Undo>, Capacity> steps_{};
    std::atomic<std::size_t> count_{0};
};

static_assert(std::atomic<std::size_t>::is_always_lock_free &&
                  std::atomic<HandBack::Undo>::is_always_lock_free,
              "the hand-back runs from signal handlers");

// The hand-back of the display this process has taken over (one at a time):
// its setup pushes onto it, and every way out runs it.
inline constinit HandBack gHandBack{};

// Has exit() hand the display back too; registered once per process.
inline void handBackAtExit() {
    static bool registered = false;
    if (!registered) {
        std::atexit([] { gHandBack.run(); });
        registered = true;
    }
}

}  // namespace cascadix
