// The command line's answers as a Windows user reads them: a console window
// is written in UTF-16, so that every box glyph shows whatever its code page;
// a file or a pipe gets exactly the bytes the Linux program writes.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace cascadix {

// UTF-8 text as UTF-16; a malformed byte becomes U+FFFD.
std::wstring utf16(std::string_view utf8);

// Writes `text` to standard output or standard error, whole.
bool writeStandardStream(std::FILE* stream, std::string_view text);

}  // namespace cascadix
