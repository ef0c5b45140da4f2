// The terminal's byte vocabulary: every escape sequence and control byte the
// program sends, each with one writer.  A writer writes into a sink, either a
// string to send or a counter, so what a sequence costs is the bytes it writes.
// The costs the frame planner asks for most (the shortest moves on the
// screen, the repeats) are tables made at compile time by running the same
// choosers and writers into the counter.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "display/size_notice.h"
#include "screen/text_screen.h"

namespace cascadix {

// The bytes of `Parts` one after another, made at compile time: a sequence
// made of others names them instead of spelling their bytes again.
template <const std::string_view&... Parts>
class Joined {
    static constexpr auto Bytes = [] {
        std::array<char, (Parts.size() + ...)> bytes{};
        auto next = bytes.begin();
        ((next = std::copy(Parts.begin(), Parts.end(), next)), ...);
        return bytes;
    }();

  public:
    static constexpr std::string_view Value{Bytes.data(), Bytes.size()};
};

// Every escape sequence the program sends, named once.  Those that carry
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
inline constexpr char Separator = ';';            // between two numbers of a sequence
inline constexpr int ReverseOn = 7;               // SGR parameters
inline constexpr int ReverseOff = 27;
inline constexpr int ResetAll = 0;
inline constexpr std::string_view ResetGraphics = "\x1b[0m";  // the terminal's own colours
inline constexpr std::string_view CursorHome = "\x1b[H";      // row 1, column 1
inline constexpr std::string_view EraseRow = "\x1b[K";        // from the cursor to the row's end
inline constexpr std::string_view EraseBelow = "\x1b[J";      // from the cursor to the end
inline constexpr std::string_view NextRow = "\n";             // a line feed (output processing off)
// Every cell blank: row 1, then from (2, 1) to the end, where the cursor is
// left.  Some terminals keep a copy of the screen in their scrollback when
// the whole display is erased (CSI 2 J), and tmux also when it is erased
// from (1, 1) to the end; erased in two parts, it leaves no copy anywhere.
inline constexpr std::string_view EraseDisplay =
    Joined<CursorHome, EraseRow, NextRow, EraseBelow>::Value;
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
// Cleared in the terminal's own colours, the cursor at (1, 1); and the
// terminal handed back: cleared, the cursor visible, in its own shape again
// when the underline was set.
inline constexpr std::string_view Clear = Joined<ResetGraphics, EraseDisplay, CursorHome>::Value;
inline constexpr std::string_view HandBack = Joined<Clear, ShowCursor>::Value;
inline constexpr std::string_view HandBackWithShape =
    Joined<Clear, DefaultCursor, ShowCursor>::Value;
// Asks for the cursor style (DECRQSS for DECSCUSR); the answer is a device
// control string that the key decoder hands out.
inline constexpr std::string_view RequestCursorStyle = "\x1bP$q q\x1b\\";
// Asks for the primary device attributes, which every terminal answers, after
// any answer to what was asked before it.
inline constexpr std::string_view RequestDeviceAttributes = "\x1b[c";
// Ask for the text area's size in pixels (the answer: CSI 4 ; height ;
// width t) and in cells (CSI 8 ; rows ; columns t); with the device
// attributes after them, where the terminal may answer neither.
inline constexpr std::string_view RequestTextAreaPixels = "\x1b[14t";
inline constexpr std::string_view RequestTextAreaCells = "\x1b[18t";
inline constexpr std::string_view RequestTextArea =
    Joined<RequestTextAreaPixels, RequestTextAreaCells>::Value;
inline constexpr std::string_view RequestTextAreaThenAttributes =
    Joined<RequestTextArea, RequestDeviceAttributes>::Value;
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

// The pens that show an attribute: its colours as they are, and (where the
// foreground can be a background) swapped under reverse video.
constexpr TerminalPen plainPen(CellAttribute a) {
    return {a.foreground, a.background, false};
}
constexpr std::optional<TerminalPen> reversedPen(CellAttribute a) {
    if (a.foreground >= 8) {
        return std::nullopt;
    }
    return TerminalPen{a.background, a.foreground, true};
}

// Where a terminal's cursor is.  After a glyph in the last column it waits to
// wrap, and terminals differ in what most moves do from there.
struct TerminalCursor {
    enum class Kind : std::uint8_t { Unknown, At, PastEnd } kind = Kind::Unknown;
    ScreenPosition at{};  // for PastEnd: the row, and column 80
};

// What a terminal can do beyond the sequences every terminal here takes; both
// on for xterm-256color.
struct TerminalAbilities {
    bool repeat = true;           // REP (CSI count b) repeats the last glyph
    bool backColourErase = true;  // an erase blanks the cells in the pen's background
};

// ---- Sinks: where a writer's bytes go ------------------------------------

// Appends to a string: the bytes to send.
class ByteString {
  public:
    explicit ByteString(std::string& out) : out_(out) {}
    void put(char c) { out_ += c; }
    void put(std::string_view bytes) { out_ += bytes; }
    void put(std::string_view bytes, int times) {
        for (int i = 0; i < times; ++i) {
            out_ += bytes;
        }
    }
    void number(int n) {
        char digits[12];
        const auto result = std::to_chars(digits, digits + sizeof digits, n);
        out_.append(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    }

  private:
    std::string& out_;
};

// Appends to a string too, gathering the bytes in a buffer of its own first
// and adding them to the string a buffer at a time: for a frame's many
// sequences of a few bytes each.  The string has them all once flush() is
// called or the sink is gone.
class ByteBuffer {
  public:
    explicit ByteBuffer(std::string& out) : out_(out) {}
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ~ByteBuffer() { flush(); }

    void put(char c) {
        if (size_ == bytes_.size()) {
            flush();
        }
        bytes_[size_++] = c;
    }
    void put(std::string_view bytes) {
        for (const char c : bytes) {
            put(c);
        }
    }
    void put(std::string_view bytes, int times) {
        for (int i = 0; i < times; ++i) {
            put(bytes);
        }
    }
    void number(int n) {
        char digits[12];
        const auto result = std::to_chars(digits, digits + sizeof digits, n);
        put(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    }
    void flush() {
        out_.append(bytes_.data(), size_);
        size_ = 0;
    }

  private:
    std::string& out_;
    std::array<char, 256> bytes_{};
    std::size_t size_ = 0;
};

// Counts the bytes instead: what a sequence costs.  It counts at compile
// time too.
class ByteCount {
  public:
    constexpr void put(char) { ++bytes_; }
    constexpr void put(std::string_view bytes) { bytes_ += static_cast<int>(bytes.size()); }
    constexpr void put(std::string_view bytes, int times) {
        bytes_ += static_cast<int>(bytes.size()) * std::max(times, 0);
    }
    constexpr void number(int n) {  // in decimal, as ByteString writes it
        bytes_ += n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : 3 + bytesOfLarge(n / 1000);
    }
    constexpr int bytes() const { return bytes_; }

  private:
    static constexpr int bytesOfLarge(int n) {
        int digits = 1;
        for (; n >= 10; n /= 10) {
            ++digits;
        }
        return digits;
    }
    int bytes_ = 0;
};

// The bytes `write` writes, given a counter.
template <class Write>
constexpr int bytesOf(Write&& write) {
    ByteCount count;
    write(count);
    return count.bytes();
}

// ---- Numbered sequences ------------------------------------------------------

// CSI n final, with n left out where it is 1, the default.
template <class Sink>
constexpr void writeCsi(Sink& out, int n, char final) {
    out.put(sequence::Csi);
    if (n != 1) {
        out.number(n);
    }
    out.put(final);
}

// A control sequence with a list of numbers, a separator between two of them.
template <class Sink>
class ParameterList {
  public:
    explicit ParameterList(Sink& out) : out_(out) { out_.put(sequence::Csi); }
    void add(int n) {
        if (any_) {
            out_.put(sequence::Separator);
        }
        out_.number(n);
        any_ = true;
    }
    void end(char final) { out_.put(final); }

  private:
    Sink& out_;
    bool any_ = false;
};

// CUP shortened where the defaults allow: CSI H, CSI row H, CSI ; column H,
// CSI row ; column H.
template <class Sink>
constexpr void writeCursorPosition(Sink& out, ScreenPosition to) {
    out.put(sequence::Csi);
    if (to.row != 1) {
        out.number(to.row);
    }
    if (to.column != 1) {
        out.put(sequence::Separator);
        out.number(to.column);
    }
    out.put(sequence::CursorPosition);
}

// CUP with both numbers written out.
template <class Sink>
void writeCursorPositionInFull(Sink& out, ScreenPosition to) {
    ParameterList<Sink> list(out);
    list.add(to.row);
    list.add(to.column);
    list.end(sequence::CursorPosition);
}

// CSI style SP q: the cursor's shape.
template <class Sink>
void writeCursorStyle(Sink& out, int style) {
    out.put(sequence::Csi);
    out.number(style);
    out.put(sequence::CursorStyle);
}

// CSI 8 ; rows ; columns t: asks for a window of `size` cells.
template <class Sink>
void writeResizeRequest(Sink& out, TerminalSize size) {
    ParameterList<Sink> list(out);
    list.add(sequence::ResizeInCells);
    list.add(size.rows);
    list.add(size.columns);
    list.end(sequence::WindowOperation);
}

// ---- Colours -----------------------------------------------------------------

// SGR colour codes: 30-37 and 90-97 for the foreground, 40-47 for the background.
constexpr int foregroundCode(int colour) {
    return colour < 8 ? 30 + colour : 90 + colour - 8;
}
constexpr int backgroundCode(int colour) {
    return 40 + colour;
}

// "0" first resets everything, and then the pen is sent whole.
template <class Sink>
void writePenReset(Sink& out, TerminalPen to) {
    ParameterList<Sink> list(out);
    list.add(sequence::ResetAll);
    list.add(foregroundCode(to.foreground));
    list.add(backgroundCode(to.background));
    if (to.reverse) {
        list.add(sequence::ReverseOn);
    }
    list.end(sequence::SelectGraphics);
}

// Only what differs from a known pen.
template <class Sink>
void writePenDifference(Sink& out, TerminalPen from, TerminalPen to) {
    ParameterList<Sink> list(out);
    if (from.foreground != to.foreground) {
        list.add(foregroundCode(to.foreground));
    }
    if (from.background != to.background) {
        list.add(backgroundCode(to.background));
    }
    if (from.reverse != to.reverse) {
        list.add(to.reverse ? sequence::ReverseOn : sequence::ReverseOff);
    }
    list.end(sequence::SelectGraphics);
}

// From a known pen, what differs, or the reset where that is shorter; from an
// unknown pen only the reset is sure.  Nothing for the pen the terminal holds.
template <class Sink>
void writePenChange(Sink& out, const std::optional<TerminalPen>& from, TerminalPen to) {
    if (from && *from == to) {
        return;
    }
    if (!from || bytesOf([&](auto& count) { writePenReset(count, to); }) <
                     bytesOf([&](auto& count) { writePenDifference(count, *from, to); })) {
        writePenReset(out, to);
    } else {
        writePenDifference(out, *from, to);
    }
}

// ---- Cursor moves ------------------------------------------------------------

// A move within a column: line feeds, CUD, CUU or VPA.
enum class Vertical : std::uint8_t { Stay, LineFeeds, Down, Up, Row };
// A move within a row: CR, backspaces, CUF, CUB or CHA.
enum class Horizontal : std::uint8_t { Stay, Return, Backspaces, Forward, Back, Column };

template <class Sink>
constexpr void writeVertical(Sink& out, Vertical way, int from, int to) {
    const int rows = to > from ? to - from : from - to;
    switch (way) {
        case Vertical::Stay:
            break;
        case Vertical::LineFeeds:
            out.put(std::string_view(&sequence::LineFeed, 1), rows);
            break;
        case Vertical::Down:
            writeCsi(out, rows, sequence::CursorDown);
            break;
        case Vertical::Up:
            writeCsi(out, rows, sequence::CursorUp);
            break;
        case Vertical::Row:
            writeCsi(out, to, sequence::CursorRow);
            break;
    }
}

template <class Sink>
constexpr void writeHorizontal(Sink& out, Horizontal way, int from, int to) {
    const int columns = to > from ? to - from : from - to;
    switch (way) {
        case Horizontal::Stay:
            break;
        case Horizontal::Return:
            out.put(sequence::CarriageReturn);
            break;
        case Horizontal::Backspaces:
            out.put(std::string_view(&sequence::Backspace, 1), columns);
            break;
        case Horizontal::Forward:
            writeCsi(out, columns, sequence::CursorForward);
            break;
        case Horizontal::Back:
            writeCsi(out, columns, sequence::CursorBack);
            break;
        case Horizontal::Column:
            writeCsi(out, to, sequence::CursorColumn);
            break;
    }
}

// The shortest move within a column; of equal ones the first of VPA, line
// feeds, CUD or CUU.
constexpr Vertical shortestVertical(int from, int to) {
    if (from == to) {
        return Vertical::Stay;
    }
    const auto bytes = [&](Vertical way) {
        return bytesOf([&](auto& count) { writeVertical(count, way, from, to); });
    };
    Vertical best = Vertical::Row;
    int least = bytes(best);
    for (const Vertical way : {to > from ? Vertical::LineFeeds : Vertical::Row,
                               to > from ? Vertical::Down : Vertical::Up}) {
        if (const int n = bytes(way); n < least) {
            best = way;
            least = n;
        }
    }
    return best;
}

// The shortest move within a row: CR to the first column; elsewhere, of
// equal ones the first of CHA, backspaces, CUF or CUB.
constexpr Horizontal shortestHorizontal(int from, int to) {
    if (from == to) {
        return Horizontal::Stay;
    }
    if (to == 1) {
        return Horizontal::Return;
    }
    const auto bytes = [&](Horizontal way) {
        return bytesOf([&](auto& count) { writeHorizontal(count, way, from, to); });
    };
    Horizontal best = Horizontal::Column;
    int least = bytes(best);
    for (const Horizontal way : {to < from ? Horizontal::Backspaces : Horizontal::Column,
                                 to > from ? Horizontal::Forward : Horizontal::Back}) {
        if (const int n = bytes(way); n < least) {
            best = way;
            least = n;
        }
    }
    return best;
}

// A move to a cell: CUP, or a move in the column and one in the row.  From
// past the end of a row only CUP and CR are sure; other moves follow a CR.
struct CursorMove {
    bool absolute = false;
    bool returnFirst = false;
    Vertical vertical = Vertical::Stay;
    Horizontal horizontal = Horizontal::Stay;
};

template <class Sink>
constexpr void writeMove(Sink& out, const CursorMove& move, TerminalCursor from,
                         ScreenPosition to) {
    if (move.absolute) {
        writeCursorPosition(out, to);
        return;
    }
    if (move.returnFirst) {
        out.put(sequence::CarriageReturn);
    }
    writeVertical(out, move.vertical, from.at.row, to.row);
    writeHorizontal(out, move.horizontal, move.returnFirst ? 1 : from.at.column, to.column);
}

// The shortest move, CUP where nothing else is shorter, and its bytes as
// writeMove writes them.
struct ShortestMove {
    CursorMove move;
    int bytes = 0;
};
// The shortest move counted by running writeMove over the candidates, from
// any cursor to any place.  Kept out of line: shortestMove, which the planner
// asks many times a frame, then stays a few lookups.
[[gnu::noinline]] inline ShortestMove countedShortestMove(TerminalCursor from, ScreenPosition to) {
    using Kind = TerminalCursor::Kind;
    if (from.kind == Kind::At && from.at == to) {
        return {};
    }
    const auto counted = [&](const CursorMove& move) {
        return ShortestMove{move, bytesOf([&](auto& count) { writeMove(count, move, from, to); })};
    };
    const ShortestMove absolute = counted({.absolute = true});
    if (from.kind == Kind::Unknown) {
        return absolute;
    }
    const bool returnFirst = from.kind == Kind::PastEnd;
    const ShortestMove relative =
        counted({false, returnFirst, shortestVertical(from.at.row, to.row),
                 shortestHorizontal(returnFirst ? 1 : from.at.column, to.column)});
    return relative.bytes < absolute.bytes ? relative : absolute;
}

// The parts of a move on the 80x25 screen, counted at compile time (in
// terminal_bytes.cpp) by running the choosers and the writers above: the
// shortest way between two rows and between two columns, each with the
// bytes its writer writes, and the bytes of CUP to each cell.  Indexed from
// 1, as rows and columns are counted.  A move's bytes add up: CR, then the
// way within the column, then the way within the row (see writeMove).
template <class Way>
struct CountedWay {
    Way way{};
    int bytes = 0;
};
using VerticalWays =
    std::array<std::array<CountedWay<Vertical>, TextScreen::Rows + 1>, TextScreen::Rows + 1>;
using HorizontalWays = std::array<std::array<CountedWay<Horizontal>, TextScreen::Columns + 1>,
                                  TextScreen::Columns + 1>;
using PositionBytes = std::array<std::array<int, TextScreen::Columns + 1>, TextScreen::Rows + 1>;
extern const VerticalWays ShortestVerticals;
extern const HorizontalWays ShortestHorizontals;
extern const PositionBytes CursorPositionBytes;

constexpr bool onScreen(ScreenPosition at) {
    return at.row >= 1 && at.row <= TextScreen::Rows && at.column >= 1 &&
           at.column <= TextScreen::Columns;
}

// countedShortestMove's move and bytes, from the tables where the cursor and
// the place are on the screen (past the end of a row, the cursor is in column
// 80), counted otherwise.
inline ShortestMove shortestMove(TerminalCursor from, ScreenPosition to) {
    using Kind = TerminalCursor::Kind;
    if (!onScreen(to) || (from.kind != Kind::Unknown && !onScreen(from.at))) [[unlikely]] {
        return countedShortestMove(from, to);
    }
    if (from.kind == Kind::At && from.at == to) {
        return {};
    }
    const auto index = [](int n) { return static_cast<std::size_t>(n); };
    const ShortestMove absolute{{.absolute = true},
                                CursorPositionBytes[index(to.row)][index(to.column)]};
    if (from.kind == Kind::Unknown) {
        return absolute;
    }
    const bool returnFirst = from.kind == Kind::PastEnd;
    const CountedWay<Vertical> vertical = ShortestVerticals[index(from.at.row)][index(to.row)];
    const CountedWay<Horizontal> horizontal =
        ShortestHorizontals[index(returnFirst ? 1 : from.at.column)][index(to.column)];
    const ShortestMove relative{{false, returnFirst, vertical.way, horizontal.way},
                                (returnFirst ? 1 : 0) + vertical.bytes + horizontal.bytes};
    return relative.bytes < absolute.bytes ? relative : absolute;
}

// The bytes of shortestMove from one cursor to each cell of one row, worked
// out once for the row, for the planner, which asks for them most: CUP, or
// the same way within the column to the row and the way within the row to
// each column, whichever is shorter, as shortestMove chooses.
class MovesIntoRow {
  public:
    MovesIntoRow(TerminalCursor from, int row) : from_(from), row_(row) {
        using Kind = TerminalCursor::Kind;
        const auto index = [](int n) { return static_cast<std::size_t>(n); };
        if (!onScreen({row, 1}) || (from.kind != Kind::Unknown && !onScreen(from.at))) {
            return;  // counted, column by column
        }
        positions_ = CursorPositionBytes[index(row)].data();
        if (from.kind == Kind::Unknown) {
            return;
        }
        const bool returnFirst = from.kind == Kind::PastEnd;
        withinRow_ = ShortestHorizontals[index(returnFirst ? 1 : from.at.column)].data();
        toRow_ = (returnFirst ? 1 : 0) + ShortestVerticals[index(from.at.row)][index(row)].bytes;
    }

    int bytes(int column) const {
        const auto c = static_cast<std::size_t>(column);
        if (positions_ == nullptr || column < 1 || column > TextScreen::Columns) [[unlikely]] {
            return shortestMove(from_, {row_, column}).bytes;
        }
        if (withinRow_ == nullptr) {
            return positions_[c];
        }
        return std::min(toRow_ + withinRow_[c].bytes, positions_[c]);
    }

    // bytes() of each column from `first` to `last`, into `out`.
    void bytesOfEach(int first, int last, int* out) const {
        if (positions_ == nullptr || first < 1 || last > TextScreen::Columns) [[unlikely]] {
            for (int c = first; c <= last; ++c) {
                *out++ = bytes(c);
            }
            return;
        }
        for (int c = first; c <= last; ++c) {
            const auto i = static_cast<std::size_t>(c);
            *out++ = withinRow_ == nullptr ? positions_[i]
                                           : std::min(toRow_ + withinRow_[i].bytes, positions_[i]);
        }
    }

  private:
    TerminalCursor from_;
    int row_;
    const int* positions_ = nullptr;                     // CUP to each column of the row
    const CountedWay<Horizontal>* withinRow_ = nullptr;  // from the cursor's column (or 1)
    int toRow_ = 0;                                      // CR first, and the way to the row
};

// The bytes of shortestMove from one column of a row to another of the row
// (on the screen): CUP, or the way within the row, whichever is shorter.
inline int shortestMoveBytesWithinRow(int row, int from, int to) {
    const auto index = [](int n) { return static_cast<std::size_t>(n); };
    return std::min(ShortestHorizontals[index(from)][index(to)].bytes,
                    CursorPositionBytes[index(row)][index(to)]);
}

template <class Sink>
void writeShortestMove(Sink& out, TerminalCursor from, ScreenPosition to) {
    writeMove(out, shortestMove(from, to).move, from, to);
}

// ---- Glyphs ------------------------------------------------------------------

// REP repeats only a glyph of one byte: tmux repeats no other.
constexpr bool repeatable(std::string_view glyph) {
    return glyph.size() == 1;
}

// `count` cells of one glyph: the glyph, then the rest sent again or repeated
// with REP (where `repeat` allows it), whichever is shorter; of equal ones,
// the glyphs.
template <class Sink>
constexpr void writeRepeated(Sink& out, std::string_view glyph, int count, bool repeat = true) {
    out.put(glyph);
    const int more = count - 1;
    if (more <= 0) {
        return;
    }
    const auto again = [&](auto& sink) { sink.put(glyph, more); };
    const auto repeated = [&](auto& sink) { writeCsi(sink, more, sequence::Repeat); };
    if (repeat && repeatable(glyph) && bytesOf(repeated) < bytesOf(again)) {
        repeated(out);
    } else {
        again(out);
    }
}

// The bytes of writeRepeated, which depend on the glyph's length alone; for
// glyphs of up to four bytes (every UTF-8 character) and a row's worth of
// cells, from a table counted at compile time (in terminal_bytes.cpp) by
// writing a glyph of each length: [repeat][glyph's bytes][count].
inline constexpr std::size_t LongestGlyph = 4;
using RepeatBytes = std::array<int, TextScreen::Columns + 1>;
extern const std::array<std::array<RepeatBytes, LongestGlyph + 1>, 2> RepeatedBytes;
// The row of the table for one glyph: its bytes for each count from 1 to a
// row's worth, at that index.  `glyph` is one UTF-8 character.
inline const RepeatBytes& repeatedBytesOfEachCount(std::string_view glyph, bool repeat) {
    return RepeatedBytes[repeat ? 1 : 0][std::clamp<std::size_t>(glyph.size(), 1, LongestGlyph)];
}

// The hand-back, with the cursor put back in the style the terminal reported
// (the number of CSI style SP q) where HandBackWithShape would leave it in the
// terminal's default.
inline std::string handBackWithCursorStyle(int style) {
    std::string bytes(sequence::Clear);
    ByteString out(bytes);
    writeCursorStyle(out, style);
    out.put(sequence::ShowCursor);
    return bytes;
}

// Asks the terminal to make its window `size` cells large.
inline std::string resizeRequest(TerminalSize size) {
    std::string bytes;
    ByteString out(bytes);
    writeResizeRequest(out, size);
    return bytes;
}

}  // namespace cascadix
