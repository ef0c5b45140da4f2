// The display policy through sequences of frames: the notice once per size,
// the erase of a new picture and its colours, the cursor's visibility sent
// only when it changed or is not known, and the cells beside a changed line
// or block glyph where its edge may lie.
#include "display/display.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "screen/utf8.h"

namespace cascadix {
namespace {

using Erase = FrameUpdate::Erase;

// Sizes are columns first, then rows. Fits is exactly the 80 by 25 of the screen. RowShort, Small
// and Tiny are the sizes expected to bring up the notice instead, and Large leaves room around the
// picture, which changes the kind of erase.
constexpr TerminalSize Fits{80, 25};
constexpr TerminalSize RowShort{80, 24};
constexpr TerminalSize Small{60, 20};
constexpr TerminalSize Tiny{40, 10};
constexpr TerminalSize Large{100, 30};

// Besides writing, this passes false for the cursor's visibility, so a put after the cursor was
// shown hides it again; the frame sequence relies on that. The attribute goes back to Normal at
// the end because a later clearScreen fills with whatever attribute is then set.
void put(TextScreen& screen, int row, int column, std::string_view text,
         CellAttribute attribute = Normal) {
    screen.setPosition(row, column, false);
    screen.setAttribute(attribute);
    screen.writeText(text);
    screen.setAttribute(Normal);
}

// What happens to the display or the model before a frame.
enum class Before { Nothing, Clear, ClearReverse, ShowCursor, Invalidate, InvalidateHidden };

// One screen and one Display live through all the steps, so each expectation depends on the frames
// before it. Steps can't be reordered or removed without working out the later rows again.
TEST(Display, NoticeEraseAndCursorThroughAFrameSequence) {
    struct Step {
        const char* what = "";
        Before before = Before::Nothing;
        TerminalSize size;
        bool notice = false;       // the notice is shown
        bool screenShown = false;  // the screen is painted
        Erase erase = Erase::None;
        CellAttribute blank;  // for Erase::ToBlank
        // True where the visibility differs from what was last sent, or where an invalidate or a
        // notice came in between. The step on the larger display expects false: the cursor was
        // already sent as hidden, and a new picture alone doesn't send it again.
        bool sendVisibility = false;
        // After Erase::ToBlank only "text" differs from the blank, which makes one run in row 3.
        // After Erase::Clear all 25 rows are painted.
        int runs = 0;  // changed runs painted
    };
    const Step steps[] = {
        {"first frame: an erase, every row known blank", Before::Nothing, Fits, false, true,
         Erase::ToBlank, Normal, true, 1},
        {"nothing changed", Before::Nothing, Fits, false, true, Erase::None, Normal, false, 0},
        {"the cursor shows", Before::ShowCursor, Fits, false, true, Erase::None, Normal, true, 0},
        {"a row short: the notice", Before::Nothing, RowShort, true, false, Erase::None, Normal,
         false, 0},
        {"the same size: nothing again", Before::Nothing, RowShort, false, false, Erase::None,
         Normal, false, 0},
        {"another small size: the notice again", Before::Nothing, Small, true, false, Erase::None,
         Normal, false, 0},
        {"large enough: all again, the cursor sent", Before::Nothing, Fits, false, true,
         Erase::ToBlank, Normal, true, 1},
        {"a new picture in reverse video, the cursor hidden", Before::ClearReverse, Fits, false,
         true, Erase::ToBlank, Reverse, true, 1},
        {"invalidated: erased again, the cursor sent", Before::Invalidate, Fits, false, true,
         Erase::ToBlank, Reverse, true, 1},
        {"a new picture on a larger display: cleared, every row", Before::Clear, Large, false, true,
         Erase::Clear, Normal, false, 25},
        {"invalidated, the cursor hidden: that is sent", Before::InvalidateHidden, Fits, false,
         true, Erase::ToBlank, Normal, true, 1},
        {"the notice hides the cursor", Before::ShowCursor, Tiny, true, false, Erase::None, Normal,
         false, 0},
        {"invalidated at the notice: the notice again", Before::Invalidate, Tiny, true, false,
         Erase::None, Normal, false, 0},
        {"invalidated again at the notice: the notice again", Before::InvalidateHidden, Tiny, true,
         false, Erase::None, Normal, false, 0},
        {"back: the cursor's visibility is sent", Before::Nothing, Fits, false, true,
         Erase::ToBlank, Normal, true, 1},
    };
    TextScreen screen;
    screen.setAttribute(Normal);
    screen.clearScreen();
    put(screen, 3, 5, "text");
    Display display;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        switch (step.before) {
            case Before::Nothing:
                break;
            case Before::Clear:
            case Before::ClearReverse:
                // clearScreen takes its blank from the current attribute, so it has to be set
                // first. The expected blank stays Reverse in the later invalidated step, although
                // the attribute is Normal again by then: it belongs to the last clear, not to the
                // attribute of the moment.
                screen.setAttribute(step.before == Before::Clear ? Normal : Reverse);
                screen.clearScreen();
                screen.setAttribute(Normal);
                // The clear wiped the text, so it is written again to keep the count at one run.
                // This put also hides the cursor, which is why the reverse video step expects the
                // visibility to be sent.
                put(screen, 3, 5, "text");
                break;
            case Before::ShowCursor:
                // Only the cursor changes here, not a cell, so on a display that is already
                // painted the frame has no runs.
                screen.setPosition(25, 67, true);
                break;
            case Before::Invalidate:
                display.invalidate();
                break;
            case Before::InvalidateHidden:
                display.invalidate();
                // The cursor is hidden after the invalidate so that the next painted frame must
                // send a hidden cursor too, not just a visible one.
                screen.setPosition(1, 1, false);
                break;
        }
        const FrameUpdate& update = display.frame(screen, 2, step.size);
        EXPECT_EQ(update.showNotice, step.notice);
        EXPECT_EQ(update.notice.empty(), !step.notice);
        EXPECT_EQ(update.screenShown, step.screenShown);
        EXPECT_EQ(update.erase, step.erase);
        // The blank has a meaning only for this kind of erase; the other steps fill it in merely
        // to complete the row.
        if (step.erase == Erase::ToBlank) {
            EXPECT_EQ(update.blank, step.blank);
        }
        EXPECT_EQ(update.sendVisibility, step.sendVisibility);
        EXPECT_EQ(update.runs.size(), static_cast<std::size_t>(step.runs));
        EXPECT_EQ(update.beeps, 2) << "beeps go through in every case";
        // This is a lasting state, while showNotice marks only the frame that has to paint the
        // notice. On the second frame at 80 by 24 showNotice is false, yet the notice is still
        // showing.
        EXPECT_EQ(display.showingNotice(), !step.size.fitsScreen());
        if (step.screenShown) {
            EXPECT_EQ(update.cursorVisible, screen.cursorVisible());
            EXPECT_EQ(update.cursorAt, screen.cursorPosition());
        }
    }
}

// Inside tmux a display a row short says that tmux's status line takes one.
TEST(Display, TheNoticeInsideTmuxNamesItsStatusLine) {
    TextScreen screen;
    screen.clearScreen();
    const auto mentionsTmux = [](const FrameUpdate& update) {
        for (const NoticeLine& line : update.notice) {
            if (line.text.find("tmux") != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    Display display;
    EXPECT_FALSE(mentionsTmux(display.frame(screen, 0, RowShort)));
    display.setInsideTmux(true);
    // The size is the same as in the frame before, which would normally give no notice lines at
    // all. Finding the word here therefore shows that setInsideTmux made the notice due again.
    EXPECT_TRUE(mentionsTmux(display.frame(screen, 0, RowShort))) << "shown again at once";
}

// Row 6 before and after, and the one run the update paints.  `colours`
// gives the cells of `before` as "." (normal) or "R" (reverse); the glyph
// edges are WithinItsRun (a terminal) or, marked "unclipped",
// OnEitherNeighbour (the console).
TEST(Display, CellsBesideAChangedGlyphArePaintedAgainWhereItsEdgeMayLie) {
    // The text `before` starts at `column`, and `now` is written from `changedAt`. Runs are row,
    // first column and last column, both ends included: {6, 10, 12} is three cells. `colours` has
    // one character for each cell, not for each byte of `before`.
    struct Case {
        GlyphEdges edges;
        int column;
        std::string_view before;
        std::string_view colours;
        int changedAt;
        std::string_view now;
        CellAttribute attribute;
        std::vector<ChangedRun> runs;
        const char* what;
    };
    constexpr GlyphEdges Run = GlyphEdges::WithinItsRun;
    constexpr GlyphEdges Either = GlyphEdges::OnEitherNeighbour;
    // With Run, the old glyph's colours decide which neighbours are painted. For "R.." the normal
    // line at 11 takes in only the normal cell at 12, giving 11 to 12; for ".R." the reverse line
    // takes in neither, though its new colours match both. Either ignores colours, so ".R." gives
    // 10 to 12. In "runs that touch", the line at 11 takes in 10 and 12, the letter at 13 changes
    // alone, and the two join as 10 to 13.
    const Case cases[] = {
        {Run, 10, "a─b", "...", 11, " ", Normal, {{6, 10, 12}}, "line to blank: both"},
        {Run, 10, "a█b", "...", 11, "x", Normal, {{6, 10, 12}}, "block to letter"},
        {Run, 10, "a─b", "...", 11, "│", Normal, {{6, 10, 12}}, "line to another line"},
        {Run, 10, "a─b", "...", 11, "─", Reverse, {{6, 10, 12}}, "same line in reverse: both"},
        {Run, 10, "a─b", "RRR", 11, "─", Normal, {{6, 10, 12}}, "all reverse, line to normal"},
        {Run, 10, "a─b", ".R.", 11, "─", Normal, {{6, 11, 11}}, "reverse line among normal"},
        {Run, 10, "a─b", "R..", 11, " ", Normal, {{6, 11, 12}}, "left in reverse: right only"},
        {Run, 10, "abc", "...", 11, "x", Normal, {{6, 11, 11}}, "letter to letter"},
        {Run, 10, "─a─", "...", 11, "a", Reverse, {{6, 11, 11}}, "letter between lines"},
        {Run, 10, "a─x─b", ".....", 11, " x ", Normal, {{6, 10, 14}}, "two lines: one run"},
        {Run, 79, "a█", "..", 80, "x", Normal, {{6, 79, 80}}, "block in the last column"},
        {Run, 1, "█b", "..", 1, "x", Normal, {{6, 1, 2}}, "block in the first column"},
        {Run, 1, "a█b", "...", 2, "x", Normal, {{6, 1, 3}}, "block in the second column"},
        {Run, 78, "a█b", "...", 79, "x", Normal, {{6, 78, 80}}, "block before the last column"},
        {Run, 10, "a─bxc", ".....", 11, " by", Normal, {{6, 10, 13}}, "runs that touch: one"},
        {Run, 10, "abcde", ".....", 11, "xcy", Normal, {{6, 11, 11}, {6, 13, 13}}, "apart"},
        {Either, 10, "a─b", "R.R", 11, " ", Normal, {{6, 10, 12}}, "unclipped: line to blank"},
        {Either, 10, "a─b", ".R.", 11, "─", Normal, {{6, 10, 12}}, "unclipped: reverse line"},
        {Either, 10, "abc", "R.R", 11, "x", Normal, {{6, 11, 11}}, "unclipped: letter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextScreen screen;
        screen.clearScreen();
        Display display;
        display.setGlyphEdges(c.edges);
        // Counts bytes while i counts cells. For "a─b" it goes 0, 1, 4, since the line glyph takes
        // three bytes in UTF-8. Each glyph is put separately because each may have its own
        // colours.
        std::size_t at = 0;
        for (std::size_t i = 0; i < c.colours.size(); ++i) {
            const std::size_t length = decodeUtf8(c.before.substr(at)).length;
            put(screen, 6, c.column + static_cast<int>(i), c.before.substr(at, length),
                c.colours[i] == 'R' ? Reverse : Normal);
            at += length;
        }
        // This frame makes `before` the picture on show, and its own update is not checked.
        // Without it the next frame would be a first frame with an erase, and its runs would not
        // be those of a change.
        display.frame(screen, 0, Fits);
        put(screen, 6, c.changedAt, c.now, c.attribute);
        const FrameUpdate& update = display.frame(screen, 0, Fits);
        EXPECT_EQ(std::vector<ChangedRun>(update.runs.begin(), update.runs.end()), c.runs);
    }
}

// A new picture is erased: nothing of a former line's neighbours is painted.
TEST(Display, ANewPicturePaintsNoCellBesideAFormerLine) {
    TextScreen screen;
    screen.clearScreen();
    Display display;
    put(screen, 6, 10, "a─b");
    display.frame(screen, 0, Fits);
    // The line stood at column 11, the same cell that now gets the letter. Without the clear this
    // change would paint 10 to 12, as in the cases above; after an erase just the letter remains
    // to paint.
    screen.clearScreen();
    put(screen, 6, 11, "y");
    const FrameUpdate& update = display.frame(screen, 0, Fits);
    EXPECT_EQ(update.erase, Erase::ToBlank);
    EXPECT_EQ(std::vector<ChangedRun>(update.runs.begin(), update.runs.end()),
              (std::vector<ChangedRun>{{6, 11, 11}}));
}

// A painter that cannot erase is given a new picture whole, every row from
// column 1 to 80, whether the display is erased to a blank or cleared (a
// window larger than the screen); between pictures, only what changed.
TEST(Display, APainterOfWholePicturesGetsEveryRowOfANewPicture) {
    // The expected runs of a whole picture: one for each row, in order from the top, blank rows
    // included.
    std::vector<ChangedRun> whole;
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        whole.push_back({row, 1, TextScreen::Columns});
    }
    for (const TerminalSize size : {Fits, Large}) {
        TextScreen screen;
        screen.clearScreen();
        put(screen, 6, 10, "a─b");
        Display display;
        // Set before the first frame, since that frame is already a new picture and has to come
        // whole.
        display.setPaintsNewPicturesWhole(true);
        const FrameUpdate& first = display.frame(screen, 0, size);
        EXPECT_EQ(first.erase, size == Fits ? Erase::ToBlank : Erase::Clear);
        EXPECT_EQ(std::vector<ChangedRun>(first.runs.begin(), first.runs.end()), whole);
        // A single changed cell between pictures gives a run of one cell, so painting whole
        // applies to new pictures and not to each frame.
        put(screen, 7, 20, "z");
        const FrameUpdate& change = display.frame(screen, 0, size);
        EXPECT_EQ(change.erase, Erase::None);
        EXPECT_EQ(std::vector<ChangedRun>(change.runs.begin(), change.runs.end()),
                  (std::vector<ChangedRun>{{7, 20, 20}}));
        // Nothing is written after this clear, and still all rows are expected, because it is the
        // new picture that counts and not the cells that differ.
        screen.clearScreen();
        const FrameUpdate& next = display.frame(screen, 0, size);
        EXPECT_EQ(std::vector<ChangedRun>(next.runs.begin(), next.runs.end()), whole);
        // Column 11 of row 6 held the line glyph in the first picture, so a blank here shows that
        // the Display's record of what is shown followed the clear.
        EXPECT_EQ(display.shown().at(6, 11).character, ' ');
    }
}

}  // namespace
}  // namespace cascadix
