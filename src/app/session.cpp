// Bytes through the key decoder, keys onto the keyboard, then the program
// loop takes them.
#include "app/session.h"

namespace cascadix {

void Session::receiveBytes(std::string_view bytes) {
    decoder_.feed(bytes);
    queueDecodedKeys();
}

void Session::receiveKey(PcKey key) {
    if (screenUnseen_) {
        takeUnseen(key);
        return;
    }
    keyboard_.press(key);
    loop_.handleKeys();
}

void Session::takeUnseen(PcKey key) {
    if (commandForKey(key) == KeyCommand::StopCount) {  // Esc
        // Nothing clears this again, so from here on phase() gives Ended whatever phase the loop
        // is in.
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
    // Asking phase() rather than the loop also leaves the readout empty after an unseen Esc on the
    // counter screen.
    if (phase() != Phase::Main) {
        return std::nullopt;
    }
    return Readout{loop_.counterValue(), loop_.clockCount()};
}

void Session::queueDecodedKeys() {
    for (const PcKey key : decoder_.takeKeys()) {
        if (screenUnseen_) {
            takeUnseen(key);
        } else {
            keyboard_.press(key);
        }
    }
    // Runs once after the whole batch, so three decoded keys are all pressed before the loop
    // handles any; it runs even when none was decoded.
    loop_.handleKeys();
}

}  // namespace cascadix
