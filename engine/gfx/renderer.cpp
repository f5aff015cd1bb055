/*
 * Hands out layer ids from an atomic counter and estimates text size from UTF-8 lead bytes,
 * without a font.
 */
#include "engine/gfx/renderer.h"

#include <algorithm>
#include <atomic>

namespace eng {

LayerId::LayerId() {
    static std::atomic<uint64_t> next{1};
    id_ = next++;
}

Vec2 estimateText(std::string_view text, int size, float wrapWidth) {
    float line = 0, widest = 0;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        float w = c < 0x80 ? size * 0.55f : float(size);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        } else {
            // Breaks between characters, not words; line > 0 lets an overwide character stand
            // alone. At size 20 and wrap 30, "aaa" takes two lines: 22 wide, 50 high.
            if (wrapWidth > 0 && line + w > wrapWidth && line > 0) {
                widest = std::max(widest, line);
                line = 0;
                ++lines;
            }
            line += w;
        }
        i += len;
    }
    widest = std::max(widest, line);
    return {widest, float(lines) * size * 1.25f};
}

}  // namespace eng
