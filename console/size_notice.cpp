// The too-small notice: its two lines, centred on the display and cut to fit.
#include "size_notice.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace cascadix {

std::vector<NoticeLine> sizeNotice(TerminalSize size) {
    const std::string found =
        "need 80x25, have " + std::to_string(size.columns) + "x" + std::to_string(size.rows);
    std::string_view lines[2] = {"Terminal too small", found};
    std::span<std::string_view> shown(lines);
    if (size.rows < 2) {
        shown = shown.subspan(1);  // the sizes matter most
    }

    std::vector<NoticeLine> notice;
    const int top = std::max(0, (size.rows - static_cast<int>(shown.size())) / 2) + 1;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::string_view line =
            shown[i].substr(0, static_cast<std::size_t>(std::max(size.columns, 1)));
        const int left = std::max(0, (size.columns - static_cast<int>(line.size())) / 2) + 1;
        notice.push_back({top + static_cast<int>(i), left, std::string(line)});
    }
    return notice;
}

}  // namespace cascadix
