// The too-small notice: its lines, centred on the display and cut to fit,
// and the hints below them.
#include "display/size_notice.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace cascadix {
namespace {

// "one row", "3 columns".
std::string count(int n, std::string_view unit) {
    std::string text = n == 1 ? std::string("one") : std::to_string(n);
    text += ' ';
    text += unit;
    if (n != 1) {
        text += 's';
    }
    return text;
}

// What to do about a display that is too small, most useful first; each hint
// is one or more lines that show whole or not at all.
std::vector<std::vector<std::string>> noticeHints(TerminalSize size, bool insideTmux) {
    const int rowsShort = TextScreen::Rows - size.rows;
    const int columnsShort = TextScreen::Columns - size.columns;
    std::vector<std::vector<std::string>> hints;
    if (rowsShort > 0 && columnsShort > 0) {
        hints.push_back({"Enlarge the window to at least 80x25."});
    } else if (rowsShort > 0) {
        hints.push_back({"Enlarge the window by " + count(rowsShort, "row") + "."});
    } else {
        hints.push_back({"Widen the window by " + count(columnsShort, "column") + "."});
    }
    // tmux's status line is one of the rows missing, however many they are.
    if (insideTmux && rowsShort > 0) {
        hints.push_back(
            {"tmux's status line takes a row;", "tmux set status off hides it in this session."});
    }
    return hints;
}

}  // namespace

std::vector<NoticeLine> sizeNotice(TerminalSize size, bool insideTmux, DisplayName name) {
    const std::string found =
        "need 80x25, have " + std::to_string(size.columns) + "x" + std::to_string(size.rows);
    std::string_view lines[2] = {
        name == DisplayName::Window ? "Window too small" : "Terminal too small", found};
    std::span<std::string_view> shown(lines);
    if (size.rows < 2) {
        shown = shown.subspan(1);  // the sizes matter most
    }

    std::vector<NoticeLine> notice;
    const auto centre = [&](std::string_view line, int row) {
        const int left = std::max(0, (size.columns - static_cast<int>(line.size())) / 2) + 1;
        notice.push_back({row, left, std::string(line)});
    };
    const int top = std::max(0, (size.rows - static_cast<int>(shown.size())) / 2) + 1;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        centre(shown[i].substr(0, static_cast<std::size_t>(std::max(size.columns, 1))),
               top + static_cast<int>(i));
    }
    int row = top + static_cast<int>(shown.size());
    for (const std::vector<std::string>& hint : noticeHints(size, insideTmux)) {
        const bool fits = row + static_cast<int>(hint.size()) - 1 <= size.rows &&
                          std::all_of(hint.begin(), hint.end(), [&](const std::string& line) {
                              return static_cast<int>(line.size()) <= size.columns;
                          });
        if (!fits) {
            break;
        }
        for (const std::string& line : hint) {
            centre(line, row++);
        }
    }
    return notice;
}

}  // namespace cascadix
