// Checks a screenshot of an 80x25 terminal window, cell by cell, for the
// real-terminal test: against a golden screen (blank cells must be nothing but
// the background, reverse-video cells mostly light, normal ones mostly dark),
// or, after the program has left, for a blank screen whose cursor looks the
// same in every shot.
//
//   screenshot_check screen GOLDEN IMAGE.ppm [black]
//   screenshot_check handed-back IMAGE.ppm...
//   screenshot_check residue FRESH.ppm IMAGE.ppm
//
// "residue" compares a screen reached step by step with the same screen
// painted whole, just after: any pixel inked where the whole painting leaves
// a cell's background is a trace that the steps left behind.  (The other way
// round is no fault: a glyph's edge that a run drew on a neighbour is there
// only where the cells were drawn together.)
//
// With "black", the screen's blank cells must be black whatever the window's
// own background (the border, which is then not checked).
//
// The images are binary PPM (P6), the window's inside only; the cell size is
// the window's size over 80x25, the border what is left over, shared evenly.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int Rows = 25;
constexpr int Columns = 80;

struct Pixel {
    std::uint8_t r, g, b;
    bool operator==(const Pixel&) const = default;
    bool light() const { return r + g + b > 3 * 128; }
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
    Pixel at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

std::optional<Image> readPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Image image;
    if (!(in >> magic >> image.width >> image.height >> maxValue) || magic != "P6" ||
        maxValue != 255 || image.width <= 0 || image.height <= 0) {
        return std::nullopt;
    }
    in.get();  // the one white-space byte before the samples
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    std::vector<char> bytes(count * 3);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    image.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        image.pixels[i] = {static_cast<std::uint8_t>(bytes[3 * i]),
                           static_cast<std::uint8_t>(bytes[3 * i + 1]),
                           static_cast<std::uint8_t>(bytes[3 * i + 2])};
    }
    return image;
}

// Where the cells are in the image.
struct Grid {
    int cellWidth, cellHeight, left, top;
};

std::optional<Grid> gridOf(const Image& image) {
    const Grid grid{image.width / Columns, image.height / Rows, 0, 0};
    const int spareX = image.width - grid.cellWidth * Columns;
    const int spareY = image.height - grid.cellHeight * Rows;
    // A border wider than a cell means the window is not 80x25.
    if (grid.cellWidth < 4 || grid.cellHeight < 8 || spareX >= grid.cellWidth ||
        spareY >= grid.cellHeight) {
        return std::nullopt;
    }
    return Grid{grid.cellWidth, grid.cellHeight, spareX / 2, spareY / 2};
}

// One cell's pixels: how many differ from the background, how many are light.
struct CellPixels {
    int total = 0;
    int notBackground = 0;
    int light = 0;
    std::vector<Pixel> all;
};

// The edges of a cell beside a glyph that may reach into it: a font's glyph
// may be drawn a pixel or two beyond its own cell.
struct Overhang {
    bool left = false, right = false, above = false, below = false;
};
constexpr int OverhangPixels = 2;

CellPixels cellPixels(const Image& image, const Grid& grid, int row, int column, Pixel background,
                      Overhang overhang = {}) {
    CellPixels cell;
    const int x0 = grid.left + (column - 1) * grid.cellWidth;
    const int y0 = grid.top + (row - 1) * grid.cellHeight;
    for (int y = y0; y < y0 + grid.cellHeight; ++y) {
        for (int x = x0; x < x0 + grid.cellWidth; ++x) {
            if ((overhang.left && x < x0 + OverhangPixels) ||
                (overhang.right && x >= x0 + grid.cellWidth - OverhangPixels) ||
                (overhang.above && y < y0 + OverhangPixels) ||
                (overhang.below && y >= y0 + grid.cellHeight - OverhangPixels)) {
                continue;
            }
            const Pixel p = image.at(x, y);
            ++cell.total;
            cell.notBackground += p == background ? 0 : 1;
            cell.light += p.light() ? 1 : 0;
            cell.all.push_back(p);
        }
    }
    return cell;
}

// Pixels outside the cells that are not the background.
int borderStains(const Image& image, const Grid& grid, Pixel background) {
    int stains = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool inside = x >= grid.left && x < grid.left + Columns * grid.cellWidth &&
                                y >= grid.top && y < grid.top + Rows * grid.cellHeight;
            stains += !inside && !(image.at(x, y) == background) ? 1 : 0;
        }
    }
    return stains;
}

// The golden screen: a character and an attribute symbol per cell, and the
// cursor's cell when it is shown.
struct Golden {
    std::vector<std::u32string> characters;
    std::vector<std::string> attributes;
    int cursorRow = 0;
    int cursorColumn = 0;
};

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? b : b & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < s.size(); ++k) {
            cp =
                (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// The text between the "|" marks of the 25 numbered rows after `heading`.
std::vector<std::string> section(const std::vector<std::string>& lines,
                                 const std::string& heading) {
    std::vector<std::string> rows;
    std::size_t i = 0;
    while (i < lines.size() && lines[i].rfind(heading, 0) != 0) {
        ++i;
    }
    for (i += 3; i < lines.size() && rows.size() < Rows; ++i) {  // past the two rulers
        const std::size_t first = lines[i].find('|');
        const std::size_t last = lines[i].rfind('|');
        if (first == std::string::npos || last <= first) {
            break;
        }
        rows.push_back(lines[i].substr(first + 1, last - first - 1));
    }
    return rows;
}

std::optional<Golden> readGolden(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    Golden golden;
    for (const std::string& row : section(lines, "characters:")) {
        golden.characters.push_back(decodeUtf8(row));
    }
    golden.attributes = section(lines, "attributes:");
    if (golden.characters.size() != Rows || golden.attributes.size() != Rows) {
        return std::nullopt;
    }
    for (int r = 0; r < Rows; ++r) {
        if (golden.characters[static_cast<std::size_t>(r)].size() != Columns ||
            golden.attributes[static_cast<std::size_t>(r)].size() != Columns) {
            return std::nullopt;
        }
    }
    for (const std::string& line : lines) {
        if (std::sscanf(line.c_str(), "cursor: visible at row %d, column %d", &golden.cursorRow,
                        &golden.cursorColumn) == 2) {
            break;
        }
    }
    return golden;
}

// Collects what is wrong and shows the first few.
class Findings {
  public:
    void add(const std::string& finding) {
        if (count_++ < 12) {
            std::cerr << "  " << finding << "\n";
        }
    }
    int count() const { return count_; }

  private:
    int count_ = 0;
};

std::string where(int row, int column) {
    return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

int checkScreen(const std::string& goldenPath, const std::string& imagePath, bool blackCells) {
    const auto golden = readGolden(goldenPath);
    const auto image = readPpm(imagePath);
    if (!golden || !image) {
        std::cerr << "cannot read " << (golden ? imagePath : goldenPath) << "\n";
        return 2;
    }
    const auto grid = gridOf(*image);
    if (!grid) {
        std::cerr << imagePath << ": " << image->width << "x" << image->height
                  << " pixels is no window of 80x25 cells\n";
        return 2;
    }
    const Pixel background = blackCells ? Pixel{0, 0, 0} : image->at(0, 0);  // or the border
    auto attributeAt = [&](int r, int c) {
        return golden->attributes[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
    };
    auto characterAt = [&](int r, int c) {
        return golden->characters[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
    };
    // Blank: nothing drawn, in the background colour.
    auto blank = [&](int r, int c) {
        if (r < 1 || r > Rows || c < 1 || c > Columns) {
            return true;
        }
        return attributeAt(r, c) == 'H' || (attributeAt(r, c) == '.' && characterAt(r, c) == U' ');
    };
    Findings findings;
    int reverse = 0;
    for (int r = 1; r <= Rows; ++r) {
        for (int c = 1; c <= Columns; ++c) {
            if (r == golden->cursorRow && c == golden->cursorColumn) {
                continue;  // a blinking cursor may or may not be in the shot
            }
            const char attribute = attributeAt(r, c);
            const char32_t character = characterAt(r, c);
            // Only what is drawn now may reach into a blank cell; a blank
            // between blanks is the background to its last pixel.
            const Overhang overhang{!blank(r, c - 1), !blank(r, c + 1), !blank(r - 1, c),
                                    !blank(r + 1, c)};
            const CellPixels cell = cellPixels(*image, *grid, r, c, background, overhang);
            // Block glyphs are light in normal video too.
            const bool block = character == U'█' || character == U'▄';
            if (blank(r, c)) {
                if (cell.notBackground != 0) {
                    findings.add(where(r, c) +
                                 " should be blank: " + std::to_string(cell.notBackground) +
                                 " pixels are not the background");
                }
            } else if (attribute == 'R') {
                ++reverse;
                if (2 * cell.light < cell.total) {
                    findings.add(where(r, c) + " should be in reverse video");
                }
            } else if (!block && 2 * cell.light >= cell.total) {
                findings.add(where(r, c) + " should not be in reverse video");
            }
        }
    }
    if (const int stains = blackCells ? 0 : borderStains(*image, *grid, background); stains != 0) {
        findings.add(std::to_string(stains) + " pixels of the border are not the background");
    }
    std::cout << imagePath << ": " << findings.count() << " cells wrong (" << reverse
              << " in reverse video expected)\n";
    return findings.count() == 0 ? 0 : 1;
}

// Every shot blank but the cursor at (1, 1), and the cursor the same in all of
// them: the same shape, and steady (no shot catches it off).
int checkHandedBack(const std::vector<std::string>& imagePaths) {
    Findings findings;
    std::optional<std::vector<Pixel>> cursor;
    for (const std::string& path : imagePaths) {
        const auto image = readPpm(path);
        const auto grid = image ? gridOf(*image) : std::nullopt;
        if (!grid) {
            std::cerr << "cannot read " << path << " as a window of 80x25 cells\n";
            return 2;
        }
        const Pixel background = image->at(image->width - 1, image->height - 1);
        for (int r = 1; r <= Rows; ++r) {
            for (int c = 1; c <= Columns; ++c) {
                const CellPixels cell = cellPixels(*image, *grid, r, c, background);
                if (r == 1 && c == 1) {
                    if (cell.notBackground == 0) {
                        findings.add(path + ": no cursor at row 1, column 1");
                    } else if (!cursor) {
                        cursor = cell.all;
                    } else if (*cursor != cell.all) {
                        findings.add(path + ": the cursor looks different");
                    }
                } else if (cell.notBackground != 0) {
                    findings.add(path + ": " + where(r, c) + " is not blank");
                }
            }
        }
        if (const int stains = borderStains(*image, *grid, background); stains != 0) {
            findings.add(path + ": the border is not the background");
        }
    }
    std::cout << imagePaths.size() << " shots: " << findings.count() << " faults\n";
    return findings.count() == 0 ? 0 : 1;
}

// The colour most of a cell's pixels have.
Pixel cellBackground(const Image& image, const Grid& grid, int row, int column) {
    std::vector<Pixel> pixels = cellPixels(image, grid, row, column, {}).all;
    std::sort(pixels.begin(), pixels.end(),
              [](Pixel a, Pixel b) { return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b); });
    Pixel most = pixels.front();
    std::size_t mostCount = 0;
    for (std::size_t i = 0; i < pixels.size();) {
        std::size_t j = i;
        while (j < pixels.size() && pixels[j] == pixels[i]) {
            ++j;
        }
        if (j - i > mostCount) {
            most = pixels[i];
            mostCount = j - i;
        }
        i = j;
    }
    return most;
}

int checkResidue(const std::string& freshPath, const std::string& imagePath) {
    const auto fresh = readPpm(freshPath);
    const auto image = readPpm(imagePath);
    const auto grid = fresh ? gridOf(*fresh) : std::nullopt;
    if (!grid || !image || image->width != fresh->width || image->height != fresh->height) {
        std::cerr << "cannot read " << freshPath << " and " << imagePath
                  << " as two windows of 80x25 cells\n";
        return 2;
    }
    Findings findings;
    for (int r = 1; r <= Rows; ++r) {
        for (int c = 1; c <= Columns; ++c) {
            const Pixel background = cellBackground(*fresh, *grid, r, c);
            const CellPixels wanted = cellPixels(*fresh, *grid, r, c, background);
            const CellPixels seen = cellPixels(*image, *grid, r, c, background);
            int traces = 0;
            for (std::size_t i = 0; i < wanted.all.size(); ++i) {
                traces += wanted.all[i] == background && !(seen.all[i] == background) ? 1 : 0;
            }
            if (traces != 0) {
                findings.add(where(r, c) + ": " + std::to_string(traces) +
                             " pixels inked that the whole painting leaves blank");
            }
        }
    }
    std::cout << imagePath << ": " << findings.count() << " cells with traces\n";
    return findings.count() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if ((args.size() == 3 || (args.size() == 4 && args[3] == "black")) && args[0] == "screen") {
        return checkScreen(args[1], args[2], args.size() == 4);
    }
    if (args.size() == 3 && args[0] == "residue") {
        return checkResidue(args[1], args[2]);
    }
    if (args.size() >= 2 && args[0] == "handed-back") {
        return checkHandedBack({args.begin() + 1, args.end()});
    }
    std::cerr << "usage: screenshot_check screen GOLDEN IMAGE.ppm [black] | handed-back "
                 "IMAGE.ppm... | residue FRESH.ppm IMAGE.ppm\n";
    return 2;
}
