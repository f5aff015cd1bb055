/*
 * Splits text into paragraphs at newlines, then cuts each into lines by asking fit how much of the
 * remainder fits and moving the cut to a better place. fit counts code points while the strings
 * are UTF-8 bytes, so decodeUtf8 and bytesOfCodepoints convert between them. Each pass takes at
 * least one byte off the remainder, which ends the loop.
 */
#include "platform/line_break.h"

#include <algorithm>
#include <cstdint>

namespace plat {

namespace {

// i must be inside s; it is moved past the character, or to the end of s if that is cut short.
// Bytes E4 B8 AD give 0x4E2D. Malformed bytes are not rejected.
uint32_t decodeUtf8(std::string_view s, size_t& i) {
    unsigned char c = s[i];
    size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
    i = std::min(s.size(), i + len);
    return cp;
}

size_t bytesOfCodepoints(std::string_view s, int count) {
    size_t i = 0;
    for (int n = 0; n < count && i < s.size(); ++n) decodeUtf8(s, i);
    return i;
}

// Beside one of these a line may break without looking for a space.
bool isWide(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

// Characters that must not begin a line (closing punctuation), Chinese and Latin.
bool noLineStart(uint32_t c) {
    static constexpr uint32_t set[] = {0xFF0C, 0x3002, 0x3001, 0xFF1B, 0xFF1A, 0xFF1F, 0xFF01, 0xFF09, 0x300D, 0x300F,
                                       0x3011, 0x300B, 0x3009, 0x201D, 0x2019, 0x2026, 0x00B7, 0xFF05, ',',    '.',
                                       ';',    ':',    '?',    '!',    ')',    ']',    '}',    '%'};
    return std::find(std::begin(set), std::end(set), c) != std::end(set);
}

}  // namespace

std::vector<std::string> breakLines(std::string_view text, int wrap, const std::function<int(std::string_view)>& fit) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        // A blank paragraph is a line of its own, so empty text gives one empty line.
        if (wrap <= 0 || para.empty()) {
            lines.emplace_back(para);
        } else {
            std::string rest(para);
            while (!rest.empty()) {
                size_t cut = bytesOfCodepoints(rest, fit(rest));
                if (cut >= rest.size()) {
                    lines.push_back(rest);
                    break;
                }
                if (cut == 0) cut = bytesOfCodepoints(rest, 1);  // one character wider than the line
                size_t next = cut;
                // Closing punctuation hangs at the end of the line rather than starting the next.
                for (int k = 0; k < 2 && next < rest.size(); ++k) {
                    // Up to two marks are pulled back, so a line can pass the width by two
                    // characters.
                    size_t j = next;
                    if (!noLineStart(decodeUtf8(rest, j))) break;
                    next = cut = j;
                }
                // Latin words break at a space when there is one on the line.
                if (next < rest.size()) {
                    size_t j = next;
                    uint32_t after = decodeUtf8(rest, j);
                    // next is at least 1 here; step back from the last byte before the cut to the
                    // first byte of its character.
                    size_t pj = next - 1;
                    while (pj > 0 && (uint8_t(rest[pj]) & 0xC0) == 0x80) --pj;
                    uint32_t before = decodeUtf8(rest, pj);
                    bool midWord = after != ' ' && before != ' ' && !isWide(after) && !isWide(before);
                    if (midWord) {
                        // "hello world" with 8 fitting is cut inside the second word; the space at
                        // 5 makes the lines "hello" and "world". A word with no space before it is
                        // cut where the width ends.
                        size_t sp = rest.rfind(' ', cut - 1);
                        if (sp != std::string::npos && sp > 0) cut = next = sp;
                    }
                }
                std::string line = rest.substr(0, cut);
                while (!line.empty() && line.back() == ' ') line.pop_back();
                lines.push_back(std::move(line));
                while (next < rest.size() && rest[next] == ' ') ++next;
                rest.erase(0, next);
            }
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace plat
