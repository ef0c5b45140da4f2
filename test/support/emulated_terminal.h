// A real terminal emulator (libvterm) in the test process: fed the bytes a
// program writes, it answers what a user would see — cells, colours, cursor,
// bells.  Rows and columns are counted from 1.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace cascadix::testing {

// A colour as the emulator holds it: the terminal's default, or a palette index.
inline constexpr int DefaultColour = -1;

struct EmulatedCell {
    std::string text = " ";  // UTF-8 of the character; " " for an empty cell
    char32_t codePoint = ' ';
    int foreground = DefaultColour;
    int background = DefaultColour;
    bool reverse = false;
    // The colours the user sees: reverse video swaps them.
    int shownForeground() const { return reverse ? background : foreground; }
    int shownBackground() const { return reverse ? foreground : background; }
    bool operator==(const EmulatedCell&) const = default;
};

enum class CursorShape { Block = 1, Underline = 2, Bar = 3 };

class EmulatedTerminal {
  public:
    EmulatedTerminal(int rows, int columns);
    ~EmulatedTerminal();
    EmulatedTerminal(const EmulatedTerminal&) = delete;
    EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

    void feed(std::string_view bytes);
    // What the emulator answered to the questions among the bytes fed
    // (device attributes, the cursor style), since the last call.
    std::string takeAnswers();
    // libvterm erases in the pen's background (back-colour erase).  Off, an
    // erase of the display (ESC [ 2 J or ESC [ J, whole within one feed)
    // blanks in the default colours, as a terminal without it does.
    void setBackColourErase(bool on) { backColourErase_ = on; }
    void resize(int rows, int columns);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    EmulatedCell cell(int row, int column) const;
    // The characters of a row as UTF-8, trailing blanks removed.
    std::string rowText(int row) const;
    // True when every cell is blank in the default colours.
    bool blank() const;

    int cursorRow() const;
    int cursorColumn() const;
    bool cursorVisible() const { return cursorVisible_; }
    CursorShape cursorShape() const { return cursorShape_; }
    int bells() const { return bells_; }

    // libvterm callbacks.
    void onProperty(int property, int value);
    void onBell() { ++bells_; }
    void onAnswer(std::string_view bytes) { answers_ += bytes; }

  private:
    VTerm* vterm_;
    VTermScreen* screen_;
    int rows_;
    int columns_;
    bool cursorVisible_ = true;
    CursorShape cursorShape_ = CursorShape::Block;
    int bells_ = 0;
    std::string answers_;
    std::string held_;  // the start of a character whose other bytes are still to come
    bool backColourErase_ = true;
};

std::string utf8(char32_t codePoint);

}  // namespace cascadix::testing
