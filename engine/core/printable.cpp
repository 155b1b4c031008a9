/*
 * Turns outside text into one printable console line by walking it byte by byte. Control bytes and
 * the backslash become escapes, plain ASCII passes through, and higher bytes are copied as whole
 * characters when utf8Length accepts them or escaped singly when it does not. The limit counts
 * bytes of input, so the escaped output can be longer than it.
 */
#include "engine/core/printable.h"

#include <cstdint>

namespace engine {
namespace {

// The length of the valid UTF-8 sequence starting at text[i], or 0 when the byte there does not
// start one (overlong forms, surrogates and values past U+10FFFF included).
size_t utf8Length(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t lead = byte(i);
    size_t length = 0;
    uint32_t low = 0;
    uint32_t code = 0;
    // Leads 0xc0 and 0xc1 could start only overlong forms, and those from 0xf5 up only values past
    // U+10FFFF, so these ranges leave them out.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        low = 0x80;
        code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = 0x800;
        code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = 0x10000;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3f);
    }
    // Catches what the lead byte alone cannot: e0 80 80 decodes to 0, below the 0x800 that three
    // bytes must reach.
    if (code < low || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

void escapeByte(std::string& out, uint8_t b) {
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[b >> 4];
    out += digits[b & 0xf];
}

} // namespace

std::string printable(std::string_view text, size_t limit) {
    std::string out;
    size_t i = 0;
    while (i < text.size() && i < limit) {
        uint8_t b = static_cast<uint8_t>(text[i]);
        if (b == '\t') out += "\\t";
        else if (b == '\n') out += "\\n";
        else if (b == '\r') out += "\\r";
        else if (b == '\\') out += "\\\\";
        else if (b < 0x20 || b == 0x7f) escapeByte(out, b);
        else if (b < 0x80) out += static_cast<char>(b);
        else if (size_t n = utf8Length(text, i); n > 0 && i + n <= limit) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        } else if (n > 0) {
            // With limit 4, "abc" and a two-byte character stop here at i = 3, since 3 + 2 > 4.
            break; // a character that would run past the cut
        } else {
            escapeByte(out, b);
        }
        ++i;
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes in all)";
    return out;
}

} // namespace engine
