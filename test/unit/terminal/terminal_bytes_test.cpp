// The byte vocabulary's writers: the bytes of each sequence, counted by hand,
// and the counter's count of them equal to their length.
#include "terminal/terminal_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cascadix {
namespace {

constexpr TerminalPen Plain{7, 0, false};
constexpr TerminalPen Reversed{0, 7, true};

// Both sinks given the same writer: the string it writes, and the count.
template <class Write>
void expectBytes(std::string_view expected, Write write, const char* what) {
    std::string bytes;
    ByteString out(bytes);
    write(out);
    EXPECT_EQ(bytes, expected) << what;
    EXPECT_EQ(bytesOf(write), static_cast<int>(expected.size())) << what;
}

TEST(TerminalBytes, EachWriterWritesItsSequenceAndCountsItsBytes) {
    const auto csi = [](int n, char final) { return [=](auto& out) { writeCsi(out, n, final); }; };
    expectBytes("\x1b[A", csi(1, 'A'), "CUU 1: the count left out");
    expectBytes("\x1b[12B", csi(12, 'B'), "CUD 12");
    expectBytes("\x1b[119b", csi(119, 'b'), "REP of three digits");
    // The counter's count at each number of digits and on both sides of it.
    for (const auto& [n, digits] : {std::pair{9, "9"},
                                    {10, "10"},
                                    {99, "99"},
                                    {100, "100"},
                                    {999, "999"},
                                    {1000, "1000"},
                                    {9999, "9999"},
                                    {10000, "10000"},
                                    {123456, "123456"}}) {
        expectBytes(std::string("\x1b[") + digits + "b", csi(n, 'b'), digits);
    }

    const auto position = [](ScreenPosition to) {
        return [=](auto& out) { writeCursorPosition(out, to); };
    };
    expectBytes("\x1b[H", position({1, 1}), "CUP home");
    expectBytes("\x1b[5H", position({5, 1}), "CUP without its column");
    expectBytes("\x1b[;60H", position({1, 60}), "CUP without its row");
    expectBytes("\x1b[20;60H", position({20, 60}), "CUP whole");
    expectBytes(
        "\x1b[1;1H",
        [](auto& out) {
            writeCursorPositionInFull(out, {1, 1});
        },
        "CUP in full");

    const auto pen = [](std::optional<TerminalPen> from, TerminalPen to) {
        return [=](auto& out) { writePenChange(out, from, to); };
    };
    expectBytes("\x1b[0;37;40m", pen(std::nullopt, Plain), "from an unknown pen");
    expectBytes("\x1b[0;30;47;7m", pen(std::nullopt, Reversed), "reset, reverse video");
    expectBytes("", pen(Plain, Plain), "the pen held");
    expectBytes("\x1b[7m", pen(Plain, {7, 0, true}), "reverse on");
    expectBytes("\x1b[27m", pen(TerminalPen{7, 0, true}, Plain), "reverse off");
    expectBytes("\x1b[30;47m", pen(Plain, {0, 7, false}), "both colours");
    expectBytes("\x1b[97m", pen(Plain, {15, 0, false}), "bright foreground");
    expectBytes("\x1b[30;47;7m", pen(Plain, Reversed), "the difference, 10 bytes, not 12");
    expectBytes("\x1b[0;30;47m", pen(TerminalPen{7, 0, true}, {0, 7, false}),
                "the reset, 10 bytes, not the difference's 11");

    const auto repeated = [](std::string_view glyph, int count, bool repeat) {
        return [=](auto& out) { writeRepeated(out, glyph, count, repeat); };
    };
    expectBytes("xxxxx", repeated("x", 5, true), "five: a tie, the glyphs");
    expectBytes("x\x1b[5b", repeated("x", 6, true), "six: REP");
    expectBytes("x\x1b[119b", repeated("x", 120, true), "a hundred and twenty");
    expectBytes("xxxxxx", repeated("x", 6, false), "no REP on the terminal");
    expectBytes("\xe2\x94\x80\xe2\x94\x80\xe2\x94\x80", repeated("\xe2\x94\x80", 3, true),
                "no REP of a glyph of three bytes");

    expectBytes(
        "\x1b[8;25;80t",
        [](auto& out) {
            writeResizeRequest(out, {80, 25});
        },
        "resize");
    expectBytes(
        "\x1b[8;100;132t",
        [](auto& out) {
            writeResizeRequest(out, {132, 100});
        },
        "resize of three digits");
    expectBytes(
        "\x1b[2 q", [](auto& out) { writeCursorStyle(out, 2); }, "cursor style");
}

// The moves' writers, from the cursor's place: the forms each way takes.
TEST(TerminalBytes, MovesWriteTheirForms) {
    const TerminalCursor at{TerminalCursor::Kind::At, {5, 10}};
    const TerminalCursor pastEnd{TerminalCursor::Kind::PastEnd, {5, 80}};
    const auto move = [](TerminalCursor from, ScreenPosition to) {
        return [=](auto& out) { writeShortestMove(out, from, to); };
    };
    expectBytes("", move(at, {5, 10}), "there already");
    expectBytes("\x1b[5;10H", move({}, {5, 10}), "from an unknown place: CUP");
    expectBytes("\n\n", move(at, {7, 10}), "two line feeds");
    expectBytes("\x1b[9d", move(at, {9, 10}), "VPA, a tie with four line feeds");
    expectBytes("\x1b[A", move(at, {4, 10}), "CUU");
    expectBytes("\b\b\b", move(at, {5, 7}), "backspaces");
    expectBytes("\x1b[6G", move(at, {5, 6}), "CHA, a tie with backspaces and CUB");
    expectBytes("\x1b[5D", move({TerminalCursor::Kind::At, {5, 75}}, {5, 70}), "CUB");
    expectBytes("\x1b[C", move(at, {5, 11}), "CUF");
    expectBytes("\r", move(at, {5, 1}), "CR");
    expectBytes("\r\n", move(pastEnd, {6, 1}), "past the end: CR first");
}

// The costs the planner looks up instead of counting, against the writers
// run into the counter: the shortest move from every place a cursor can be
// (nowhere known, at any cell, past the end of any row) to cells on both
// sides of each change in the number of digits, move and bytes alike, and
// to every cell of rows on both sides of such changes; the move within a row
// from every column to every other; and the repeats of
// glyphs of each length, at every count a row holds.
TEST(TerminalBytes, LookedUpCostsAreWhatTheWritersWrite) {
    using Kind = TerminalCursor::Kind;
    int mismatches = 0;
    const auto expectSame = [&](int looked, int counted, const std::string& what) {
        if (looked != counted && ++mismatches <= 5) {
            ADD_FAILURE() << what << ": looked up " << looked << ", counted " << counted;
        }
    };
    std::vector<TerminalCursor> cursors{{}};
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        cursors.push_back({Kind::PastEnd, {row, TextScreen::Columns}});
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            cursors.push_back({Kind::At, {row, column}});
        }
    }
    const auto written = [](const ShortestMove& shortest, TerminalCursor from, ScreenPosition to) {
        std::string bytes;
        ByteString out(bytes);
        writeMove(out, shortest.move, from, to);
        return bytes;
    };
    for (const int row : {1, 2, 9, 10, 11, 24, 25}) {
        for (const int column : {1, 2, 3, 9, 10, 11, 12, 40, 79, 80}) {
            const ScreenPosition to{row, column};
            for (const TerminalCursor from : cursors) {
                const std::string what =
                    "move to (" + std::to_string(row) + ", " + std::to_string(column) + ") from (" +
                    std::to_string(from.at.row) + ", " + std::to_string(from.at.column) +
                    ") of kind " + std::to_string(static_cast<int>(from.kind));
                const ShortestMove looked = shortestMove(from, to);
                const ShortestMove counted = countedShortestMove(from, to);
                const std::string bytes = written(counted, from, to);
                expectSame(looked.bytes, counted.bytes, what);
                expectSame(looked.bytes, static_cast<int>(bytes.size()), what + ", bytes written");
                if (written(looked, from, to) != bytes && ++mismatches <= 5) {
                    ADD_FAILURE() << what << ": another move";
                }
            }
        }
    }
    for (const int row : {1, 2, 9, 10, 11, 24, 25}) {
        for (const TerminalCursor from : cursors) {
            const MovesIntoRow moves(from, row);
            std::array<int, TextScreen::Columns> each{};
            moves.bytesOfEach(1, TextScreen::Columns, each.data());
            for (int column = 1; column <= TextScreen::Columns; ++column) {
                expectSame(each[static_cast<std::size_t>(column - 1)], moves.bytes(column),
                           "each move into row " + std::to_string(row) + " at once, to column " +
                               std::to_string(column));
                expectSame(moves.bytes(column), countedShortestMove(from, {row, column}).bytes,
                           "move into row " + std::to_string(row) + " to column " +
                               std::to_string(column) + " from (" + std::to_string(from.at.row) +
                               ", " + std::to_string(from.at.column) + ") of kind " +
                               std::to_string(static_cast<int>(from.kind)));
            }
        }
    }
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        for (int from = 1; from <= TextScreen::Columns; ++from) {
            for (int to = 1; to <= TextScreen::Columns; ++to) {
                expectSame(shortestMoveBytesWithinRow(row, from, to),
                           countedShortestMove({Kind::At, {row, from}}, {row, to}).bytes,
                           "row " + std::to_string(row) + " from " + std::to_string(from) + " to " +
                               std::to_string(to));
            }
        }
    }
    for (const std::string_view glyph : {"x", "\xc3\xa9", "\xe2\x94\x80", "\xf0\x9d\x84\x9e"}) {
        for (const bool repeat : {false, true}) {
            for (int count = 1; count <= TextScreen::Columns; ++count) {
                const std::string what = std::to_string(count) + " of a glyph of " +
                                         std::to_string(glyph.size()) + " bytes" +
                                         (repeat ? ", with REP" : "");
                const int counted =
                    bytesOf([&](auto& out) { writeRepeated(out, glyph, count, repeat); });
                expectSame(repeatedBytesOfEachCount(glyph, repeat)[static_cast<std::size_t>(count)],
                           counted, what);
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "mismatches in all";
}

// What lets the planner leave the columns before a row's first change
// unsearched: a move into the row and then a move on within it are never
// shorter than the one move to where they end, from any place the cursor can
// be.  Shown in two parts over every row and column, then the whole from
// every cursor place of some rows.
TEST(TerminalBytes, AMoveAndAMoveOnAreNeverShorterThanOneMove) {
    using Kind = TerminalCursor::Kind;
    const auto index = [](int n) { return static_cast<std::size_t>(n); };
    const auto within = [&](int from, int to) {
        return ShortestHorizontals[index(from)][index(to)].bytes;
    };
    int shorter = 0;
    for (int from = 1; from <= TextScreen::Columns; ++from) {
        for (int by = 1; by <= TextScreen::Columns; ++by) {
            for (int to = 1; to <= TextScreen::Columns; ++to) {
                if (within(from, by) + within(by, to) < within(from, to) && ++shorter <= 5) {
                    ADD_FAILURE() << "within a row, " << from << " to " << by << " to " << to;
                }
            }
        }
    }
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        for (int by = 1; by <= TextScreen::Columns; ++by) {
            for (int to = 1; to <= TextScreen::Columns; ++to) {
                if (CursorPositionBytes[index(row)][index(by)] + within(by, to) <
                        CursorPositionBytes[index(row)][index(to)] &&
                    ++shorter <= 5) {
                    ADD_FAILURE() << "CUP to (" << row << ", " << by << ") and on to " << to;
                }
            }
        }
    }
    for (const int cursorRow : {1, 2, 13, 24, 25}) {
        std::vector<TerminalCursor> cursors{{}, {Kind::PastEnd, {cursorRow, TextScreen::Columns}}};
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            cursors.push_back({Kind::At, {cursorRow, column}});
        }
        for (const TerminalCursor from : cursors) {
            for (const int row : {1, 12, 25}) {
                const MovesIntoRow moves(from, row);
                for (int by = 1; by <= TextScreen::Columns; ++by) {
                    for (int to = 1; to <= TextScreen::Columns; ++to) {
                        if (moves.bytes(by) + shortestMoveBytesWithinRow(row, by, to) <
                                moves.bytes(to) &&
                            ++shorter <= 5) {
                            ADD_FAILURE()
                                << "from (" << from.at.row << ", " << from.at.column << ") of kind "
                                << static_cast<int>(from.kind) << " into row " << row << " at "
                                << by << ", on to " << to;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(shorter, 0);
}

// And a stretch of a glyph costs no fewer bytes for more cells, with REP and
// without, for glyphs of every length.
TEST(TerminalBytes, MoreCellsOfAGlyphNeverCostFewerBytes) {
    for (const std::string_view glyph : {"x", "\xc3\xa9", "\xe2\x94\x80", "\xf0\x9d\x84\x9e"}) {
        for (const bool repeat : {false, true}) {
            const auto& bytes = repeatedBytesOfEachCount(glyph, repeat);
            for (int count = 2; count <= TextScreen::Columns; ++count) {
                EXPECT_GE(bytes[static_cast<std::size_t>(count)],
                          bytes[static_cast<std::size_t>(count - 1)])
                    << count << " of a glyph of " << glyph.size() << " bytes"
                    << (repeat ? ", with REP" : "");
            }
        }
    }
}

// The other part of it: changes of pen one after another never cost fewer
// bytes than the one change, from the unknown pen too, over every pen the
// screen's colours give.
TEST(TerminalBytes, ChangesOfPenAreNeverShorterThanOne) {
    std::vector<TerminalPen> pens;
    for (std::uint8_t foreground = 0; foreground < 16; ++foreground) {
        for (std::uint8_t background = 0; background < 8; ++background) {
            pens.push_back({foreground, background, false});
            pens.push_back({foreground, background, true});
        }
    }
    const std::size_t count = pens.size();
    std::vector<int> change((count + 1) * count);  // from pen i (count: unknown) to pen j
    for (std::size_t from = 0; from <= count; ++from) {
        for (std::size_t to = 0; to < count; ++to) {
            const std::optional<TerminalPen> held =
                from < count ? std::optional<TerminalPen>(pens[from]) : std::nullopt;
            change[from * count + to] =
                bytesOf([&](auto& out) { writePenChange(out, held, pens[to]); });
        }
    }
    int shorter = 0;
    for (std::size_t from = 0; from <= count; ++from) {
        for (std::size_t by = 0; by < count; ++by) {
            for (std::size_t to = 0; to < count; ++to) {
                if (change[from * count + by] + change[by * count + to] <
                        change[from * count + to] &&
                    ++shorter <= 5) {
                    ADD_FAILURE() << "pen " << from << " to " << by << " to " << to;
                }
            }
        }
    }
    EXPECT_EQ(shorter, 0);
}

}  // namespace
}  // namespace cascadix
