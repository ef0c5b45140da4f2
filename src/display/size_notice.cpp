// The too-small notice: its lines, centred on the display and cut to fit,
// and the hints below them.
#include "display/size_notice.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "screen/cp437.h"
#include "screen/utf8.h"
#include "texts/texts.h"

namespace cascadix {
namespace {

// "one row", "3 columns", in the language shown.
std::string count(int n, TextId one, TextId many) {
    return n == 1 ? std::string(text(one)) : filled(text(many), {{"{n}", std::to_string(n)}});
}

int cells(std::string_view line) {
    return static_cast<int>(cellCount(line));
}

// The first `n` cells of a line, cut between characters.
std::string_view firstCells(std::string_view line, int n) {
    std::size_t end = 0;
    for (int i = 0; i < n && end < line.size(); ++i) {
        const std::size_t length = decodeUtf8(line.substr(end)).length;
        end += length == 0 ? 1 : length;
    }
    return line.substr(0, end);
}

// What to do about a display that is too small, most useful first; each hint
// is one or more lines that show whole or not at all.
std::vector<std::vector<std::string>> noticeHints(TerminalSize size, bool insideTmux) {
    const int rowsShort = TextScreen::Rows - size.rows;
    const int columnsShort = TextScreen::Columns - size.columns;
    std::vector<std::vector<std::string>> hints;
    if (rowsShort > 0 && columnsShort > 0) {
        hints.push_back({std::string(text(TextId::NoticeEnlarge))});
    } else if (rowsShort > 0) {
        hints.push_back(
            {filled(text(TextId::NoticeMoreRows),
                    {{"{rows}", count(rowsShort, TextId::NoticeOneRow, TextId::NoticeRows)}})});
    } else {
        hints.push_back({filled(
            text(TextId::NoticeMoreColumns),
            {{"{columns}", count(columnsShort, TextId::NoticeOneColumn, TextId::NoticeColumns)}})});
    }
    // tmux's status line is one of the rows missing, however many they are.
    if (insideTmux && rowsShort > 0) {
        hints.push_back({std::string(text(TextId::NoticeTmuxStatus)),
                         std::string(text(TextId::NoticeTmuxStatusOff))});
    }
    return hints;
}

}  // namespace

std::vector<NoticeLine> sizeNotice(TerminalSize size, bool insideTmux, DisplayName name) {
    const std::string found = filled(
        text(TextId::NoticeSizes),
        {{"{columns}", std::to_string(size.columns)}, {"{rows}", std::to_string(size.rows)}});
    std::string_view lines[2] = {text(name == DisplayName::Window ? TextId::NoticeWindowTooSmall
                                                                  : TextId::NoticeTerminalTooSmall),
                                 found};
    std::span<std::string_view> shown(lines);
    if (size.rows < 2) {
        shown = shown.subspan(1);  // the sizes matter most
    }

    std::vector<NoticeLine> notice;
    const auto centre = [&](std::string_view line, int row) {
        const int left = std::max(0, (size.columns - cells(line)) / 2) + 1;
        notice.push_back({row, left, std::string(line)});
    };
    const int top = std::max(0, (size.rows - static_cast<int>(shown.size())) / 2) + 1;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        centre(firstCells(shown[i], std::max(size.columns, 1)), top + static_cast<int>(i));
    }
    int row = top + static_cast<int>(shown.size());
    for (const std::vector<std::string>& hint : noticeHints(size, insideTmux)) {
        const bool fits = row + static_cast<int>(hint.size()) - 1 <= size.rows &&
                          std::all_of(hint.begin(), hint.end(), [&](const std::string& line) {
                              return cells(line) <= size.columns;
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
