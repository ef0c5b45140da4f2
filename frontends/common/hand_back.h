// The hand-back: every step that takes a terminal or console over pushes the
// step that undoes it, and every way out runs them in reverse order, each at
// most once.  Reached from normal exit, exceptions, termination signals,
// hang-ups, fatal signals and exit(), so a step must be async-signal-safe: it
// may only make system calls on state it owns, never allocate or lock.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace cascadix {

class HandBack {
  public:
    using Undo = void (*)() noexcept;

    // Records the undo of a setup step that has just succeeded.
    void push(Undo undo) noexcept {
        const std::size_t at = count_.load();
        if (at == steps_.size()) {
            return;  // a setup with more steps than this is a programming error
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
    std::array<std::atomic<Undo>, 8> steps_{};
    std::atomic<std::size_t> count_{0};
};

static_assert(std::atomic<std::size_t>::is_always_lock_free &&
                  std::atomic<HandBack::Undo>::is_always_lock_free,
              "the hand-back runs from signal handlers");

}  // namespace cascadix
