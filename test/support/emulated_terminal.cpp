// The libvterm wrapper: cells with their colours, cursor state from the
// emulator's terminal properties, a bell count, and the emulator's answers.
#include "support/emulated_terminal.h"

#include <vterm.h>

#include <utility>

namespace cascadix::testing {
namespace {

// `user` is the EmulatedTerminal that the constructor registered. VTermValue is a union, so the
// member read has to fit the property: `boolean` for visibility and blinking, `number` for the
// shape. Returning 1 tells libvterm that the property was handled.
int settermprop(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<EmulatedTerminal*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE || prop == VTERM_PROP_CURSORBLINK) {
        self->onProperty(prop, value->boolean);
    } else if (prop == VTERM_PROP_CURSORSHAPE) {
        self->onProperty(prop, value->number);
    }
    return 1;
}

int bell(void* user) {
    static_cast<EmulatedTerminal*>(user)->onBell();
    return 1;
}

void answer(const char* bytes, size_t length, void* user) {
    static_cast<EmulatedTerminal*>(user)->onAnswer({bytes, length});
}

// Every other member empty, those a newer libvterm adds (sb_clear) too.
constexpr VTermScreenCallbacks makeCallbacks() {
    VTermScreenCallbacks callbacks{};
    callbacks.settermprop = settermprop;
    callbacks.bell = bell;
    return callbacks;
}

constexpr VTermScreenCallbacks KCallbacks = makeCallbacks();

// The default test comes first because libvterm keeps "default" as a flag beside the colour's
// kind: a default colour also carries an indexed or RGB value, and would otherwise be reported as
// that.
int colourOf(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return DefaultColour;
    }
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        return colour.indexed.idx;
    }
    return -2;  // a direct colour: never sent by the program
}

}  // namespace

// The lead byte carries the length mark and the top bits, each later byte six more bits under
// 0x80. U+2588 takes the three-byte branch and gives E2 96 88.
std::string utf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

EmulatedTerminal::EmulatedTerminal(int rows, int columns)
    : vterm_(vterm_new(rows, columns)),
      screen_(vterm_obtain_screen(vterm_)),
      rows_(rows),
      columns_(columns) {
    vterm_set_utf8(vterm_, 1);
    // The callbacks are set before the reset, so that the properties the reset announces already
    // reach onProperty. libvterm keeps `this` from here on, so the object must stay at its
    // address.
    vterm_screen_set_callbacks(screen_, &KCallbacks, this);
    vterm_output_set_callback(vterm_, answer, this);
    vterm_screen_reset(screen_, 1);
}

EmulatedTerminal::~EmulatedTerminal() {
    // Frees the screen too: `screen_` belongs to `vterm_`.
    vterm_free(vterm_);
}

// libvterm may take a character whose UTF-8 bytes are cut between two writes
// for a broken one (seen with reads of 4095 bytes): the bytes of a character
// still incomplete at the end are held for the next write.
void EmulatedTerminal::feed(std::string_view bytes) {
    // Without back-colour erase, an erase of the display runs with the pen
    // reset, and the pen and the cursor are saved around it (DECSC, DECRC).
    std::string rewritten;
    if (!backColourErase_) {
        static constexpr std::string_view Erases[] = {"\x1b[2J", "\x1b[J"};
        for (;;) {
            std::size_t at = std::string_view::npos;
            std::string_view erase;
            for (const std::string_view e : Erases) {
                const std::size_t found = bytes.find(e);
                // `npos` is the largest value, so a sequence that is not found never wins, and the
                // earliest of the two erases is taken.
                if (found < at) {
                    at = found;
                    erase = e;
                }
            }
            if (at == std::string_view::npos) {
                break;
            }
            // The literal is split after \x1b because a hex escape takes in every hex digit that
            // follows: "\x1b7" would be one escape, not ESC and 7. The same holds for the 8 below.
            rewritten.append(bytes.substr(0, at))
                .append(
                    "\x1b"
                    "7\x1b[0m");
            rewritten.append(erase).append(
                "\x1b"
                "8");
            bytes.remove_prefix(at + erase.size());
        }
        rewritten.append(bytes);
        // `bytes` now views `rewritten`, which therefore has to outlive the append to `held_`.
        bytes = rewritten;
    }
    held_.append(bytes);
    std::size_t complete = held_.size();
    // Three bytes back are enough, since the longest character has four and an incomplete one at
    // most three. With E2 96 at the end, 96 is skipped, E2 asks for 3 bytes but only 2 are there,
    // and both are held back.
    for (std::size_t back = 1; back <= 3 && back <= held_.size(); ++back) {
        const auto byte = static_cast<unsigned char>(held_[held_.size() - back]);
        if ((byte & 0xC0) == 0x80) {
            continue;  // a continuation byte: its lead byte is further back
        }
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length > back) {
            complete = held_.size() - back;
        }
        break;
    }
    // Zero when all that is held is the start of one character; it then waits for the next feed.
    if (complete > 0) {
        vterm_input_write(vterm_, held_.data(), complete);
        held_.erase(0, complete);
    }
    vterm_screen_flush_damage(screen_);
}

std::string EmulatedTerminal::takeAnswers() {
    return std::exchange(answers_, {});
}

// The stored size bounds the loops of rowText and blank, so it has to change together with the
// emulator's.
void EmulatedTerminal::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vterm_, rows, columns);
}

void EmulatedTerminal::onProperty(int property, int value) {
    switch (property) {
        case VTERM_PROP_CURSORVISIBLE:
            cursorVisible_ = value != 0;
            break;
        case VTERM_PROP_CURSORSHAPE:
            // The cast relies on CursorShape having the same numbers as libvterm's shapes, 1 to 3.
            cursorShape_ = static_cast<CursorShape>(value);
            break;
        default:
            break;
    }
}

EmulatedCell EmulatedTerminal::cell(int row, int column) const {
    VTermScreenCell c{};
    // libvterm counts from 0, this class from 1.
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
    EmulatedCell out;
    // An empty cell holds 0 and reads as a space, so erased cells and written spaces compare
    // equal. Only the first code point is taken; combining characters after it are left out.
    out.codePoint = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
    out.text = utf8(out.codePoint);
    out.foreground = colourOf(c.fg, true);
    out.background = colourOf(c.bg, false);
    out.reverse = c.attrs.reverse != 0;
    return out;
}

std::string EmulatedTerminal::rowText(int row) const {
    std::string out;
    for (int c = 1; c <= columns_; ++c) {
        out += cell(row, c).text;
    }
    // Colours play no part here: a trailing space on a coloured background is removed too.
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

bool EmulatedTerminal::blank() const {
    // The default EmulatedCell is a space in default colours without reverse video, so a reversed
    // space counts as not blank.
    const EmulatedCell empty{};
    for (int r = 1; r <= rows_; ++r) {
        for (int c = 1; c <= columns_; ++c) {
            if (cell(r, c) != empty) {
                return false;
            }
        }
    }
    return true;
}

int EmulatedTerminal::cursorRow() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    return pos.row + 1;
}

// After a glyph in the last column the emulator's cursor stays on that column until the next glyph
// wraps, so this does not go past `columns_`.
int EmulatedTerminal::cursorColumn() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &pos);
    return pos.col + 1;
}

}  // namespace cascadix::testing
