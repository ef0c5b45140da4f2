// libFuzzer target for the key decoder: arbitrary bytes, cut into arbitrary
// chunks.  Every key is one character code or 0 and a scan code; the keys do
// not depend on how the bytes were cut while no time passes; and once the escape delay has passed
// nothing is held back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "key_decoder.h"

namespace {

using cascadix::KeyDecoder;

std::vector<std::string> decode(std::string_view bytes, std::size_t step) {
    KeyDecoder decoder;
    std::vector<std::string> keys;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        decoder.feed(bytes.substr(at, step));
        for (std::string& k : decoder.takeKeys()) keys.push_back(std::move(k));
    }
    decoder.elapse(KeyDecoder::EscapeDelay);
    for (std::string& k : decoder.takeKeys()) keys.push_back(std::move(k));
    if (decoder.pending()) std::abort();  // held past the escape delay
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the chunk size, the rest is what the terminal sent.
    const std::size_t step = 1 + data[0] % 7;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::vector<std::string> whole = decode(bytes, bytes.size() + 1);
    for (const std::string& key : whole) {
        const bool ordinary = key.size() == 1;
        const bool extended = key.size() == 2 && key[0] == '\0';
        if (!ordinary && !extended) std::abort();
    }
    if (whole.size() > bytes.size()) std::abort();  // never more keys than bytes
    // The cut does not matter.
    if (decode(bytes, step) != whole) std::abort();

    // With the escape delay passing after every chunk, every key still has
    // the right form.
    KeyDecoder decoder;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        decoder.feed(bytes.substr(at, step));
        decoder.elapse(KeyDecoder::EscapeDelay);
        if (decoder.pending()) std::abort();
        for (const std::string& key : decoder.takeKeys()) {
            if (key.size() != 1 && !(key.size() == 2 && key[0] == '\0')) std::abort();
        }
    }
    return 0;
}
