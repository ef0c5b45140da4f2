// An export's file, written whole or not at all: a temporary file beside it,
// synced, then renamed over it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cascadix {

// Puts `contents` in the file at `path`.  A file that is there already keeps
// its permissions; a new one gets those of any new file (0666 less the
// umask).  Only a regular file is replaced.  Nothing when it was written,
// otherwise the system's reason; the temporary file is gone either way.
std::optional<std::string> replaceFile(const std::string& path, std::string_view contents);

}  // namespace cascadix
