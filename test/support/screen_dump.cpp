// Writing a TextScreen out as golden-file text, and comparing it with a golden.
#include "support/screen_dump.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "screen/cp437.h"

namespace cascadix::screen_dump {
namespace {

// Turns a TextScreen into lines of plain text and back, and compares such text with a stored file.
// Writing goes through numberedRows, which prints the characters and then the attributes with the
// same row layout. Reading finds its rows by line index and byte position, and blanking cells
// relies on the same "07|...|" form, so the layout is a contract between writer and readers and
// must change in all of them together. The golden comparison dumps the screen first, then either
// rewrites the file or reports the differing lines; an empty report means a match.
std::string twoDigits(int n) {
    return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

// Two lines: the tens of each column number, then the units.
std::string columnRuler() {
    // Three characters, as wide as the "07|" in front of each row, so every ruler digit stands
    // above its own column.
    std::string tens = "  |";
    std::string units = "  |";
    for (int c = 1; c <= TextScreen::Columns; ++c) {
        // Column 40 gets '4' above '0', while column 41 gets a blank above '1'.
        tens += c % 10 == 0 ? static_cast<char>('0' + c / 10) : ' ';
        units += static_cast<char>('0' + c % 10);
    }
    return tens + "|\n" + units + "|\n";
}

template <typename RowText>
std::string numberedRows(const TextScreen& screen, RowText rowText) {
    // The caller's rowText gets the screen and a row counted from 1, and must return the cells
    // alone: the number, the bars and the newline are added here.
    std::string out = columnRuler();
    for (int r = 1; r <= TextScreen::Rows; ++r) {
        out += twoDigits(r) + "|" + rowText(screen, r) + "|\n";
    }
    return out;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    // The views point into the caller's text, which must outlive them. A final newline adds no
    // empty line: "a\nb\n" and "a\nb" both give two lines.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        // The last line has no newline after it. Without this break, end + 1 would wrap to 0,
        // nothing would be removed and the loop would not end.
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The number of a numbered row of a dump ("07|...|"), 0 for any other line.
int rowNumber(std::string_view line) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The length is tested first so that the three indexes are in range. Ruler lines start with
    // blanks, so they fail the digit test and count as unnumbered.
    if (line.size() <= 3 || line[2] != '|' || !digit(line[0]) || !digit(line[1])) {
        return 0;
    }
    return (line[0] - '0') * 10 + (line[1] - '0');
}

// The cells of a numbered row, each one UTF-8 character, between the two bars.
std::vector<std::string> rowCells(std::string_view line) {
    std::vector<std::string> cellText;
    // Leaves out the three characters in front and the bar at the end. The line must have passed
    // rowNumber, which asks for at least four characters; a shorter one would make size() - 4
    // wrap.
    std::string_view rest = line.substr(3, line.size() - 4);
    while (!rest.empty()) {
        std::size_t length = 1;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. E2 96 88 therefore gives a length
        // of 3 and becomes one cell.
        while (length < rest.size() && (static_cast<unsigned char>(rest[length]) & 0xC0) == 0x80) {
            ++length;
        }
        cellText.emplace_back(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    return cellText;
}

}  // namespace

// An attribute outside the three named ones becomes '?', which parseScreen refuses, so such a dump
// can be compared but not read back.
char attributeSymbol(CellAttribute attribute) {
    if (attribute == Normal) {
        return '.';
    }
    if (attribute == Reverse) {
        return 'R';
    }
    if (attribute == Hidden) {
        return 'H';
    }
    return '?';
}

// A glyph may take several bytes, so the result can be longer than 80 bytes; cells cannot be found
// in it by byte index.
std::string characterRow(const TextScreen& screen, int row) {
    std::string out;
    for (int c = 1; c <= TextScreen::Columns; ++c) {
        out += glyphUtf8(screen.cell(row, c).character);
    }
    return out;
}

// One byte for each cell, which lets parseScreen check the row's length and index it by column.
std::string attributeRow(const TextScreen& screen, int row) {
    std::string out;
    for (int c = 1; c <= TextScreen::Columns; ++c) {
        out += attributeSymbol(screen.cell(row, c).attribute);
    }
    return out;
}

std::string dumpScreen(const TextScreen& screen) {
    std::string out = "CASCADIX screen: 25 rows of 80 cells\n";
    // parseScreen matches both forms of this line literally, so their wording must stay the same
    // in the two places.
    if (screen.cursorVisible()) {
        const ScreenPosition at = screen.cursorPosition();
        out += "cursor: visible at row " + std::to_string(at.row) + ", column " +
               std::to_string(at.column) + "\n";
    } else {
        out += "cursor: hidden\n";
    }
    out += "characters:\n";
    out += numberedRows(screen, characterRow);
    out += "attributes: . Normal, R Reverse, H Hidden, ? other\n";
    out += numberedRows(screen, attributeRow);
    return out;
}

std::optional<TextScreen> parseScreen(std::string_view dump) {
    const std::vector<std::string_view> lines = splitLines(dump);
    // Heading, cursor, "characters:", ruler, 25 rows, "attributes:", ruler, 25 rows.
    constexpr std::size_t Characters = 5;
    // Both constants are indexes from 0 of a block's row 1. Here 5 + 25 + 3 = 33, the 3 passing
    // over the "attributes:" line and the two ruler lines; a whole dump thus has 33 + 25 = 58
    // lines.
    constexpr std::size_t Attributes = Characters + TextScreen::Rows + 3;
    if (lines.size() != Attributes + TextScreen::Rows) {
        return std::nullopt;
    }
    TextScreen screen;
    for (int r = 1; r <= TextScreen::Rows; ++r) {
        std::string_view glyphs = lines[Characters + static_cast<std::size_t>(r) - 1];
        std::string_view symbols = lines[Attributes + static_cast<std::size_t>(r) - 1];
        // The symbol row must be exactly 84 bytes, which keeps the index below in range. The glyph
        // row has no fixed byte length, so its end is checked while reading it.
        if (!glyphs.starts_with(twoDigits(r) + "|") || !symbols.starts_with(twoDigits(r) + "|") ||
            symbols.size() != 4 + TextScreen::Columns) {
            return std::nullopt;
        }
        // A byte offset, not a column: it starts behind "07|" and moves on by one whole glyph for
        // each cell.
        std::size_t pos = 3;
        for (int c = 1; c <= TextScreen::Columns; ++c) {
            // Column 1 is at index 3, behind the number and its bar, hence c + 2.
            const char symbol = symbols[static_cast<std::size_t>(c) + 2];
            // An unknown symbol comes out as Normal here, but the check below returns before any
            // cell is written with it.
            const CellAttribute attribute = symbol == 'R'   ? Reverse
                                            : symbol == 'H' ? Hidden
                                                            : Normal;
            if (pos >= glyphs.size() || (symbol != '.' && symbol != 'R' && symbol != 'H')) {
                return std::nullopt;
            }
            const std::uint8_t code = nextCp437(glyphs, pos);
            // Placing each cell explicitly keeps the result independent of where writeText leaves
            // the cursor.
            screen.setPosition(r, c, false);
            screen.setAttribute(attribute);
            screen.writeText(std::span<const std::uint8_t>(&code, 1));
        }
        // After 80 glyphs just the closing bar may remain, so a row with too many cells is
        // refused.
        if (glyphs.substr(pos) != "|") {
            return std::nullopt;
        }
    }
    // Otherwise the attribute of the last cell read would stay in force for later writes to the
    // returned screen.
    screen.setAttribute(Normal);
    int row = 0;
    int column = 0;
    // sscanf needs a terminated string, and a view into the dump does not end with a zero byte at
    // the line's end.
    const std::string cursor(lines[1]);
    if (std::sscanf(cursor.c_str(), "cursor: visible at row %d, column %d", &row, &column) == 2) {
        screen.setPosition(row, column, true);
    } else if (cursor == "cursor: hidden") {
        screen.setPosition(1, 1, false);
    } else {
        return std::nullopt;
    }
    return screen;
}

std::optional<TextScreen> readGoldenScreen(std::string_view name) {
    const auto text = readTextFile(std::filesystem::path(CASCADIX_GOLDEN_DIR) / name);
    // A file that can be read but is no whole dump gives nothing as well.
    return text ? parseScreen(*text) : std::nullopt;
}

std::string withBlankCells(std::string_view dump, std::span<const CellRange> cells) {
    std::string out;
    // Each row number occurs twice in a dump. This flag turns true at the "attributes:" line and
    // stays so, which tells the two blocks apart.
    bool attributes = false;
    for (std::string_view line : splitLines(dump)) {
        attributes = attributes || line.starts_with("attributes:");
        if (rowNumber(line) == 0) {
            out.append(line).append("\n");
            continue;
        }
        const int row = rowNumber(line);
        std::vector<std::string> cellText = rowCells(line);
        for (const CellRange& range : cells) {
            if (range.row != row) {
                continue;
            }
            // Columns beyond the row's end are passed over, and a range whose last is below its
            // first changes nothing. Its first must be at least 1, as c - 1 is the index: columns
            // 12 to 14 are entries 11 to 13.
            for (int c = range.first; c <= range.last && c <= static_cast<int>(cellText.size());
                 ++c) {
                // Replaces the cell's whole string, so a glyph of three bytes becomes one blank
                // and the row keeps its number of cells.
                cellText[static_cast<std::size_t>(c - 1)].assign(1, attributes ? '.' : ' ');
            }
        }
        out.append(line.substr(0, 3));
        for (const std::string& text : cellText) {
            out += text;
        }
        out += "|\n";
    }
    return out;
}

std::optional<std::string> readTextFile(const std::filesystem::path& path) {
    // Binary mode keeps line ends as they are in the file, so comparisons see the exact bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string describeDifferences(std::string_view expected, std::string_view actual) {
    if (expected == actual) {
        return {};
    }
    const auto want = splitLines(expected);
    const auto got = splitLines(actual);
    std::ostringstream out;
    const std::size_t lines = std::max(want.size(), got.size());
    for (std::size_t i = 0; i < lines; ++i) {
        // Lines are paired by index, so one inserted line makes the lines after it differ too,
        // unless they happen to be equal.
        const std::string_view w = i < want.size() ? want[i] : "<no line>";
        const std::string_view g = i < got.size() ? got[i] : "<no line>";
        if (w != g) {
            out << "line " << i + 1 << ":\n  expected " << w << "\n  actual   " << g << "\n";
        }
    }
    std::string report = out.str();
    // Same lines, different line ends (a missing or extra final newline).
    return report.empty() ? "the texts differ only in their line ends\n" : report;
}

std::string compareWithGolden(const TextScreen& screen, const std::filesystem::path& golden) {
    const std::string actual = dumpScreen(screen);
    const char* update = std::getenv("CASCADIX_UPDATE_GOLDEN");
    if (update != nullptr && *update != '\0') {
        std::ofstream out(golden, std::ios::binary | std::ios::trunc);
        out << actual;
        // A file that could not be opened is caught here as well: its stream is already in a
        // failed state and the write does nothing.
        if (!out) {
            return "could not write " + golden.string() + "\n";
        }
        std::fprintf(stderr, "rewrote golden file %s\n", golden.string().c_str());
        return {};
    }
    const auto expected = readTextFile(golden);
    if (!expected) {
        return "cannot read golden file " + golden.string() + "\n";
    }
    const std::string differences = describeDifferences(*expected, actual);
    if (differences.empty()) {
        return {};
    }
    return "screen differs from " + golden.string() + "\n" + differences;
}

}  // namespace cascadix::screen_dump
