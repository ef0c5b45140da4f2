// The size of a display, and the short notice a display too small for the
// 80x25 screen shows instead of it: where each of its lines goes.  Shared by
// every front end, so that a terminal and a console window say the same.
#pragma once

#include <string>
#include <vector>

#include "screen/text_screen.h"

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

// One line of the notice at (row, column) of the display, both from 1.
struct NoticeLine {
    int row = 1;
    int column = 1;
    std::string text;
};

// What the notice calls the display: a terminal, or a console window (where
// the user resizes a window, not a terminal).
enum class DisplayName { Terminal, Window };

// "Terminal too small" (or "Window too small") over the size needed and the
// size found, centred and cut to the display's width (on a display of one
// row only the sizes), then what to do about it, each hint only where all
// its lines fit whole: a command cut short would mislead.  Inside tmux,
// whenever rows are missing, a hint that its status line takes one of them.
std::vector<NoticeLine> sizeNotice(TerminalSize size, bool insideTmux = false,
                                   DisplayName name = DisplayName::Terminal);

}  // namespace cascadix
