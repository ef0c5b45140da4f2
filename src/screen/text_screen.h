// The 80x25 character screen that everything is drawn on: cells of a character
// code and an attribute, a write position, a current attribute, a cursor flag
// and pending beeps.  A pure model: it does no I/O.  Each front end shows it
// through a display; the keys come through the keyboard (keyboard.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace cascadix {

struct CellAttribute {
    std::uint8_t foreground = 7;  // 0 to 15
    std::uint8_t background = 0;  // 0 to 7
    friend constexpr bool operator==(CellAttribute, CellAttribute) = default;
};

// An attribute as one number, foreground * 16 + background: the index of
// tables kept by attribute, and the form the page's script reads.
inline constexpr int AttributeCount = 16 * 16;
constexpr int packedAttribute(CellAttribute a) {
    return a.foreground * 16 + a.background;
}
constexpr CellAttribute unpackedAttribute(int packed) {
    return {static_cast<std::uint8_t>(packed / 16), static_cast<std::uint8_t>(packed % 16)};
}

inline constexpr CellAttribute Normal{7, 0};
inline constexpr CellAttribute Reverse{0, 7};
inline constexpr CellAttribute Hidden{0, 0};

struct Cell {
    std::uint8_t character = ' ';
    CellAttribute attribute = Normal;
    friend constexpr bool operator==(Cell, Cell) = default;
};

// A (row, column) on the screen, both counted from 1.
struct ScreenPosition {
    int row = 1;
    int column = 1;
    friend constexpr bool operator==(ScreenPosition, ScreenPosition) = default;
};

class TextScreen {
  public:
    static constexpr int Rows = 25;
    static constexpr int Columns = 80;
    static constexpr std::size_t CellCount = std::size_t{Rows} * std::size_t{Columns};

    TextScreen();

    // Every cell becomes a blank in the current attribute; the write position
    // goes to (1, 1).  The attribute and the cursor flag stay.
    void clearScreen();
    void setPosition(int row, int column, bool cursorShown);
    void setAttribute(int foreground, int background);
    void setAttribute(CellAttribute attribute);

    // Text given as UTF-8 of code page 437 look-alikes; each character is one cell.
    void writeText(std::string_view utf8);
    // Text given as character codes.
    void writeText(std::span<const std::uint8_t> codes);
    void writeLine(std::string_view utf8);
    void writeNumber(std::int16_t value);

    std::uint8_t readCharacter(int row, int column) const;
    void beep() {
        ++pendingBeeps_;
        ++beepCount_;
    }

    // --- For the displays and for tests ---------------------------------------
    const Cell& cell(int row, int column) const { return cells_[cellIndex(row, column)]; }
    const std::array<Cell, CellCount>& cells() const { return cells_; }
    ScreenPosition position() const { return position_; }
    CellAttribute attribute() const { return attribute_; }
    bool cursorVisible() const { return cursorVisible_; }
    // Where the cursor shows: the write position, in column 80 while the
    // position is in column 81.
    ScreenPosition cursorPosition() const;

    // Beeps made since the last call, for the renderer to sound.
    int takeBeeps() { return std::exchange(pendingBeeps_, 0); }
    // Every beep made since construction.
    long beepCount() const { return beepCount_; }
    // How many times the screen has been cleared: a display that sees it
    // change knows that a new picture is being laid down, not an old one
    // changed.
    std::uint32_t clearCount() const { return clearCount_; }

    // Where a cell is in cells(): row by row, from (1, 1).
    static constexpr std::size_t cellIndex(int row, int column) {
        return static_cast<std::size_t>(row - 1) * Columns + static_cast<std::size_t>(column - 1);
    }

  private:
    void lineEnd();
    void beginWrite(std::size_t length);
    void putCharacter(std::uint8_t code);

    std::array<Cell, CellCount> cells_{};
    ScreenPosition position_{};
    CellAttribute attribute_ = Normal;
    bool cursorVisible_ = false;
    int pendingBeeps_ = 0;
    long beepCount_ = 0;
    std::uint32_t clearCount_ = 0;
};

}  // namespace cascadix
