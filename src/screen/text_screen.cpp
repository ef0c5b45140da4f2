// The screen model's writing rules: the wrap before a text that does not fit,
// column 81 as "row full", and the scroll of a line end on rows 24 and 25.
#include "screen/text_screen.h"

#include <algorithm>
#include <utility>

#include "screen/cp437.h"

namespace cascadix {

// Writes text in two steps: beginWrite decides once, from the whole length, whether to start a new
// row, then putCharacter stores each code in the current attribute and advances the position. Both
// rely on lineEnd, the one place that scrolls. Numbers are spelled out as codes first, so they
// wrap like text.
TextScreen::TextScreen() = default;

void TextScreen::clearScreen() {
    cells_.fill(Cell{' ', attribute_});
    position_ = {1, 1};
    ++clearCount_;
}

void TextScreen::setPosition(int row, int column, bool cursorShown) {
    // Clamping stops at column 80, so only writing a character there leads to column 81.
    position_ = {std::clamp(row, 1, Rows), std::clamp(column, 1, Columns)};
    cursorVisible_ = cursorShown;
}

void TextScreen::setAttribute(int foreground, int background) {
    attribute_ = {static_cast<std::uint8_t>(foreground & 15),
                  static_cast<std::uint8_t>(background & 7)};
}

void TextScreen::setAttribute(CellAttribute attribute) {
    setAttribute(attribute.foreground, attribute.background);
}

ScreenPosition TextScreen::cursorPosition() const {
    return {position_.row, std::min(position_.column, Columns)};
}

// Rows 2 to 24 move up, row 24 becomes blank, row 25 stays.
void TextScreen::lineEnd() {
    // Row 25 scrolls too and the position goes to row 24, so only setPosition leads to row 25.
    if (position_.row >= Rows - 1) {
        const auto rowStart = [this](int row) {
            return cells_.begin() + static_cast<std::ptrdiff_t>(cellIndex(row, 1));
        };
        // The ranges overlap, which a forward copy allows because the destination starts first.
        std::copy(rowStart(2), rowStart(Rows), rowStart(1));
        std::fill(rowStart(Rows - 1), rowStart(Rows), Cell{' ', attribute_});
        position_ = {Rows - 1, 1};
    } else {
        position_ = {position_.row + 1, 1};
    }
}

void TextScreen::beginWrite(std::size_t length) {
    // At column 75 there is room for 6, so 7 characters start a new row; from column 1 a longer
    // text stays and putCharacter breaks it.
    const auto room = static_cast<std::size_t>(Columns + 1 - position_.column);
    if (length > room && position_.column != 1) {
        lineEnd();
    }
}

void TextScreen::putCharacter(std::uint8_t code) {
    // Ending the row only when another character comes keeps a full row from scrolling early, and
    // lets writeLine end it just once.
    if (position_.column > Columns) {
        lineEnd();
    }
    cells_[cellIndex(position_.row, position_.column)] = Cell{code, attribute_};
    ++position_.column;
}

void TextScreen::writeText(std::string_view utf8) {
    beginWrite(cellCount(utf8));
    for (std::size_t pos = 0; pos < utf8.size();) {
        putCharacter(nextCp437(utf8, pos));
    }
}

void TextScreen::writeText(std::span<const std::uint8_t> codes) {
    beginWrite(codes.size());
    for (std::uint8_t code : codes) {
        putCharacter(code);
    }
}

void TextScreen::writeLine(std::string_view utf8) {
    writeText(utf8);
    lineEnd();
}

void TextScreen::writeNumber(std::int16_t value) {
    // Sign place, digits, trailing blank: at most "-32768 ".
    std::array<std::uint8_t, 8> text{};
    std::size_t length = 0;
    // Widened to int before negating, so -32768 does not overflow.
    int magnitude = value < 0 ? -static_cast<int>(value) : value;
    text[length++] = value < 0 ? '-' : ' ';
    std::array<std::uint8_t, 5> digits{};
    std::size_t count = 0;
    // Runs at least once, so 0 gets a digit; 42 is gathered as 2, 4 and reversed below.
    do {
        digits[count++] = static_cast<std::uint8_t>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    while (count > 0) {
        text[length++] = digits[--count];
    }
    text[length++] = ' ';
    writeText(std::span<const std::uint8_t>(text.data(), length));
}

std::uint8_t TextScreen::readCharacter(int row, int column) const {
    return cells_[cellIndex(std::clamp(row, 1, Rows), std::clamp(column, 1, Columns))].character;
}

}  // namespace cascadix
