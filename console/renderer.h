// Frame rendering for a terminal: the bytes that turn what the terminal shows
// into what the screen model holds, planned to be few.  Pure: it remembers
// what earlier frames sent (cells, colours, cursor) and returns bytes; the
// front end writes them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shown_screen.h"
#include "size_notice.h"
#include "text_screen.h"

namespace cascadix {

// Every escape sequence the renderer sends, named once.  Those that carry
// numbers are their introducer and final byte; the numbers go between.
namespace sequence {
inline constexpr std::string_view Csi = "\x1b[";  // control sequence introducer
inline constexpr char CursorPosition = 'H';       // CSI row ; column H
inline constexpr char CursorUp = 'A';             // CSI rows A
inline constexpr char CursorDown = 'B';           // CSI rows B
inline constexpr char CursorForward = 'C';        // CSI columns C
inline constexpr char CursorBack = 'D';           // CSI columns D
inline constexpr char CursorColumn = 'G';         // CSI column G
inline constexpr char CursorRow = 'd';            // CSI row d
inline constexpr char Repeat = 'b';               // CSI count b: the last glyph again
inline constexpr char SelectGraphics = 'm';       // CSI 0 ; fg ; bg ; 7 m
inline constexpr int ReverseOn = 7;               // SGR parameters
inline constexpr int ReverseOff = 27;
inline constexpr int ResetAll = 0;
inline constexpr std::string_view ResetGraphics = "\x1b[0m";  // the terminal's own colours
inline constexpr std::string_view CursorHome = "\x1b[H";      // row 1, column 1
// Every cell blank, erased from (1, 1) to the end.  An erase of the whole
// display (CSI 2 J) would make some terminals keep a copy of the screen in
// their scrollback; this one leaves the cursor at (1, 1) and no copy.
inline constexpr std::string_view EraseDisplay = "\x1b[H\x1b[J";
// The screen as the program finds it, erased whole: where a terminal keeps
// what such an erase removes, the user's screen goes to its scrollback.
inline constexpr std::string_view EraseScreenAsFound = "\x1b[2J";
inline constexpr std::string_view HideCursor = "\x1b[?25l";
inline constexpr std::string_view ShowCursor = "\x1b[?25h";
inline constexpr std::string_view UnderlineCursor = "\x1b[3 q";  // blinking underline
inline constexpr std::string_view DefaultCursor = "\x1b[0 q";    // the terminal's own shape
inline constexpr char CarriageReturn = '\r';
inline constexpr char LineFeed = '\n';  // down one row, same column (output processing off)
inline constexpr char Backspace = '\b';
inline constexpr char Bell = '\a';
// The terminal handed back: its own colours, cleared, cursor at (1, 1) and
// visible; in its own shape again when the underline was set.
inline constexpr std::string_view Clear = "\x1b[0m\x1b[H\x1b[J";
inline constexpr std::string_view HandBack = "\x1b[0m\x1b[H\x1b[J\x1b[?25h";
inline constexpr std::string_view HandBackWithShape = "\x1b[0m\x1b[H\x1b[J\x1b[0 q\x1b[?25h";
// Asks for the cursor style (DECRQSS for DECSCUSR); the answer is a device
// control string that the key decoder hands out.
inline constexpr std::string_view RequestCursorStyle = "\x1bP$q q\x1b\\";
// Asks for the primary device attributes, which every terminal answers, after
// any answer to what was asked before it.
inline constexpr std::string_view RequestDeviceAttributes = "\x1b[c";
inline constexpr std::string_view CursorStyle = " q";  // CSI style SP q
inline constexpr char WindowOperation = 't';           // CSI 8 ; rows ; columns t resizes
inline constexpr int ResizeInCells = 8;
}  // namespace sequence

// The graphic rendition a terminal holds: colours as sent, and reverse video,
// which shows them swapped.
struct TerminalPen {
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    bool reverse = false;
    friend constexpr bool operator==(TerminalPen, TerminalPen) = default;
};

// Where a terminal's cursor is.  After a glyph in the last column it waits to
// wrap, and terminals differ in what most moves do from there.
struct TerminalCursor {
    enum class Kind : std::uint8_t { Unknown, At, PastEnd } kind = Kind::Unknown;
    ScreenPosition at{};  // for PastEnd: the row, and column 80
};

// The hand-back, with the cursor put back in the style the terminal reported
// (the number of CSI style SP q) where HandBackWithShape would leave it in the
// terminal's default.
std::string handBackWithCursorStyle(int style);
// Asks the terminal to make its window `size` cells large.
std::string resizeRequest(TerminalSize size);

// The output side of a terminal session.  Assumes output processing is off
// (no newline translation) and that the terminal speaks UTF-8 and the usual
// ANSI/xterm sequences.
class Renderer {
  public:
    // Forget what the terminal shows, its colours and where its cursor is;
    // the next frame repaints everything.  For the start, and after a resize.
    void invalidate();
    // The terminal has been handed back (HandBackSequence sent): forget the
    // cursor's shape and visibility too.  For a suspend.
    void handedBack();
    // The program runs inside tmux, whose status line takes a row of the
    // window: the too-small notice says so whenever rows are missing.
    void setInsideTmux(bool inside);
    // Whether the cursor may be given the display's underline shape: only
    // where the shape it had can be given back (yes until told otherwise).
    void setMayShapeCursor(bool may) { mayShapeCursor_ = may; }

    // Appends the frame that makes the terminal show `screen`, then `beeps`
    // BEL bytes.  Only cells that differ from what is shown are sent (with
    // unchanged ones between where that is shorter than a move), in the
    // fewest bytes the planned moves, colour changes and repeats allow.
    // Where a line or block glyph gives way, the unchanged cells beside it
    // are written again too (see withOverhangs).  A
    // model cleared since the last frame is a new picture: the terminal is
    // erased first.  A terminal smaller than 80x25 gets a short centred
    // notice instead, once per size.
    void render(const TextScreen& screen, int beeps, TerminalSize size, std::string& out);
    std::string render(const TextScreen& screen, int beeps, TerminalSize size);

    // The bytes that hand the terminal back as it was found after what has
    // been sent so far: one of the two constant hand-back sequences.
    // The underline cursor has been set since the terminal was taken.
    bool cursorShapeSet() const { return shapeSet_; }
    std::string_view handBackSequence() const {
        return shapeSet_ ? sequence::HandBackWithShape : sequence::HandBack;
    }

  private:
    // One entry of the frame plan's back pointers: how the cheapest way
    // reached a column of a row with a pen.
    struct Back {
        std::uint8_t kind = 0;
        std::uint8_t column = 0;
        std::uint16_t pen = 0;
    };
    struct PlannedRow {
        int row = 0;
        int first = 0;  // first changed column
        int last = 0;   // last changed column
        int from = 0;   // first column the plan may start writing at
        std::size_t runsBegin = 0;
        std::size_t runsEnd = 0;
    };
    struct Action {
        enum class Kind : std::uint8_t { Move, Write } kind = Kind::Move;
        int row = 0;
        int first = 0;  // a Move goes to `first`; a Write covers first .. last
        int last = 0;
        std::size_t pen = 0;
    };

    void clearTerminal(std::string& out);
    void erase(const TextScreen& screen, TerminalSize size, std::string& out);
    void renderNotice(TerminalSize size, std::string& out);
    void renderCursor(const TextScreen& screen, std::string& out);
    void moveTo(ScreenPosition to, std::string& out);
    void setPen(TerminalPen pen, std::string& out);
    std::span<const ChangedRun> withOverhangs(std::span<const ChangedRun> runs);
    bool edgeGivesWay(int row, int column) const;
    void drawChanges(std::span<const ChangedRun> runs, std::string& out);
    void planRows(std::span<const ChangedRun> runs);
    void choosePens();
    void planRow(std::span<const ChangedRun> runs, std::size_t index, TerminalCursor entry);
    void sendPlan(std::string& out);

    ShownScreen shown_;
    // The line, shade or block glyph each cell was last drawn with, 0 for none.
    std::array<std::uint8_t, TextScreen::CellCount> edgeGlyphs_{};
    std::vector<ChangedRun> widened_;
    std::optional<TerminalPen> pen_;  // unknown after a clear
    TerminalCursor cursor_;
    std::optional<bool> cursorShown_;
    bool shapeSet_ = false;
    bool mayShapeCursor_ = true;
    std::optional<TerminalSize> noticeFor_;    // size the notice was drawn for
    std::optional<std::uint32_t> clearsSeen_;  // the model's clear count last drawn
    bool insideTmux_ = false;

    // The frame plan's working space, kept to spare allocations per frame.
    std::vector<PlannedRow> rows_;
    std::vector<TerminalPen> pens_;  // the pens this frame may use
    std::vector<int> penChange_;     // bytes from pen i (pens_.size(): unknown) to pen j
    std::vector<int> cost_;          // of the row planned: per column and pen
    std::vector<int> carried_;       // per pen: bytes up to the end of the last row planned
    std::vector<Back> back_;         // per row planned, column and pen
    std::vector<Action> actions_;
    std::array<std::array<std::int16_t, 2>, 256> attributePens_{};  // plain, reversed
};

}  // namespace cascadix
