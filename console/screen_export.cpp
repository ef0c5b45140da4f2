// The screen as text, HTML and SVG.  All three start from what each cell
// shows: a cell in the same colour on the same colour shows as a blank.
#include "screen_export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cp437.h"

namespace cascadix {
namespace {

constexpr std::uint8_t Blank = ' ';

// The sixteen colours of a PC text screen, as CSS colours.
constexpr std::array<std::string_view, 16> Palette{
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

int foregroundOf(CellAttribute attribute) {
    return attribute.foreground & 15;
}

int backgroundOf(CellAttribute attribute) {
    return attribute.background & 7;
}

// The character a cell shows: its own, or a blank when its colours are equal.
std::uint8_t shownCharacter(const Cell& cell) {
    return foregroundOf(cell.attribute) == backgroundOf(cell.attribute) ? Blank : cell.character;
}

// Appends a character's UTF-8 form, with the characters markup gives a meaning
// written as references.
void appendEscaped(std::string& out, std::uint8_t code) {
    switch (code) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += glyphUtf8(code);
            break;
    }
}

// --- Text and HTML -------------------------------------------------------------

// The last column of a row that shows something other than a blank on black,
// or 0 when there is none.  `blankOnAnyBackground` also leaves off blanks on
// other backgrounds, which plain text cannot show.
int lastShownColumn(const TextScreen& screen, int row, bool blankOnAnyBackground) {
    for (int column = TextScreen::Columns; column >= 1; --column) {
        const Cell& cell = screen.cell(row, column);
        const bool blank = shownCharacter(cell) == Blank;
        if (!blank || (!blankOnAnyBackground && backgroundOf(cell.attribute) != 0)) {
            return column;
        }
    }
    return 0;
}

// --- SVG geometry --------------------------------------------------------------

constexpr int CellWidth = 10;
constexpr int CellHeight = 20;
constexpr int FontSize = 16;
constexpr int Baseline = 15;     // from the top of the cell
constexpr int HalfStroke = 1;    // lines are two units thick
constexpr int DoubleOffset = 3;  // each line of a double line, from the centre

// The lines of a box-drawing character, toward the four sides of its cell:
// 0 none, 1 a single line, 2 a double line.
struct BoxArms {
    std::uint8_t up;
    std::uint8_t down;
    std::uint8_t left;
    std::uint8_t right;
};

// Codes 179 to 218, in code order.
constexpr std::uint8_t FirstBoxCode = 179;
// clang-format off
constexpr std::array<BoxArms, 40> BoxTable{{
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0},  // │ ┤ ╡ ╢  179
    {0, 2, 1, 0}, {0, 1, 2, 0}, {2, 2, 2, 0}, {2, 2, 0, 0},  // ╖ ╕ ╣ ║  183
    {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0},  // ╗ ╝ ╜ ╛  187
    {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1},  // ┐ └ ┴ ┬  191
    {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2},  // ├ ─ ┼ ╞  195
    {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},  // ╟ ╚ ╔ ╩  199
    {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2},  // ╦ ╠ ═ ╬  203
    {1, 0, 2, 2}, {2, 0, 1, 1}, {0, 1, 2, 2}, {0, 2, 1, 1},  // ╧ ╨ ╤ ╥  207
    {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1},  // ╙ ╘ ╒ ╓  211
    {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},  // ╫ ╪ ┘ ┌  215
}};
// clang-format on

// A part of a cell filled by a block or shade character, in cell units, and
// how much of the colour it lets through (in quarters).
struct BlockShape {
    int left;
    int top;
    int width;
    int height;
    int quarters;
};

// ░ ▒ ▓ (176 to 178) and █ ▄ ▌ ▐ ▀ (219 to 223), or a zero width.
constexpr BlockShape blockShape(std::uint8_t code) {
    constexpr int W = CellWidth;
    constexpr int H = CellHeight;
    switch (code) {
        case 176:
            return {0, 0, W, H, 1};
        case 177:
            return {0, 0, W, H, 2};
        case 178:
            return {0, 0, W, H, 3};
        case 219:
            return {0, 0, W, H, 4};
        case 220:
            return {0, H / 2, W, H / 2, 4};
        case 221:
            return {0, 0, W / 2, H, 4};
        case 222:
            return {W / 2, 0, W / 2, H, 4};
        case 223:
            return {0, 0, W, H / 2, 4};
        default:
            return {0, 0, 0, 0, 0};
    }
}

// One path for each colour and opacity: the rectangles it fills.
class Fills {
  public:
    void rectangle(int colour, int quarters, int x, int y, int width, int height) {
        std::string& d = paths_[static_cast<std::size_t>(colour * 4 + quarters - 1)];
        d += 'M' + std::to_string(x) + ' ' + std::to_string(y) + 'h' + std::to_string(width) + 'v' +
             std::to_string(height) + 'h' + std::to_string(-width) + 'z';
    }

    void appendTo(std::string& svg) const {
        for (std::size_t i = 0; i < paths_.size(); ++i) {
            if (paths_[i].empty()) {
                continue;
            }
            svg += "<path fill=\"";
            svg += Palette[i / 4];
            svg += '"';
            if (const std::size_t quarters = i % 4 + 1; quarters < 4) {
                svg += " fill-opacity=\"0." + std::to_string(quarters * 25) + '"';
            }
            svg += " d=\"" + paths_[i] + "\"/>\n";
        }
    }

  private:
    std::array<std::string, 64> paths_{};
};

// Where one line of an arm starts, measured from the centre of the cell along
// the arm (negative: on the far side of the centre), so that the lines of a
// character meet as a box-drawing font joins them.
// `across` holds the arms on either side of this one (up and down for a
// horizontal arm), `side` which of them this line is nearer (-1, 0, +1).
int armStart(int weight, std::array<int, 2> across, int side) {
    if (weight == 1) {
        if (across[0] == 2 && across[1] == 2) {
            return DoubleOffset - HalfStroke;  // stops at the near line of a double
        }
        if (across[0] == 2 || across[1] == 2) {
            return -DoubleOffset - HalfStroke;  // reaches the far line of a double
        }
        return -HalfStroke;
    }
    const int besideWeight = across[side < 0 ? 0 : 1];
    if (besideWeight == 2) {
        return DoubleOffset - HalfStroke;  // inner corner
    }
    if (besideWeight == 1) {
        return -HalfStroke;
    }
    return -DoubleOffset - HalfStroke;  // outer corner
}

void drawBox(Fills& fills, int colour, int x0, int y0, BoxArms arms) {
    const int cx = x0 + CellWidth / 2;
    const int cy = y0 + CellHeight / 2;
    const std::array<int, 2> vertical{arms.up, arms.down};
    const std::array<int, 2> horizontal{arms.left, arms.right};
    constexpr int Thickness = 2 * HalfStroke;
    auto lines = [&](int weight, auto&& draw) {
        if (weight == 1) {
            draw(0, 0);
        } else if (weight == 2) {
            draw(-DoubleOffset, -1);
            draw(DoubleOffset, 1);
        }
    };
    lines(arms.right, [&](int offset, int side) {
        const int start = cx + armStart(arms.right, vertical, side);
        fills.rectangle(colour, 4, start, cy + offset - HalfStroke, x0 + CellWidth - start,
                        Thickness);
    });
    lines(arms.left, [&](int offset, int side) {
        const int end = cx - armStart(arms.left, vertical, side);
        fills.rectangle(colour, 4, x0, cy + offset - HalfStroke, end - x0, Thickness);
    });
    lines(arms.down, [&](int offset, int side) {
        const int start = cy + armStart(arms.down, horizontal, side);
        fills.rectangle(colour, 4, cx + offset - HalfStroke, start, Thickness,
                        y0 + CellHeight - start);
    });
    lines(arms.up, [&](int offset, int side) {
        const int end = cy - armStart(arms.up, horizontal, side);
        fills.rectangle(colour, 4, cx + offset - HalfStroke, y0, Thickness, end - y0);
    });
}

}  // namespace

std::string screenText(const TextScreen& screen, int firstRow, int lastRow) {
    std::string text;
    for (int row = firstRow; row <= lastRow; ++row) {
        const int last = lastShownColumn(screen, row, true);
        for (int column = 1; column <= last; ++column) {
            text += glyphUtf8(shownCharacter(screen.cell(row, column)));
        }
        text += '\n';
    }
    return text;
}

std::string screenHtml(const TextScreen& screen) {
    std::string html =
        "<pre style=\"display:inline-block;margin:0;padding:0.5em;line-height:1.2;"
        "font-family:monospace;color:" +
        std::string(Palette[Normal.foreground]) +
        ";background:" + std::string(Palette[Normal.background]) + "\">";
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        const int last = lastShownColumn(screen, row, false);
        bool inSpan = false;
        CellAttribute spanColours = Normal;
        for (int column = 1; column <= last; ++column) {
            const Cell& cell = screen.cell(row, column);
            const std::uint8_t shown = shownCharacter(cell);
            // A blank needs only its background: it joins the run it stands
            // in when the background is the same.  A Hidden blank on black
            // is plain text.
            CellAttribute colours = cell.attribute;
            if (shown == Blank) {
                if (inSpan && backgroundOf(colours) == backgroundOf(spanColours)) {
                    colours.foreground = spanColours.foreground;
                } else if (foregroundOf(colours) == backgroundOf(colours) &&
                           backgroundOf(colours) == Normal.background) {
                    colours.foreground = Normal.foreground;
                }
            }
            const bool plain = foregroundOf(colours) == Normal.foreground &&
                               backgroundOf(colours) == Normal.background;
            const bool sameRun = inSpan ? foregroundOf(colours) == foregroundOf(spanColours) &&
                                              backgroundOf(colours) == backgroundOf(spanColours)
                                        : plain;
            if (!sameRun) {
                if (inSpan) {
                    html += "</span>";
                }
                inSpan = !plain;
                if (inSpan) {
                    html += "<span style=\"color:";
                    html += Palette[static_cast<std::size_t>(foregroundOf(colours))];
                    html += ";background:";
                    html += Palette[static_cast<std::size_t>(backgroundOf(colours))];
                    html += "\">";
                }
            }
            spanColours = colours;
            appendEscaped(html, shown);
        }
        if (inSpan) {
            html += "</span>";
        }
        html += '\n';
    }
    html += "</pre>\n";
    return html;
}

std::string screenSvg(const TextScreen& screen) {
    constexpr int Width = TextScreen::Columns * CellWidth;
    constexpr int Height = TextScreen::Rows * CellHeight;
    Fills backgrounds;
    Fills shapes;
    std::string text;
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        const int y0 = (row - 1) * CellHeight;
        // Runs of cells on a background other than black, one rectangle each.
        for (int column = 1; column <= TextScreen::Columns;) {
            const int background = backgroundOf(screen.cell(row, column).attribute);
            int end = column + 1;
            while (end <= TextScreen::Columns &&
                   backgroundOf(screen.cell(row, end).attribute) == background) {
                ++end;
            }
            if (background != 0) {
                backgrounds.rectangle(background, 4, (column - 1) * CellWidth, y0,
                                      (end - column) * CellWidth, CellHeight);
            }
            column = end;
        }
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            const Cell& cell = screen.cell(row, column);
            const std::uint8_t shown = shownCharacter(cell);
            const int colour = foregroundOf(cell.attribute);
            const int x0 = (column - 1) * CellWidth;
            if (shown == Blank) {
                continue;
            }
            if (shown >= FirstBoxCode && shown < FirstBoxCode + BoxTable.size()) {
                drawBox(shapes, colour, x0, y0, BoxTable[shown - FirstBoxCode]);
            } else if (const BlockShape block = blockShape(shown); block.width > 0) {
                shapes.rectangle(colour, block.quarters, x0 + block.left, y0 + block.top,
                                 block.width, block.height);
            } else {
                text += "<text x=\"" + std::to_string(x0 + CellWidth / 2) + "\" y=\"" +
                        std::to_string(y0 + Baseline) + "\" fill=\"";
                text += Palette[static_cast<std::size_t>(colour)];
                text += "\">";
                appendEscaped(text, shown);
                text += "</text>\n";
            }
        }
    }
    const std::string width = std::to_string(Width);
    const std::string height = std::to_string(Height);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + ' ' + height + "\">\n";
    svg += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"";
    svg += Palette[0];
    svg += "\"/>\n";
    backgrounds.appendTo(svg);
    shapes.appendTo(svg);
    svg += "<g font-family=\"monospace\" font-size=\"" + std::to_string(FontSize) +
           "\" text-anchor=\"middle\">\n" + text + "</g>\n</svg>\n";
    return svg;
}

}  // namespace cascadix
