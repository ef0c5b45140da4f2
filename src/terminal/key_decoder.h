// Turns the bytes a terminal sends for key presses into PC keys: ordinary keys
// by their character code, extended keys by their scan code.  Answers and
// reports the terminal sends unasked never become keys.  Pure: it is fed
// bytes and told how much time has passed, and never touches a terminal.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/pc_key.h"

namespace cascadix {

// Where the decoder is in skipping an overlong sequence: not at all, while
// parameter bytes may still come, once only intermediate bytes may come
// before the final one, or inside a device control string until its end.
enum class SequenceSkip { Nothing, Parameters, Intermediates, String };

// The cursor style a terminal reports in its answer to a request for
// DECSCUSR's setting: the body of "DCS 1 $ r Ps SP q ST", as takeDeviceStrings
// gives it.  Nothing when the string is no such answer (an invalid-request
// answer, or another report).
std::optional<int> cursorStyleReport(std::string_view deviceString);
// Whether an answer, as takeDeviceStrings gives it, is the terminal's answer
// to a primary device attributes request ("CSI ? ... c", kept whole).
bool deviceAttributesReport(std::string_view answer);
// The text area's size as a terminal reports it when asked (CSI 14 t and
// CSI 18 t): "CSI 4 ; height ; width t" in pixels, "CSI 8 ; rows ; columns t"
// in cells.  Nothing for any other answer.
struct TextAreaReport {
    bool inPixels = false;
    int height = 0;  // pixels or rows
    int width = 0;   // pixels or columns
    friend bool operator==(const TextAreaReport&, const TextAreaReport&) = default;
};
std::optional<TextAreaReport> textAreaReport(std::string_view answer);

class KeyDecoder {
  public:
    using Duration = std::chrono::steady_clock::duration;

    // How long an incomplete sequence (above all a lone ESC) may wait for its
    // next byte before it stands for itself.  A terminal sends the bytes of
    // one key in one write, so they arrive within a millisecond or two even
    // over SSH, where a whole key travels in one packet; a person cannot
    // press Esc and then another key within 25 ms, and Esc still answers at
    // once to the eye.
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
    bool pending() const { return !held_.empty() || skipping_ != SequenceSkip::Nothing; }
    // Silence still needed before the held sequence is resolved (zero or more).
    Duration untilResolved() const;

    // The keys decoded so far, oldest first; the decoder forgets them.
    std::vector<PcKey> takeKeys();
    // The device control strings received so far ("ESC P body ESC \"), as
    // their bodies, and the answers to primary device attributes requests
    // and the reports of the text area's size, whole (no body holds an
    // ESC), oldest first; the decoder forgets them.
    // They are answers of the terminal, never keys.  Strings too long to be
    // an answer the program asked for are skipped and not kept.
    std::vector<std::string> takeDeviceStrings();

  private:
    // Decodes every complete key at the front of the held bytes; with
    // `timedOut`, incomplete ones too.
    void decodeHeld(bool timedOut);

    // Skips the bytes of an overlong sequence until its final byte, so that
    // one such sequence gives one key however the reads cut it.
    void skipOverlong();

    std::string held_;
    SequenceSkip skipping_ = SequenceSkip::Nothing;
    Duration silence_{};
    std::vector<PcKey> keys_;
    std::vector<std::string> deviceStrings_;
};

}  // namespace cascadix
