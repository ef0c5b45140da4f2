// Cell-by-cell comparison of an emulated terminal with the screen model.
#include "support/screen_match.h"

#include "screen/cp437.h"

namespace cascadix::testing {
namespace {

// Checks what an emulated terminal shows, and what a session leaves behind, returning the first
// problem as text and an empty string when there is none. firstDifference goes through the cells,
// then the area outside the 80x25 screen, then the cursor. awaitModel uses it as the condition to
// wait for, together with the bell count, and runs it again after a timeout to say what is still
// wrong. Rows and columns count from 1 throughout.
std::string at(int row, int column) {
    return " at row " + std::to_string(row) + ", column " + std::to_string(column);
}

}  // namespace

std::string firstDifference(const EmulatedTerminal& terminal, const TextScreen& screen,
                            MatchOptions options) {
    for (int r = 1; r <= TextScreen::Rows; ++r) {
        for (int c = 1; c <= TextScreen::Columns; ++c) {
            const Cell cell = screen.cell(r, c);
            // A copy, so that the colours can be replaced below without changing the terminal.
            EmulatedCell shown = terminal.cell(r, c);
            // Both colours must be the default ones; a cell with only one of them is compared as
            // it is.
            if (options.normalInDefaultColours && shown.foreground == DefaultColour &&
                shown.background == DefaultColour) {
                shown.foreground = Normal.foreground;
                shown.background = Normal.background;
            }
            // Equal foreground and background hide the character whatever the colour, so the
            // terminal must show a blank even where the model keeps a letter.
            const bool hidden = cell.attribute.foreground == cell.attribute.background;
            const std::string glyph = hidden ? " " : std::string(glyphUtf8(cell.character));
            if (shown.text != glyph) {
                return "glyph \"" + shown.text + "\", expected \"" + glyph + "\"" + at(r, c);
            }
            // What counts is what the user sees, reverse video or not: a
            // blank shows only its background (a terminal that erases in a
            // background colour may keep its own foreground there).
            const int background = shown.shownBackground();
            const int foreground = shown.shownForeground();
            if (background != cell.attribute.background) {
                return "background " + std::to_string(background) + ", expected " +
                       std::to_string(cell.attribute.background) + at(r, c);
            }
            if (glyph != " " && foreground != cell.attribute.foreground) {
                return "foreground " + std::to_string(foreground) + ", expected " +
                       std::to_string(cell.attribute.foreground) + at(r, c);
            }
        }
    }
    for (int r = 1; r <= terminal.rows(); ++r) {
        for (int c = 1; c <= terminal.columns(); ++c) {
            // These cells were compared with the model above; on a terminal of exactly 80x25
            // nothing else is left to check.
            if (r <= TextScreen::Rows && c <= TextScreen::Columns) {
                continue;
            }
            if (!(terminal.cell(r, c) == EmulatedCell{})) {
                return "not blank beyond the screen" + at(r, c);
            }
        }
    }
    if (terminal.cursorVisible() != screen.cursorVisible()) {
        return screen.cursorVisible() ? "cursor hidden, expected visible"
                                      : "cursor visible, expected hidden";
    }
    // The position of a hidden cursor is not compared, since the user cannot see it.
    if (screen.cursorVisible()) {
        const ScreenPosition want = screen.cursorPosition();
        if (terminal.cursorRow() != want.row || terminal.cursorColumn() != want.column) {
            return "cursor at row " + std::to_string(terminal.cursorRow()) + ", column " +
                   std::to_string(terminal.cursorColumn()) + ", expected" +
                   at(want.row, want.column).substr(3);
        }
        if (options.cursorShape && terminal.cursorShape() != CursorShape::Underline) {
            return "cursor is not an underline";
        }
    }
    return {};
}

std::string awaitModel(PtySession& session, const TextScreen& model, Timeout timeout,
                       MatchOptions options) {
    // Switching bells off expects none rather than ignoring them: a terminal that has rung still
    // fails to match.
    const long bells = options.bells ? model.beepCount() : 0;
    const auto shows = [&](const EmulatedTerminal& t) {
        // The bell count must be exact, so one bell too many cannot be mended by waiting. Testing
        // it first spares the cell comparison while it is wrong.
        return t.bells() == bells && firstDifference(t, model, options).empty();
    };
    if (session.waitFor(shows, timeout)) {
        return {};
    }
    // This can be empty when only the bells are wrong, or when the screen came right after the
    // last look, so the bells are reported separately.
    std::string difference = firstDifference(session.screen(), model, options);
    if (session.screen().bells() != bells) {
        difference += (difference.empty() ? "" : "; ") + std::to_string(session.screen().bells()) +
                      " bells, expected " + std::to_string(bells);
    }
    return difference;
}

std::string leftAsFound(PtySession& session, Timeout timeout) {
    // The end of the program comes first, because the screen and modes are judged by what it
    // leaves when it is done.
    const auto status = session.waitExit(timeout);
    if (!status) {
        return "still running";
    }
    if (status->shellStatus() != 0) {
        return "exit status " + std::to_string(status->shellStatus());
    }
    const EmulatedTerminal& screen = session.screen();
    if (!screen.blank()) {
        return "screen not blank";
    }
    if (!screen.cursorVisible() || screen.cursorRow() != 1 || screen.cursorColumn() != 1) {
        return "cursor not visible at row 1, column 1";
    }
    if (!(session.modes() == session.modesBefore())) {
        return "modes " + describe(session.modes()) + ", before " + describe(session.modesBefore());
    }
    return {};
}

bool driverShowsCount(const EmulatedTerminal& terminal, int count) {
    if (terminal.rows() < TextScreen::Rows) {
        return false;
    }
    // The added blank lets a count at the very end of the row match, and the blank after the
    // number keeps 1 from matching "keys 12".
    const std::string row = terminal.rowText(TextScreen::Rows) + " ";
    return row.find("keys " + std::to_string(count) + " ") != std::string::npos;
}

}  // namespace cascadix::testing
