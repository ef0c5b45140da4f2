// Where keys come from when the screen's key queue is empty.  The program loop
// calls waitForKeys when pollKey finds nothing; the terminal shows the screen,
// then blocks until a key arrives.  Tests script the keys instead.
#pragma once

#include "text_screen.h"

namespace cascadix {

// Thrown by a key source when the session is over without the user asking for
// it: end of input, a hang-up, or a terminating signal.
struct SessionEnded {
    int exitStatus;
};

class KeySource {
public:
    virtual ~KeySource() = default;
    // Returns once at least one key is queued on the screen, or throws
    // SessionEnded.  This is the moment the screen is shown.
    virtual void waitForKeys(TextScreen& screen) = 0;
};

}  // namespace cascadix
