// Turns the bytes a terminal sends for key presses into PC key codes: one byte
// for an ordinary key, 0 and a scan code for an extended key.  Pure: it is fed
// bytes and told how much time has passed, and never touches a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cascadix {

// Scan code of an extended key that has no PC counterpart: an unknown escape
// sequence, a character outside code page 437, a malformed byte.  The program
// answers it like any other key it does not use.
inline constexpr std::uint8_t UnknownScanCode = 0xFF;

class KeyDecoder {
  public:
    using Duration = std::chrono::steady_clock::duration;

    // How long an incomplete sequence (above all a lone ESC) may wait for its
    // next byte before it stands for itself.
    static constexpr std::chrono::milliseconds EscapeDelay{25};

    // Bytes as read from the terminal, in any chunks.  Complete keys become
    // available through takeKeys.  Restarts the silence count.
    void feed(std::string_view bytes);

    // Tells the decoder that `silence` more time has passed without a byte.
    // Once EscapeDelay has passed, a held incomplete sequence is resolved: a
    // lone ESC becomes Esc, ESC and one more byte become that Alt key.
    void elapse(Duration silence);

    // True while an incomplete sequence is held back, or the rest of an
    // overlong one is being skipped.
    bool pending() const { return !held_.empty() || skipping_ != Skipping::Nothing; }
    // Silence still needed before the held sequence is resolved (zero or more).
    Duration untilResolved() const;

    // The keys decoded so far, oldest first; the decoder forgets them.
    std::vector<std::string> takeKeys();

  private:
    // Decodes every complete key at the front of the held bytes; with
    // `timedOut`, incomplete ones too.
    void decodeHeld(bool timedOut);

    // Skips the bytes of an overlong sequence until its final byte, so that
    // one such sequence gives one key however the reads cut it.
    void skipOverlong();

    // Where in an overlong sequence the skip is: parameter bytes may still
    // come, or only intermediate bytes before the final one.
    enum class Skipping { Nothing, Parameters, Intermediates };

    std::string held_;
    Skipping skipping_ = Skipping::Nothing;
    Duration silence_{};
    std::vector<std::string> keys_;
};

}  // namespace cascadix
