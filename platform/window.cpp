#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/ui/controls.h"
#include "platform/input.h"
#include "platform/layer_cache.h"
#include "platform/partial_redraw.h"
#include "platform/sdl_renderer.h"
#include "platform/surface_renderer.h"
#include "platform/text.h"

namespace plat {

// --- Pure maths ---

Letterbox letterbox(eng::Vec2 win, eng::Vec2 canvas) {
    if (win.x <= 0 || win.y <= 0 || canvas.x <= 0 || canvas.y <= 0) return {0, 0, 1};
    float s = std::min(win.x / canvas.x, win.y / canvas.y);
    return {(win.x - canvas.x * s) / 2, (win.y - canvas.y * s) / 2, s};
}

eng::Vec2 mapToCanvas(eng::Vec2 p, eng::Vec2 win, eng::Vec2 canvas) {
    Letterbox b = letterbox(win, canvas);
    return {(p.x - b.x) / b.scale, (p.y - b.y) / b.scale};
}

eng::Vec2 mapToWindow(eng::Vec2 p, eng::Vec2 win, eng::Vec2 canvas) {
    Letterbox b = letterbox(win, canvas);
    return {p.x * b.scale + b.x, p.y * b.scale + b.y};
}

// --- Input ---

void InputRouter::down(eng::SceneTree& tree, eng::Vec2 p) {
    last_ = p;
    tree.pointerDown(p);
}

void InputRouter::move(eng::SceneTree& tree, eng::Vec2 p) {
    last_ = p;
    tree.pointerMove(p);
}

void InputRouter::up(eng::SceneTree& tree, eng::Vec2 p) {
    last_ = p;
    tree.pointerUp(p);
}

void InputRouter::handle(eng::SceneTree& tree, const SDL_Event& e, eng::Vec2 win) {
    auto mouseAt = [&](int x, int y) { return mapToCanvas({float(x), float(y)}, win); };
    auto fingerAt = [&](float x, float y) { return mapToCanvas({x * win.x, y * win.y}, win); };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (fingerDown_ || mouseDown_) break;
            mouseDown_ = true;
            down(tree, mouseAt(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            up(tree, mouseAt(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
            move(tree, mouseAt(e.motion.x, e.motion.y));  // hover too, not only drags
            break;
        case SDL_FINGERDOWN:
            if (fingerDown_ || mouseDown_) break;
            fingerDown_ = true;
            touch_ = e.tfinger.touchId;
            finger_ = e.tfinger.fingerId;
            down(tree, fingerAt(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (!fingerDown_ || e.tfinger.touchId != touch_ || e.tfinger.fingerId != finger_) break;
            move(tree, fingerAt(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (!fingerDown_ || e.tfinger.touchId != touch_ || e.tfinger.fingerId != finger_) break;
            fingerDown_ = false;
            up(tree, fingerAt(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_TEXTINPUT:
            tree.textInput(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_BACKSPACE)
                tree.backspace();
            else if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK ||
                                       e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
                tree.backAction();
            break;
        case SDL_WINDOWEVENT:
            // A press that loses its window ends without counting as a tap.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pointerActive()) {
                mouseDown_ = fingerDown_ = false;
                tree.cancelPress();
                tree.pointerUp(last_);
            }
            // A player who looks away may not come back: what they have is written now.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) tree.persistNow();
            // A window out of sight is silent, as a hidden page is.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                tree.audio().setPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                tree.audio().setPaused(false);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // A phone kills a game in the background without warning.
            tree.persistNow();
            tree.audio().setPaused(true);  // and nobody hears a game they have put away
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            tree.audio().setPaused(false);
            break;
        case SDL_APP_TERMINATING:
            tree.persistNow();
            tree.quit();
            break;
        case SDL_QUIT:
            tree.quit();  // the frame that quits saves everything
            break;
        default:
            break;
    }
}

// --- Display ---

bool displayAvailable() {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced && (!std::strcmp(forced, "dummy") || !std::strcmp(forced, "offscreen"))) return false;
#if defined(__linux__) && !defined(__ANDROID__)
    const char* x11 = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    bool hasX = x11 && *x11, hasWl = wl && *wl;
    if (!hasX && !hasWl) return false;
    // Only the kind of display named is tried: with a stale DISPLAY and no X server, SDL would go on
    // to Wayland, whose library complains on stderr about XDG_RUNTIME_DIR before our own line.
    if (!forced && hasX != hasWl) SDL_SetHint(SDL_HINT_VIDEODRIVER, hasX ? "x11" : "wayland");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* name = SDL_GetCurrentVideoDriver();
    bool ok =
        name && std::strcmp(name, "dummy") != 0 && std::strcmp(name, "offscreen") != 0 && SDL_GetNumVideoDisplays() > 0;
#if defined(__linux__) && !defined(__ANDROID__)
    if (ok && !std::strcmp(name, "x11")) ok = hasX;
    if (ok && !std::strcmp(name, "wayland")) ok = hasWl;
#endif
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

// --- The window ---

namespace {

struct WindowParts {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* canvas = nullptr;  // GPU: the 720×1280 picture, scaled into the window
    SDL_Surface* pixels = nullptr;  // software: drawn here by SurfaceRenderer at the window's size
    bool vsync = false;
    bool software = false;
    int canvasW = 0, canvasH = 0;  // software: the size the canvas is drawn at (0: not made yet)

    ~WindowParts() {
        if (canvas) SDL_DestroyTexture(canvas);
        if (pixels) SDL_FreeSurface(pixels);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

SDL_Texture* makeCanvas(SDL_Renderer* r, bool software) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888,
                                       software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET, 720, 1280);
    if (t) {
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    }
    return t;
}

}  // namespace

bool softwareRasterizer(std::string_view name) {
    std::string low(name);
    for (char& c : low) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : {"llvmpipe", "softpipe", "software", "swrast", "swiftshader"})
        if (low.find(word) != std::string::npos) return true;
    return false;
}

namespace {

// What draws an OpenGL renderer's pixels (GL_RENDERER), or "" when the renderer is not OpenGL.
std::string glRendererName(const SDL_RendererInfo& info) {
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get || !SDL_GL_GetCurrentContext()) return "";
    const unsigned char* s = get(0x1F01);  // GL_RENDERER
    return s ? std::string(reinterpret_cast<const char*>(s)) : "";
}

bool makeRenderer(WindowParts& w, bool accelerated, bool ownOnSoftwareGl, bool verbose) {
    // A GPU renderer with vsync, then without: the tree is drawn into a target texture. Failing
    // those, or when the "GPU" is a rasteriser on the processor (Mesa's llvmpipe on a virtual
    // display), our own drawer paints into a surface at the window's size, and the one streamed
    // texture is uploaded and put on the window 1:1: drawing through a software GL costs it far
    // more than our pixel loops do. At 720×1280 the window shows exactly what a screenshot shows;
    // at another size, the same layout drawn at that size.
    const Uint32 tries[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE,
                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE, SDL_RENDERER_SOFTWARE};
    for (Uint32 flags : tries) {
        bool software = (flags & SDL_RENDERER_SOFTWARE) != 0;
        if (!accelerated && !software) continue;
        SDL_Renderer* r = SDL_CreateRenderer(w.window, -1, flags);
        if (!r) continue;
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(r, &info);
        const std::string gl = glRendererName(info);
        const bool softGl = ownOnSoftwareGl && softwareRasterizer(gl);
        if (softGl) {
            // Scaling and presenting through the rasteriser costs it several milliseconds of every
            // core; SDL's own software renderer puts the picture on the window for a fraction.
            SDL_DestroyRenderer(r);
            // Its window surface would otherwise be presented through the very same GL.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            r = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
            if (!r) r = SDL_CreateRenderer(w.window, -1, flags & ~Uint32(SDL_RENDERER_PRESENTVSYNC));
            if (!r) continue;
            SDL_GetRendererInfo(r, &info);
        }
        software = software || softGl || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // In software the canvas is made at the window's size once that is known (fitCanvas).
        SDL_Texture* c = software ? nullptr : makeCanvas(r, false);
        if (!software && !c) {
            SDL_DestroyRenderer(r);
            continue;
        }
        w.renderer = r;
        w.canvas = c;
        w.software = software;
        // A software GL on a virtual display may not wait for a vertical blank it does not have:
        // the loop keeps its own pace there.
        w.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !softGl;
        if (verbose) {
            std::string how = std::string("SDL's ") + info.name + " renderer";
            if (!gl.empty()) how += softGl ? " (GL is " + gl + ")" : " on " + gl;
            if (software) how += " (software: SurfaceRenderer)";
            if (w.vsync) how += ", vsync";
            std::fprintf(stderr, "canglan: window drawn by %s\n", how.c_str());
        }
        return true;
    }
    return false;
}

// Software: the canvas drawn at the letterbox's own size, so it is put on the window 1:1 (no
// stretch, and fewer pixels drawn and uploaded than 720×1280 in a smaller window), text
// rasterised at that size. The texture takes the window's own layout when that is XRGB8888 (SDL's
// RGB888, an X server's usual): the drawn pixels are opaque, so their ARGB8888 bytes are the very
// same, and putting them on the window is then a plain copy instead of a conversion. Remade when
// the window's size changes. The canvas keeps its pixels from frame to frame, so only what changed
// is drawn again (PartialRedraw) and put on the texture.
struct SoftwareCanvas {  // what draws into WindowParts::pixels, innermost first
    std::unique_ptr<SurfaceRenderer> painter;
    std::unique_ptr<LayerCache> layers;
    std::unique_ptr<PartialRedraw> redraw;
};

bool fitCanvas(WindowParts& w, Text& text, int ow, int oh, SoftwareCanvas& sc) {
    const float s = letterbox({float(ow), float(oh)}).scale;
    const int cw = std::max(1, int(std::lround(720 * s)));
    const float scale = float(cw) / 720;  // the one the width gives, so both drawers agree
    const int ch = std::max(1, std::min(int(std::lround(1280 * scale)), std::max(oh, 1)));
    if (w.canvas && w.pixels && cw == w.canvasW && ch == w.canvasH) return true;
    sc = {};
    if (w.canvas) SDL_DestroyTexture(w.canvas);
    if (w.pixels) SDL_FreeSurface(w.pixels);
    w.canvas = nullptr;
    w.pixels = nullptr;
    w.canvasW = w.canvasH = 0;
    const Uint32 win = SDL_GetWindowPixelFormat(w.window);
    const Uint32 format = win == SDL_PIXELFORMAT_RGB888 ? win : Uint32(SDL_PIXELFORMAT_ARGB8888);
    w.canvas = SDL_CreateTexture(w.renderer, format, SDL_TEXTUREACCESS_STREAMING, cw, ch);
    w.pixels = SDL_CreateRGBSurfaceWithFormat(0, cw, ch, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!w.canvas || !w.pixels) return false;
    SDL_SetTextureBlendMode(w.canvas, SDL_BLENDMODE_NONE);
    sc.painter = std::make_unique<SurfaceRenderer>(w.pixels, text, SurfaceRenderer::Limits{}, scale);
    sc.layers = std::make_unique<LayerCache>(*sc.painter);
    sc.redraw = std::make_unique<PartialRedraw>(*sc.layers);
    w.canvasW = cw;
    w.canvasH = ch;
    return true;
}

void updateTextInput(eng::SceneTree& tree, SDL_Window* window) {
    eng::TextEntry* entry = tree.focusedEntry();
    bool active = SDL_IsTextInputActive();
    if (entry && !active) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        eng::Rect g = entry->globalRect();
        eng::Vec2 a = mapToWindow({g.x, g.y}, {float(ww), float(wh)});
        eng::Vec2 b = mapToWindow({g.x + g.w, g.y + g.h}, {float(ww), float(wh)});
        SDL_Rect r{int(a.x), int(a.y), int(b.x - a.x), int(b.y - a.y)};
        SDL_SetTextInputRect(&r);  // where the input method shows its candidates
        SDL_StartTextInput();
    } else if (!entry && active) {
        SDL_StopTextInput();
    }
}

}  // namespace

int runWindow(eng::SceneTree& tree, Text& text, const WindowOptions& opt) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");        // the mouse makes no touch events
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back button arrives as a key
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "canglan: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    int rc = 0;
    {
        WindowParts w;
        w.window = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt.width,
                                    opt.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!w.window) {
            std::fprintf(stderr, "canglan: cannot open a window: %s\n", SDL_GetError());
            rc = 1;
        } else if (!makeRenderer(w, opt.accelerated, opt.ownDrawerOnSoftwareGl, opt.verbose)) {
            std::fprintf(stderr, "canglan: cannot create a renderer: %s\n", SDL_GetError());
            rc = 1;
        } else {
            SDL_SetWindowMinimumSize(w.window, 180, 320);
            std::unique_ptr<SdlRenderer> gpu;
            SoftwareCanvas soft;
            if (!w.software) gpu = std::make_unique<SdlRenderer>(w.renderer, text);
            auto drawer = [&]() -> CanvasRenderer* {
                return w.software ? static_cast<CanvasRenderer*>(soft.redraw.get()) : gpu.get();
            };
            InputRouter input;
            FrameClock clock(eng::SceneTree::kFixedStep, opt.maxStepsPerFrame);
            SDL_StopTextInput();  // SDL starts it by default; only a focused entry wants it
            const double freq = double(SDL_GetPerformanceFrequency());
            Uint64 last = SDL_GetPerformanceCounter();
            int frames = 0;
            int quiet = 0;  // frames in a row drawn alike
            bool running = true;
            while (running) {
                Uint64 now = SDL_GetPerformanceCounter();
                double elapsed = double(now - last) / freq;
                last = now;

                int ww = 0, wh = 0;
                SDL_GetWindowSize(w.window, &ww, &wh);
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    if (e.type == SDL_RENDER_DEVICE_RESET) {
                        // Every texture is gone with the device.
                        if (CanvasRenderer* draw = drawer()) draw->dropCaches();
                        if (w.canvas) SDL_DestroyTexture(w.canvas);
                        w.canvas = w.software ? nullptr : makeCanvas(w.renderer, false);
                        w.canvasW = w.canvasH = 0;
                    }
                    input.handle(tree, e, {float(ww), float(wh)});
                }

                FrameClock::Tick t = clock.advance(elapsed);
                tree.frame(t.dt, t.steps);  // also the frame that reports a quit
                ++frames;
                if (tree.quitRequested() || (opt.maxFrames > 0 && frames >= opt.maxFrames)) running = false;
                if (!running) break;
                updateTextInput(tree, w.window);

                bool hidden = (SDL_GetWindowFlags(w.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
                int ow = 0, oh = 0;
                if (!hidden) SDL_GetRendererOutputSize(w.renderer, &ow, &oh);
                if (!hidden && w.software && !fitCanvas(w, text, ow, oh, soft)) {
                    std::fprintf(stderr, "canglan: cannot make the window's canvas: %s\n", SDL_GetError());
                    rc = 1;
                    break;
                }
                CanvasRenderer* draw = drawer();
                if (!hidden && w.canvas && draw) {
                    if (!w.software) SDL_SetRenderTarget(w.renderer, w.canvas);
                    draw->beginFrame();
                    draw->clear(opt.background);
                    tree.draw(*draw);
                    draw->flush();
                    if (w.software) {
                        const IRect c = soft.redraw->changed();
                        const SDL_Rect at{c.x, c.y, c.w, c.h};
                        const auto* from = static_cast<const uint8_t*>(w.pixels->pixels) +
                                           size_t(c.y) * size_t(w.pixels->pitch) + size_t(c.x) * 4;
                        if (!c.empty()) SDL_UpdateTexture(w.canvas, &at, from, w.pixels->pitch);
                    } else {
                        SDL_SetRenderTarget(w.renderer, nullptr);
                    }
                    SDL_RenderSetClipRect(w.renderer, nullptr);
                    SDL_SetRenderDrawBlendMode(w.renderer, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(w.renderer, opt.bars.r, opt.bars.g, opt.bars.b, 255);
                    SDL_Rect dst;
                    if (w.software) {
                        // 1:1, centred; only the bars beside or above and below it are filled.
                        dst = {(ow - w.canvasW) / 2, (oh - w.canvasH) / 2, w.canvasW, w.canvasH};
                        const SDL_Rect bars[4] = {{0, 0, ow, dst.y},
                                                  {0, dst.y + dst.h, ow, oh - dst.y - dst.h},
                                                  {0, dst.y, dst.x, dst.h},
                                                  {dst.x + dst.w, dst.y, ow - dst.x - dst.w, dst.h}};
                        for (const SDL_Rect& b : bars)
                            if (b.w > 0 && b.h > 0) SDL_RenderFillRect(w.renderer, &b);
                    } else {
                        SDL_RenderClear(w.renderer);
                        eng::Rect box = letterbox({float(ow), float(oh)}).rect();
                        dst = {int(std::lround(box.x)), int(std::lround(box.y)), int(std::lround(box.w)),
                               int(std::lround(box.h))};
                    }
                    SDL_RenderCopy(w.renderer, w.canvas, nullptr, &dst);
                    SDL_RenderPresent(w.renderer);
                }
                // Nothing due for a while and nothing left to make: no frames until an event or the
                // first timer is due; the frames the wait skipped then run undrawn (the timer's
                // among them), so the game's time and its timers come out as if they had been. While nodes poll the
                // state each frame, a canvas that knows what it redrew rests too once it has drawn
                // the same for half a second, a second at a time (as the page does). A quit signal
                // is looked at a few times a second.
                const bool same = !hidden && w.software && soft.redraw && soft.redraw->changed().empty();
                quiet = same ? quiet + 1 : 0;
                double idle = tree.dueIn();
                if (tree.updating()) idle = quiet >= 30 ? std::min(idle, 1.0) : 0;
                if (idle >= 0.1 && tree.images().pending() == 0) {
                    const double until = std::isfinite(idle) ? idle + 0.002 : 1e9;
                    while (!eng::SceneTree::quitSignalled()) {
                        const double left = until - double(SDL_GetPerformanceCounter() - now) / freq;
                        if (left <= 0 || SDL_WaitEventTimeout(nullptr, int(std::min(250.0, left * 1000 + 1)))) break;
                    }
                    const Uint64 woke = SDL_GetPerformanceCounter();
                    clock.catchUp(tree, double(woke - now) / freq);
                    last = woke;
                    continue;
                }
                // Without vsync (or while hidden) wait out the rest of the 1/60 s.
                if (!w.vsync || hidden) {
                    double spent = double(SDL_GetPerformanceCounter() - now) / freq;
                    double wait = eng::SceneTree::kFixedStep - spent;
                    if (wait > 0.001) SDL_Delay(Uint32(wait * 1000));
                }
            }
            SDL_StopTextInput();
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return rc;
}

}  // namespace plat
