// An export's file on Windows, written whole or not at all: a temporary file
// beside it, flushed to the disk, then moved over it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cascadix {

// Puts `contents` in the file at `path`, a path as main()'s arguments give
// it: in the ANSI code page, since the manifest sets no other.  Nothing when
// it was written, otherwise the system's reason (UTF-8); the temporary file
// is gone either way.
std::optional<std::string> replaceFile(const std::string& path, std::string_view contents);

}  // namespace cascadix
