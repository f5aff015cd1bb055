// Lays PNG screenshots out on one contact sheet, each scaled down with its name under it, so the
// whole game can be looked at in one picture. Built and run by tools/screens.sh.
//
//   contact_sheet OUT.png FONT.ttf COLUMNS THUMB_WIDTH IN.png...
//   contact_sheet --crop IN.png X Y W H SCALE OUT.png     (a close look at one part of a shot)
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Prints the reason and returns 1, so that callers can return the result straight as the exit
// code.
int fail(const std::string& what) {
    std::fprintf(stderr, "contact_sheet: %s\n", what.c_str());
    return 1;
}

// Converts whatever the PNG holds to 32-bit ARGB, the layout shrinkInto relies on for its shifts.
// Returns null on failure; otherwise the caller frees the surface.
SDL_Surface* load(const char* file) {
    SDL_Surface* raw = IMG_Load(file);
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return s;
}

// Scales by averaging the source pixels under each target pixel, so thin lines and small text
// still show as they would on a small screen.
void shrinkInto(SDL_Surface* src, SDL_Surface* dst, SDL_Rect at) {
    const auto* sp = static_cast<const Uint32*>(src->pixels);
    auto* dp = static_cast<Uint32*>(dst->pixels);
    // SDL gives the pitch in bytes; the pixels are stepped through as 4-byte values.
    const int sPitch = src->pitch / 4, dPitch = dst->pitch / 4;
    for (int y = 0; y < at.h; ++y) {
        // The source rows under target row y: from 1280 rows down to 320, row 3 averages rows 12
        // to 15. When the source is smaller than the target the range could be empty, so at least
        // one row is taken, which keeps n above zero in the division below.
        int y0 = y * src->h / at.h, y1 = std::max(y0 + 1, (y + 1) * src->h / at.h);
        for (int x = 0; x < at.w; ++x) {
            int x0 = x * src->w / at.w, x1 = std::max(x0 + 1, (x + 1) * src->w / at.w);
            unsigned r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    Uint32 v = sp[sy * sPitch + sx];
                    r += (v >> 16) & 0xff;
                    g += (v >> 8) & 0xff;
                    b += v & 0xff;
                    ++n;
                }
            int tx = at.x + x, ty = at.y + y;
            // Pixels that fall outside the sheet are dropped.
            if (tx < 0 || ty < 0 || tx >= dst->w || ty >= dst->h) continue;
            // The result is always opaque; the alpha of the source is not read.
            dp[ty * dPitch + tx] = 0xff000000u | ((r / n) << 16) | ((g / n) << 8) | (b / n);
        }
    }
}

// The file name without folder and last extension: shots/menu.v2.png gives menu.v2. With no slash,
// npos + 1 wraps to 0 and the whole path is kept.
std::string stem(const std::string& path) {
    std::string s = path.substr(path.find_last_of('/') + 1);
    return s.substr(0, s.rfind('.'));
}

int crop(int argc, char** argv) {
    if (argc != 9) return fail("usage: contact_sheet --crop IN.png X Y W H SCALE OUT.png");
    SDL_Surface* in = load(argv[2]);
    if (!in) return fail(std::string("cannot read ") + argv[2] + ": " + IMG_GetError());
    SDL_Rect r{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])};
    // Only whole factors from 1 up. Text that is no number reads as 0 and so becomes 1. A part of
    // 100×50 at scale 4 makes a picture of 400×200.
    int k = std::max(1, std::atoi(argv[7]));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, r.w * k, r.h * k, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect dst{0, 0, r.w * k, r.h * k};
    SDL_BlitScaled(in, &r, out, &dst);
    int rc = IMG_SavePNG(out, argv[8]) == 0 ? 0 : fail(std::string("cannot write ") + argv[8]);
    SDL_FreeSurface(out);
    SDL_FreeSurface(in);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--crop") return crop(argc, argv);
    if (argc < 6) return fail("usage: contact_sheet OUT.png FONT.ttf COLUMNS THUMB_WIDTH IN.png...");
    const std::string out = argv[1], font = argv[2];
    // At least one column, since the layout divides by it.
    const int columns = std::max(1, std::atoi(argv[3])), thumbW = std::max(32, std::atoi(argv[4]));
    // Thumbnails keep the 720×1280 shape of the canvas: a width of 180 gives a height of 320.
    const int thumbH = thumbW * 1280 / 720, caption = 30, gap = 12;
    std::vector<std::string> inputs(argv + 5, argv + argc);
    // Rounds up, so a last row that is not full still gets its place: 7 pictures in 3 columns need
    // 3 rows.
    const int rows = int((inputs.size() + size_t(columns) - 1) / size_t(columns));

    if (TTF_Init() != 0) return fail(std::string("no font support: ") + TTF_GetError());
    // Without a usable font the sheet is still made, only without captions.
    TTF_Font* f = font.empty() ? nullptr : TTF_OpenFont(font.c_str(), 18);
    const int cellW = thumbW + gap, cellH = thumbH + caption + gap;
    // Each cell brings its own gap to the right and below; the one extra gap is the margin at the
    // left and top.
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, columns * cellW + gap, rows * cellH + gap, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sheet) return fail(SDL_GetError());
    SDL_FillRect(sheet, nullptr, 0xff202020u);

    int bad = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        // Fills row by row. With 3 columns and a width of 180, picture 4 lands in column 1 of row
        // 1, at x = 12 + 192 and y = 12 + 362.
        SDL_Rect at{gap + int(i % size_t(columns)) * cellW, gap + int(i / size_t(columns)) * cellH, thumbW, thumbH};
        if (SDL_Surface* shot = load(inputs[i].c_str())) {
            shrinkInto(shot, sheet, at);
            SDL_FreeSurface(shot);
        } else {
            // An unreadable picture leaves its cell empty but keeps its caption, and the rest of
            // the sheet is still drawn.
            std::fprintf(stderr, "contact_sheet: cannot read %s\n", inputs[i].c_str());
            ++bad;
        }
        if (f) {
            SDL_Surface* t = TTF_RenderUTF8_Blended(f, stem(inputs[i]).c_str(), SDL_Color{235, 225, 200, 255});
            if (t) {
                // A name wider than the thumbnail is cut off at its edge, not squeezed, so it
                // cannot run into the next cell.
                SDL_Rect tr{at.x, at.y + thumbH + 4, std::min(t->w, thumbW), t->h};
                SDL_Rect src{0, 0, tr.w, t->h};
                SDL_BlitSurface(t, &src, sheet, &tr);
                SDL_FreeSurface(t);
            }
        }
    }
    int rc = IMG_SavePNG(sheet, out.c_str()) == 0 ? 0 : fail("cannot write " + out + ": " + IMG_GetError());
    SDL_FreeSurface(sheet);
    if (f) TTF_CloseFont(f);
    TTF_Quit();
    // The exit code is 1 also when the sheet was written but some picture could not be read.
    return rc != 0 ? rc : (bad ? 1 : 0);
}
