// The tables of terminal_bytes.h, counted at compile time by running the
// choosers and the writers into ByteCount: a cost looked up is the bytes the
// writer writes.  Here, so that only one file pays for working them out.
#include "terminal/terminal_bytes.h"

#include <utility>

namespace cascadix {
namespace {

constexpr std::size_t index(int n) {
    return static_cast<std::size_t>(n);
}

// The ways from one column to each column.  The table of all is made from
// one of them for each column, so that no one evaluation at compile time
// runs long (clang stops one after about a million steps).
template <std::size_t From>
constexpr auto ShortestHorizontalsFrom = [] {
    std::array<CountedWay<Horizontal>, TextScreen::Columns + 1> ways{};
    const auto from = static_cast<int>(From);
    for (int to = 1; from >= 1 && to <= TextScreen::Columns; ++to) {
        const Horizontal way = shortestHorizontal(from, to);
        ways[index(to)] = {way,
                           bytesOf([&](auto& count) { writeHorizontal(count, way, from, to); })};
    }
    return ways;
}();

}  // namespace

constexpr VerticalWays ShortestVerticals = [] {
    VerticalWays table{};
    for (int from = 1; from <= TextScreen::Rows; ++from) {
        for (int to = 1; to <= TextScreen::Rows; ++to) {
            const Vertical way = shortestVertical(from, to);
            table[index(from)][index(to)] = {
                way, bytesOf([&](auto& count) { writeVertical(count, way, from, to); })};
        }
    }
    return table;
}();

constexpr HorizontalWays ShortestHorizontals =
    []<std::size_t... From>(std::index_sequence<From...>) {
    return HorizontalWays{ShortestHorizontalsFrom<From>...};
}
(std::make_index_sequence<TextScreen::Columns + 1>{});

constexpr PositionBytes CursorPositionBytes = [] {
    PositionBytes table{};
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            table[index(row)][index(column)] = bytesOf([&](auto& count) {
                writeCursorPosition(count, {row, column});
            });
        }
    }
    return table;
}();

constexpr std::array<std::array<RepeatBytes, LongestGlyph + 1>, 2> RepeatedBytes = [] {
    std::array<std::array<RepeatBytes, LongestGlyph + 1>, 2> table{};
    constexpr std::string_view Glyph = "xxxx";  // only its length counts
    static_assert(Glyph.size() == LongestGlyph);
    for (const bool repeat : {false, true}) {
        for (std::size_t length = 1; length <= LongestGlyph; ++length) {
            for (int count = 1; count <= TextScreen::Columns; ++count) {
                table[repeat ? 1 : 0][length][index(count)] = bytesOf([&](auto& sink) {
                    writeRepeated(sink, Glyph.substr(0, length), count, repeat);
                });
            }
        }
    }
    return table;
}();

}  // namespace cascadix
