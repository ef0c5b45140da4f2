// A TextScreen written out as readable text (characters, an attribute map and
// the cursor), and comparison with golden files of that form.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "screen/text_screen.h"

namespace cascadix::screen_dump {

// The attribute map's symbols: '.' Normal, 'R' Reverse, 'H' Hidden, '?' any other.
char attributeSymbol(CellAttribute attribute);

// The 80 cells of one row: the characters as their UTF-8 look-alikes (whatever
// the attribute, so Hidden cells show what they keep), or the attribute symbols.
std::string characterRow(const TextScreen& screen, int row);
std::string attributeRow(const TextScreen& screen, int row);

// The whole screen in the golden-file form: a heading, the cursor, then the
// characters and the attribute map, each as 25 numbered rows between "|"
// marks under a column ruler.
std::string dumpScreen(const TextScreen& screen);

// Columns `first` to `last` of one row, both counted from 1.
struct CellRange {
    int row;
    int first;
    int last;
};

// A dump with the given cells as blanks in Normal: the part of a golden
// screen that drawings made before those cells are written must match.
std::string withBlankCells(std::string_view dump, std::span<const CellRange> cells);

// The screen a dump describes: every cell's character and attribute, and the
// cursor (a hidden cursor at row 1, column 1); nothing when the text is not a
// whole dump or has an attribute symbol it does not know.
std::optional<TextScreen> parseScreen(std::string_view dump);

// The screen of one golden file of testing/golden/, by its file name; nothing
// when it cannot be read.
std::optional<TextScreen> readGoldenScreen(std::string_view name);

// The file's contents, or nothing when it cannot be read.
std::optional<std::string> readTextFile(const std::filesystem::path& path);

// The lines in which two texts differ, each as expected and actual; empty when
// the texts are equal.
std::string describeDifferences(std::string_view expected, std::string_view actual);

// Compares dumpScreen(screen) with the golden file and returns what differs,
// empty when they match.  When the environment variable CASCADIX_UPDATE_GOLDEN
// is set to a non-empty value the file is rewritten from the screen instead
// (and the result is empty): review the change with git diff before committing.
std::string compareWithGolden(const TextScreen& screen, const std::filesystem::path& golden);

}  // namespace cascadix::screen_dump
