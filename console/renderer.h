// Frame rendering for a terminal: the bytes that turn what the terminal shows
// into what the screen model holds.  Pure: it remembers what earlier frames
// sent (cells, colours, cursor) and returns bytes; the front end writes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shown_screen.h"
#include "size_notice.h"
#include "text_screen.h"

namespace cascadix {

// Every escape sequence the renderer sends, named once.  Those that carry
// numbers are their introducer and final byte; the numbers go between.
namespace sequence {
inline constexpr std::string_view Csi = "\x1b[";              // control sequence introducer
inline constexpr char CursorPosition = 'H';                   // CSI row ; column H
inline constexpr char CursorForward = 'C';                    // CSI columns C
inline constexpr char SelectGraphics = 'm';                   // CSI 0 ; fg ; bg m
inline constexpr std::string_view ResetGraphics = "\x1b[0m";  // the terminal's own colours
inline constexpr std::string_view CursorHome = "\x1b[H";      // row 1, column 1
inline constexpr std::string_view EraseDisplay = "\x1b[2J";   // every cell blank
inline constexpr std::string_view HideCursor = "\x1b[?25l";
inline constexpr std::string_view ShowCursor = "\x1b[?25h";
inline constexpr std::string_view UnderlineCursor = "\x1b[3 q";  // blinking underline
inline constexpr std::string_view DefaultCursor = "\x1b[0 q";    // the terminal's own shape
inline constexpr char CarriageReturn = '\r';
inline constexpr char Bell = '\a';
// The terminal handed back: its own colours, cleared, cursor at (1, 1) and
// visible; in its own shape again when the underline was set.
inline constexpr std::string_view Clear = "\x1b[0m\x1b[H\x1b[2J";
inline constexpr std::string_view HandBack = "\x1b[0m\x1b[H\x1b[2J\x1b[?25h";
inline constexpr std::string_view HandBackWithShape = "\x1b[0m\x1b[H\x1b[2J\x1b[0 q\x1b[?25h";
}  // namespace sequence

// The output side of a terminal session.  Assumes output processing is off
// (no newline translation) and that the terminal speaks UTF-8 and the usual
// ANSI/xterm sequences.
class Renderer {
  public:
    // Forget what the terminal shows; the next frame repaints everything.
    // For the start, and after a resize.
    void invalidate();
    // The terminal has been handed back (HandBackSequence sent): forget the
    // cursor's shape and visibility too.  For a suspend.
    void handedBack();

    // Appends the frame that makes the terminal show `screen`, then `beeps`
    // BEL bytes.  Only cells that differ from what is shown are sent; the
    // colours and cursor position are sent only when they change.  A terminal
    // smaller than 80x25 gets a short centred notice instead, once per size.
    void render(const TextScreen& screen, int beeps, TerminalSize size, std::string& out);
    std::string render(const TextScreen& screen, int beeps, TerminalSize size);

    // The bytes that hand the terminal back as it was found after what has
    // been sent so far: one of the two constant hand-back sequences.
    std::string_view handBackSequence() const {
        return shapeSet_ ? sequence::HandBackWithShape : sequence::HandBack;
    }

  private:
    void clearTerminal(std::string& out);
    void renderNotice(TerminalSize size, std::string& out);
    void renderCursor(const TextScreen& screen, std::string& out);
    void moveTo(ScreenPosition to, std::string& out);
    void setPen(CellAttribute attribute, std::string& out);

    ShownScreen shown_;
    std::optional<CellAttribute> pen_;      // unknown after a clear
    std::optional<ScreenPosition> cursor_;  // unknown after column 80
    std::optional<bool> cursorShown_;
    bool shapeSet_ = false;
    std::optional<TerminalSize> noticeFor_;  // size the notice was drawn for
};

}  // namespace cascadix
