// One run of the program, as every front end drives it: the bytes or keys
// that arrived and the time that has passed go in, the screen model comes
// out.  Pure: the front end owns the display, the wait and the clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_loop.h"
#include "app/run_options.h"
#include "screen/keyboard.h"
#include "screen/pc_key.h"
#include "screen/text_screen.h"
#include "terminal/key_decoder.h"

namespace cascadix {

class Session {
  public:
    using Duration = KeyDecoder::Duration;
    using Phase = ProgramLoop::Phase;
    // What the counter screen reads out, as numbers.
    struct Readout {
        int value = 0;  // the counter, 0 to 15, shown in binary, hexadecimal and decimal
        int clockCount = 0;
        friend constexpr bool operator==(Readout, Readout) = default;
    };

    // The program starts: the title screen is drawn and waits for a key;
    // or, with a start step among the options, the counter screen at it.
    Session() = default;
    explicit Session(const RunOptions& options) : loop_{screen_, keyboard_, options} {}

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

    // While the display cannot show the screen (it shows the too-small
    // notice instead), keys must not act on what the user cannot see: Esc
    // leaves the program, so that a user who cannot see it can still leave
    // it, and every other key is dropped.
    void setScreenUnseen(bool unseen) { screenUnseen_ = unseen; }

    // Predict mode on or off (see ProgramLoop::setPredicting).
    void setPredicting(bool predicting) { loop_.setPredicting(predicting); }

    // True once the user has left the program; its exit status is 0.
    bool ended() const { return left_ || loop_.ended(); }

    Phase phase() const { return left_ ? Phase::Ended : loop_.phase(); }
    // The readout of the counter screen; nothing on the others.
    std::optional<Readout> readout() const;
    // The beeps due since they were last taken.
    int takeBeeps() { return screen_.takeBeeps(); }

    const TextScreen& screen() const { return screen_; }
    const ProgramLoop& loop() const { return loop_; }

  private:
    void queueDecodedKeys();
    // A key while the screen is unseen: only Esc does anything.
    void takeUnseen(PcKey key);

    TextScreen screen_;
    Keyboard keyboard_;
    KeyDecoder decoder_;
    ProgramLoop loop_{screen_, keyboard_};
    bool screenUnseen_ = false;
    bool left_ = false;  // by Esc while the screen was unseen
};

}  // namespace cascadix
