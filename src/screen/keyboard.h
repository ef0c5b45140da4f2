// The keyboard the program polls: the keys pressed and not yet taken, oldest
// first, each a PcKey value.  A front end (through the session) presses them;
// the program loop polls them where it would wait for a key.
#pragma once

#include <deque>
#include <optional>

#include "screen/pc_key.h"

namespace cascadix {

class Keyboard {
  public:
    void press(PcKey key) { waiting_.push_back(key); }

    // The oldest key waiting, taken off the queue; nothing when none waits.
    // Never waits itself.
    std::optional<PcKey> pollKey() {
        if (waiting_.empty()) {
            return std::nullopt;
        }
        const PcKey key = waiting_.front();
        waiting_.pop_front();
        return key;
    }

  private:
    std::deque<PcKey> waiting_;
};

}  // namespace cascadix
