// Which sizes of a display hold the whole 80x25 screen, and which get the
// notice instead.
#include "display/size_notice.h"

#include <gtest/gtest.h>

namespace cascadix {
namespace {

TEST(SizeNotice, TheScreenFitsFromEightyByTwentyFiveOrWhenTheSizeIsUnknown) {
    const struct {
        TerminalSize size;
        bool fits = false;
    } cases[] = {
        {{0, 0}, true},    {{80, 25}, true}, {{200, 60}, true}, {{79, 25}, false},
        {{80, 24}, false}, {{0, 25}, false}, {{80, 0}, false},  {{1, 1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.size.fitsScreen(), c.fits) << c.size.columns << 'x' << c.size.rows;
    }
}

}  // namespace
}  // namespace cascadix
