// Frame rendering: the bytes that turn what the terminal shows into what the
// screen model holds.  Pure: it remembers what earlier frames sent (cells,
// colours, cursor) and returns bytes; the terminal layer writes them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "text_screen.h"

namespace cascadix {

struct TerminalSize {
    int columns = 0;  // 0 when the terminal does not say
    int rows = 0;
    friend constexpr bool operator==(TerminalSize, TerminalSize) = default;
    // Room for the whole 80x25 screen (an unknown size is taken to have it).
    constexpr bool fitsScreen() const {
        return (columns == 0 && rows == 0) ||
               (columns >= TextScreen::Columns && rows >= TextScreen::Rows);
    }
};

// The output side of a terminal session.  Assumes output processing is off
// (no newline translation) and that the terminal speaks UTF-8 and the usual
// ANSI/xterm sequences.
class Renderer {
  public:
    // Forget what the terminal shows; the next frame repaints everything.
    // For the start, and after a resize or a resume.
    void invalidate();

    // Appends the frame that makes the terminal show `screen`, then `beeps`
    // BEL bytes.  Only cells that differ from what is shown are sent; the
    // colours and cursor position are sent only when they change.  A terminal
    // smaller than 80x25 gets a short centred notice instead, once per size.
    void render(const TextScreen& screen, int beeps, TerminalSize size, std::string& out);
    std::string render(const TextScreen& screen, int beeps, TerminalSize size);

    // Appends the bytes that hand the terminal back: colours reset, screen
    // cleared, cursor at (1, 1), visible, in the terminal's own shape.
    void restore(std::string& out);
    // The same bytes, for use where nothing may be computed (a fatal signal).
    static constexpr std::string_view FullRestore = "\x1b[0m\x1b[H\x1b[2J\x1b[0 q\x1b[?25h";

  private:
    // A cell as the terminal shows it.  Text in its own background colour is
    // shown as a blank, so that no theme can make a Hidden character visible.
    struct Shown {
        std::uint8_t character = ' ';
        CellAttribute attribute = Normal;
        friend constexpr bool operator==(Shown, Shown) = default;
    };
    static Shown shownForm(Cell cell);

    void clearTerminal(std::string& out);
    void renderNotice(TerminalSize size, std::string& out);
    void moveTo(ScreenPosition to, std::string& out);
    void setPen(CellAttribute attribute, std::string& out);

    std::array<Shown, TextScreen::Rows * TextScreen::Columns> shown_{};
    bool shownValid_ = false;
    std::optional<CellAttribute> pen_;      // unknown after a clear
    std::optional<ScreenPosition> cursor_;  // unknown after column 80
    std::optional<bool> cursorShown_;
    bool shapeSet_ = false;
    std::optional<TerminalSize> noticeFor_;  // size the notice was drawn for
};

}  // namespace cascadix
