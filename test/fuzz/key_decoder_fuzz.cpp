// libFuzzer target for the key decoder: arbitrary bytes, cut into arbitrary
// chunks.  No key is the code 0 without a scan code (NUL is Ctrl+@); the keys
// do not depend on how the bytes were cut while no time passes; and once the
// escape delay has passed nothing is held back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "terminal/key_decoder.h"

namespace {

using cascadix::KeyDecoder;
using cascadix::PcKey;

bool wellFormed(PcKey key) {
    return key != PcKey::extended(0);
}

std::vector<PcKey> decode(std::string_view bytes, std::size_t step) {
    KeyDecoder decoder;
    std::vector<PcKey> keys;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        decoder.feed(bytes.substr(at, step));
        for (PcKey k : decoder.takeKeys()) keys.push_back(k);
    }
    decoder.elapse(KeyDecoder::EscapeDelay);
    for (PcKey k : decoder.takeKeys()) keys.push_back(k);
    if (decoder.pending()) std::abort();  // held past the escape delay
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the chunk size, the rest is what the terminal sent.
    const std::size_t step = 1 + data[0] % 7;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::vector<PcKey> whole = decode(bytes, bytes.size() + 1);
    for (PcKey key : whole) {
        if (!wellFormed(key)) std::abort();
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
        for (PcKey key : decoder.takeKeys()) {
            if (!wellFormed(key)) std::abort();
        }
    }
    return 0;
}
