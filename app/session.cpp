// Bytes through the key decoder onto the screen's key queue, then the program
// loop takes the keys.
#include "session.h"

#include <string>

namespace cascadix {

void Session::receiveBytes(std::string_view bytes) {
    decoder_.feed(bytes);
    queueDecodedKeys();
}

void Session::receiveKey(std::string_view key) {
    if (key.empty()) {
        return;
    }
    if (screenUnseen_) {
        takeUnseen(key);
        return;
    }
    screen_.pushKey(std::string(key));
    loop_.handleKeys();
}

void Session::takeUnseen(std::string_view key) {
    if (commandForKey(key) == KeyCommand::StopCount) {  // Esc
        left_ = true;
    }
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

std::optional<Session::Readout> Session::readout() const {
    if (phase() != Phase::Main) {
        return std::nullopt;
    }
    return Readout{loop_.counterValue(), loop_.clockCount()};
}

void Session::queueDecodedKeys() {
    for (std::string& key : decoder_.takeKeys()) {
        if (screenUnseen_) {
            takeUnseen(key);
        } else {
            screen_.pushKey(std::move(key));
        }
    }
    loop_.handleKeys();
}

}  // namespace cascadix
