// Draws the page's icons from the game's own art: 幻灵剑主's portrait in its gold frame, as the hero
// bag shows it, at the sizes a phone's home screen asks for. Run by the build under Node.js:
//   node make_icons.js OUTPUT_DIR
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "game/art/icons.h"
#include "game/battle/hero_looks.h"

// The RGBA pixels as a PNG file, deflated by Node's zlib.
EM_JS(int, canglan_write_png, (const char* path, const uint8_t* rgba, int w, int h), {
    var fs = require('fs'), zlib = require('zlib');
    var crcTable = [];
    for (var n = 0; n < 256; ++n) {
        var c = n;
        for (var k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
    }
    var crc = function (buf) {
        var c = 0xFFFFFFFF;
        for (var i = 0; i < buf.length; ++i) c = crcTable[(c ^ buf[i]) & 255] ^ (c >>> 8);
        return (c ^ 0xFFFFFFFF) >>> 0;
    };
    var chunk = function (type, data) {
        var len = Buffer.alloc(4), body = Buffer.concat([Buffer.from(type, 'latin1'), data]), sum = Buffer.alloc(4);
        len.writeUInt32BE(data.length);
        sum.writeUInt32BE(crc(body));
        return Buffer.concat([len, body, sum]);
    };
    var raw = Buffer.alloc((w * 4 + 1) * h);
    for (var y = 0; y < h; ++y) {
        raw[y * (w * 4 + 1)] = 0;  // no filter
        Buffer.from(HEAPU8.buffer, rgba + y * w * 4, w * 4).copy(raw, y * (w * 4 + 1) + 1);
    }
    var head = Buffer.alloc(13);
    head.writeUInt32BE(w, 0);
    head.writeUInt32BE(h, 4);
    head[8] = 8;  // bits per channel
    head[9] = 6;  // RGBA
    var png = Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', head),
                             chunk('IDAT', zlib.deflateSync(raw, {level: 9})), chunk('IEND', Buffer.alloc(0))]);
    try {
        fs.writeFileSync(UTF8ToString(path), png);
        return 1;
    } catch (e) {
        console.error('make_icons: ' + e);
        return 0;
    }
});

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: node make_icons.js OUTPUT_DIR\n");
        return 2;
    }
    constexpr int kHero = 11;  // 幻灵剑主
    for (int size : {192, 512}) {
        game::art::IconRecipe r = game::art::heroIcon(game::heroRecipe(kHero), eng::Color::rgb(0x4a3412));
        r.frame = eng::Color::rgb(0xffd860);
        r.size = size;
        const eng::ImagePtr img = game::art::makeIcon(r);
        const std::string file = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        if (!img || !canglan_write_png(file.c_str(), reinterpret_cast<const uint8_t*>(img->pixels()), img->width(),
                                       img->height()))
            return 1;
    }
    return 0;
}
