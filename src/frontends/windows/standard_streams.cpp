// Standard output and standard error on Windows: WriteConsoleW to a console,
// binary bytes (no CR added before LF) to anything else.
#include "frontends/windows/standard_streams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "frontends/common/program_entry.h"
#include "screen/utf8.h"

namespace cascadix {

std::wstring utf16(std::string_view utf8) {
    std::wstring out;
    // UTF-16 never needs more units than UTF-8 has bytes (four bytes make at most two units), so
    // this one reservation is enough.
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Char c = decodeUtf8(utf8);
        const char32_t cp = c.status == Utf8Status::Complete ? c.codePoint : U'\uFFFD';
        if (cp > 0xFFFF) {
            // A surrogate pair: U+1F600 less 0x10000 is 0xF600, whose top ten bits (0x3D) give
            // 0xD83D and low ten (0x200) give 0xDE00.
            out += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(cp);
        }
        // A length of 0 drops the rest, as the loop would otherwise never end.
        utf8.remove_prefix(c.length == 0 ? utf8.size() : c.length);
    }
    return out;
}

bool writeStandardStream(std::FILE* stream, std::string_view text) {
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode fails on a file or a pipe, which sends those to the byte path; the mode
    // itself is not used.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
        _setmode(_fileno(stream), _O_BINARY);
        return writeStream(stream, text);
    }
    // WriteConsoleW bypasses the stream's buffer, so text still held there must go out first to
    // keep its order.
    std::fflush(stream);
    const std::wstring wide = utf16(text);
    std::wstring_view rest = wide;
    while (!rest.empty()) {
        DWORD written = 0;
        if (!WriteConsoleW(handle, rest.data(), static_cast<DWORD>(rest.size()), &written,
                           nullptr) ||
            written == 0) {
            // A call that succeeds but writes nothing counts as failure, or the loop would spin.
            return false;
        }
        rest.remove_prefix(written);
    }
    return true;
}

}  // namespace cascadix
