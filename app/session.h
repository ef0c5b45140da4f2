// One run of the program, as every front end drives it: the bytes or keys
// that arrived and the time that has passed go in, the screen model comes
// out.  Pure: the front end owns the display, the wait and the clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "key_decoder.h"
#include "pc_key.h"
#include "program_loop.h"
#include "text_screen.h"

namespace cascadix {

class Session {
  public:
    using Duration = KeyDecoder::Duration;

    // The program starts: the title screen is drawn and waits for a key.
    Session() = default;

    // Bytes as a terminal sends them for key presses, in any chunks.
    void receiveBytes(std::string_view bytes);
    // One whole key, for front ends that get whole keys (Esc needs no delay).
    void receiveKey(PcKey key);
    // `silence` more time has passed without a byte.
    void elapse(Duration silence);
    // How much more silence the key decoder waits for before it resolves a
    // held sequence (a lone ESC becomes Esc), or nothing when it holds none.
    std::optional<Duration> untilWake() const;
    // The terminal's answers that arrived among the bytes (device control
    // strings, see KeyDecoder::takeDeviceStrings); never keys.
    std::vector<std::string> takeDeviceStrings() { return decoder_.takeDeviceStrings(); }

    // True once the user has left the program; its exit status is 0.
    bool ended() const { return loop_.ended(); }

    TextScreen& screen() { return screen_; }
    const TextScreen& screen() const { return screen_; }
    const ProgramLoop& loop() const { return loop_; }

  private:
    void queueDecodedKeys();

    TextScreen screen_;
    KeyDecoder decoder_;
    ProgramLoop loop_{screen_};
};

}  // namespace cascadix
