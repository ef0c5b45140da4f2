// Bytes through the key decoder onto the screen's key queue, then the program
// loop takes the keys.
#include "session.h"

namespace cascadix {

void Session::receiveBytes(std::string_view bytes) {
    decoder_.feed(bytes);
    queueDecodedKeys();
}

void Session::receiveKey(PcKey key) {
    screen_.pushKey(key);
    loop_.handleKeys();
}

void Session::elapse(Duration silence) {
    decoder_.elapse(silence);
    queueDecodedKeys();
}

std::optional<Session::Duration> Session::untilWake() const {
    if (!decoder_.pending()) {
        return std::nullopt;
    }
    return decoder_.untilResolved();
}

void Session::queueDecodedKeys() {
    for (const PcKey key : decoder_.takeKeys()) {
        screen_.pushKey(key);
    }
    loop_.handleKeys();
}

}  // namespace cascadix
