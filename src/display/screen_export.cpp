// The screen as text, HTML and SVG.  All three start from what each cell
// shows: a cell in the same colour on the same colour shows as a blank.
#include "display/screen_export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "screen/cp437.h"
#include "screen/glyphs.h"

namespace cascadix {
namespace {

constexpr std::uint8_t Blank = ' ';

int foregroundOf(CellAttribute attribute) {
    return attribute.foreground & 15;
}

int backgroundOf(CellAttribute attribute) {
    return attribute.background & 7;
}

// The colours a palette paints a cell's foreground and background in.  The
// light palette turns the screen's black into white paper and its light
// grey ink into black; a light grey background stays, so that reverse video
// is black on light grey as on the screen.
constexpr int Black = 0;
constexpr int LightGrey = 7;
constexpr const char* WhitePaper = "#ffffff";

const char* inkColour(int colour, Palette palette) {
    return palette == Palette::Light && colour == LightGrey ? cssColour(Black) : cssColour(colour);
}

const char* paperColour(int colour, Palette palette) {
    return palette == Palette::Light && colour == Black ? WhitePaper : cssColour(colour);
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

// A cell in the picture's units, which are its pixels at the size it opens
// at: its lines fall on whole pixels there, as on the page's canvas.
constexpr int CellWidth = 10;
constexpr int CellHeight = 20;
constexpr int FontSize = 16;
constexpr int Baseline = 15;  // from the top of the cell

// One path for each colour and opacity: the rectangles it fills.
class Fills {
  public:
    void rectangle(int colour, int quarters, int x, int y, int width, int height) {
        std::string& d = paths_[static_cast<std::size_t>(colour * 4 + quarters - 1)];
        d += 'M' + std::to_string(x) + ' ' + std::to_string(y) + 'h' + std::to_string(width) + 'v' +
             std::to_string(height) + 'h' + std::to_string(-width) + 'z';
    }

    void appendTo(std::string& svg, const char* (*colourOf)(int, Palette), Palette palette) const {
        for (std::size_t i = 0; i < paths_.size(); ++i) {
            if (paths_[i].empty()) {
                continue;
            }
            svg += "<path fill=\"";
            svg += colourOf(static_cast<int>(i / 4), palette);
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

std::string screenHtml(const TextScreen& screen, Palette palette) {
    std::string html =
        "<pre style=\"display:inline-block;margin:0;padding:0.5em;line-height:1.2;"
        "font-family:monospace;color:" +
        std::string(inkColour(Normal.foreground, palette)) +
        ";background:" + std::string(paperColour(Normal.background, palette)) + "\">";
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
                    html += inkColour(foregroundOf(colours), palette);
                    html += ";background:";
                    html += paperColour(backgroundOf(colours), palette);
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

std::string screenSvg(const TextScreen& screen, Palette palette) {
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
            if (isLineOrBlockGlyph(shown)) {
                const GlyphShape shape = glyphShape(shown, CellWidth, CellHeight);
                for (int i = 0; i < shape.count; ++i) {
                    const CellRect& r = shape.rects[static_cast<std::size_t>(i)];
                    shapes.rectangle(colour, r.quarters, x0 + r.x, y0 + r.y, r.width, r.height);
                }
            } else {
                text += "<text x=\"" + std::to_string(x0 + CellWidth / 2) + "\" y=\"" +
                        std::to_string(y0 + Baseline) + "\" fill=\"";
                text += inkColour(colour, palette);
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
    svg += paperColour(Black, palette);
    svg += "\"/>\n";
    backgrounds.appendTo(svg, paperColour, palette);
    shapes.appendTo(svg, inkColour, palette);
    svg += "<g font-family=\"monospace\" font-size=\"" + std::to_string(FontSize) +
           "\" text-anchor=\"middle\">\n" + text + "</g>\n</svg>\n";
    return svg;
}

}  // namespace cascadix
