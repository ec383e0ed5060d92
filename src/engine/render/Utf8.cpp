/*
 * Turns bytes into code points in one forward pass, taking at least one byte per step so bad input
 * still ends.
 */
#include "engine/render/Utf8.h"

namespace sn {

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // C0, C1 and F5 upwards start no valid sequence, so they count as stray bytes.
        int extra = c >= 0xF0 && c <= 0xF4 ? 3 : c >= 0xE0 ? (c < 0xF0 ? 2 : -1) : c >= 0xC2 ? 1 : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: E4 B8 AD gives 4, then 0x138, then 0x4E2D.
        char32_t cp = c & (0x3F >> extra);
        size_t j = 1;
        for (; j <= size_t(extra); ++j) {
            if (i + j >= n || (s[i + j] & 0xC0) != 0x80) break;
            cp = (cp << 6) | (s[i + j] & 0x3F);
        }
        if (j <= size_t(extra)) {  // cut short: the bytes read so far are one bad sequence
            out.push_back(0xFFFD);
            i += j;
            continue;
        }
        // Spelling a small value in too many bytes is malformed, even if its bits decode.
        const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        out.push_back(overlong || surrogate || cp > 0x10FFFF ? char32_t(0xFFFD) : cp);
        i += size_t(extra) + 1;
    }
    return out;
}

}  // namespace sn
