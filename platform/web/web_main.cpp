// canglan in a browser: what app/main.cpp is for the window, for the page. The saves directory is
// IndexedDB's (read before the game starts, written after every frame that committed saves and
// when the page is hidden or closed); the loop runs on the browser's animation frames.
//
// The page passes its address's parameters as arguments: `--script TEXT` runs TEXT as a script,
// exactly as `canglan --headless --script` does (every frame 1/60 s, the clock moving with game
// time, events on the console), with `--seed N` and `--clock T`. A script runs a line per turn
// of the browser's loop, so the page shows it as it goes and the saves reach IndexedDB as they
// would in play. `--stats 1` keeps the tree's per-frame timing (as `canglan --stats` writes it)
// for the page; `--scale S` fixes the render scale (otherwise it follows the screen).
//
// The canvas is drawn at the screen's own density (plat::web::renderScale); a script's `shot` is
// always drawn at scale 1, the size of the native build's screenshots.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/frame_clock.h"
#include "engine/core/frame_stats.h"
#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "engine/ui/controls.h"
#include "game/save/auto_save.h"
#include "game/save/save_archive.h"
#include "game/shell/game.h"
#include "game/shell/store_commands.h"
#include "platform/layer_cache.h"
#include "platform/partial_redraw.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_renderer.h"
#include "platform/web/web_text.h"

extern "C" {
void canglan_present(const uint32_t* pixels, int w, int h, int x, int y, int cw, int ch);
void canglan_shot(const char* name, const uint32_t* pixels, int w, int h, const int* boxes, int count);
void canglan_saves_mount(const char* dir);
void canglan_saves_sync(double frame);
void canglan_page_listen();
void canglan_keyboard(int show);
void canglan_audio_sideways(int on);
void canglan_script_done(int status, double frames, double workMs);
void canglan_console(const char* lines);
void canglan_frame_stats(const char* lines);
void canglan_sheet_open();
void canglan_storage_persist();
void canglan_save_download(const char* text, const char* summary);
void canglan_import_checked(int ok, const char* text);
void canglan_import_done(int ok);
}

namespace {

constexpr const char* kDataDir = "/saves";
constexpr int kMaxStepsPerFrame = 5;  // catch-up bound after a stall, as in the window
constexpr double kScriptSliceMs = 12;  // script lines per turn of the loop, within about a frame
constexpr double kPictureSliceMs = 4;  // pictures made between two frames, so none waits long
constexpr const char* kStatsFile = "/frame-stats.txt";  // in memory, not in the saves
constexpr float kMaxRenderScale = 2;   // 1440×2560: about as much as a phone fills at 60 a second
constexpr int kScaleCheckTurns = 30;   // how often the screen's density is looked at again
constexpr double kRestAtLeast = 0.1;   // s of nothing to do before the loop stops asking for frames
constexpr int kQuietTurns = 30;        // frames drawn alike before it rests while nodes poll the state
constexpr double kPollRest = 1.0;      // s: the longest such rest, so what a poll might show is late by at most that

struct Options {
    bool scripted = false;
    std::string script;
    bool hasSeed = false, hasClock = false;
    uint64_t seed = 0;
    double clock = 0;
    bool stats = false;
    float scale = 0;  // 0: the screen's
};

class WebApp {
public:
    explicit WebApp(Options o)
        : opts_(std::move(o)), renderer_(720, 1280, text_), clock_(eng::SceneTree::kFixedStep, kMaxStepsPerFrame) {}

    void start(bool savesLoaded) {
        fitScale();
        if (opts_.stats) {
            std::string error;
            stats_ = eng::FrameStats::open(kStatsFile, error);
            if (!stats_) std::fprintf(stderr, "canglan: no frame stats: %s\n", error.c_str());
            tree_.setStats(stats_.get());
        }
        if (!savesLoaded) std::fprintf(stderr, "canglan: the saves could not be read; the game starts without them\n");
        tree_.random().reseed(opts_.hasSeed ? opts_.seed : uint64_t(std::time(nullptr)));
        if (opts_.scripted) {
            tree_.setClock(std::make_unique<eng::ManualClock>(opts_.hasClock ? opts_.clock : double(std::time(nullptr))));
        } else {
            auto clock = std::make_unique<eng::SystemClock>();
            if (opts_.hasClock) clock->set(opts_.clock);
            tree_.setClock(std::move(clock));
            tree_.setAudio(std::make_unique<plat::web::WebAudio>());
        }
        // Saves as the native game makes them, handed over at a commit; with no writer thread
        // here they are written between frames (syncIfCommitted), as a writer would have taken
        // them, and then the directory goes to IndexedDB.
        game_ = std::make_unique<game::Game>(tree_, game::Options{kDataDir, /*backgroundSaves=*/true});
        canglan_page_listen();
        tree_.openHostSettings = [] { canglan_sheet_open(); };
        // Signed in: the moment to ask the browser to keep the saves.
        tree_.events.connect([this](const std::string& kind, const std::string& text) {
            if (!askedPersist_ && kind == "scene" && text == "主游戏场景") {
                askedPersist_ = true;
                canglan_storage_persist();
            }
        });
        if (opts_.scripted) {
            // Output and errors into one buffer, handed to the console a script line at a time:
            // one console call per event would cost more than the game's frames do.
            driver_ = std::make_unique<eng::ScriptDriver>(tree_, output_, output_);
            // Between the frames of a frames or seconds line, as between frames in play.
            driver_->betweenFrames = [this] {
                const double t0 = emscripten_get_now();
                syncIfCommitted();
                makePictures();
                betweenMs_ += emscripten_get_now() - t0;
            };
            game::addStoreCommands(*game_, *driver_);
            driver_->shot = [this](const std::string& name, std::string&) {
                if (!shotRenderer_) shotRenderer_ = std::make_unique<plat::web::WebRenderer>(720, 1280, text_, 1.f);
                plat::web::WebRenderer& r = *shotRenderer_;
                drawInto(r);
                std::vector<int> boxes;
                for (const auto& b : r.textBoxes()) boxes.insert(boxes.end(), {b.x, b.y, b.w, b.h});
                canglan_shot(name.c_str(), r.pixels(), r.width(), r.height(), boxes.data(), int(r.textBoxes().size()));
                return true;
            };
            splitScript();
        }
        tree_.changeSceneNow(game_->firstScene());
        flushOutput();  // the login screen's entry, as soon as it is there
        savedGeneration_ = generation();
        syncIfCommitted();
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                       [](int, const EmscriptenUiEvent*, void* self) {
                                           static_cast<WebApp*>(self)->turnsToScaleCheck_ = 0;
                                           static_cast<WebApp*>(self)->wake();
                                           return EM_FALSE;
                                       });
        last_ = emscripten_get_now();
        emscripten_set_main_loop_arg([](void* self) { static_cast<WebApp*>(self)->turn(); }, this, 0, false);
    }

    // The page is hidden or closing: the phone may end it at any moment.
    void persist() {
        if (!game_ || replaced_) return;
        tree_.persistNow();
        writeSaves();  // also what was committed before the saves were loaded
        canglan_saves_sync(double(tree_.frameCount()));
        savedGeneration_ = generation();
    }

    // The save in the player's hand: everything in play written, then the whole save as one file.
    void exportSave() {
        game::AutoSave* a = game_ && !replaced_ ? game::findAutoSave(tree_) : nullptr;
        if (!a) return;
        tree_.persistNow();
        syncIfCommitted();
        const game::SaveArchive archive = game::collectSave(a->folder());
        canglan_save_download(game::archiveText(archive).c_str(), game::describe(game::summarise(archive)).c_str());
    }

    // A file the player picked: checked and described, kept for importSave() if it is a save.
    void checkImport(const char* text) {
        checked_.reset();
        game::SaveArchive archive;
        if (const game::ArchiveRefusal r = game::readArchive(text, archive); r != game::ArchiveRefusal::None) {
            canglan_import_checked(0, game::refusalText(r).c_str());
            return;
        }
        const std::string summary = game::describe(game::summarise(archive));
        checked_ = std::make_unique<game::SaveArchive>(std::move(archive));
        canglan_import_checked(1, summary.c_str());
    }

    // The checked save in place of this one, as one commit after a backup of it. The game in play
    // stops here and writes nothing more (it would write its own state over the import); the page
    // starts again from the imported save once it is in IndexedDB.
    void importSave() {
        game::AutoSave* a = game_ && checked_ && !replaced_ ? game::findAutoSave(tree_) : nullptr;
        if (!a) return;
        tree_.persistNow();
        writeSaves();
        emscripten_cancel_main_loop();
        replaced_ = true;
        const bool ok = game::importArchive(a->folder(), *checked_);
        checked_.reset();
        canglan_saves_sync(double(tree_.frameCount()));
        canglan_import_done(ok ? 1 : 0);
    }

    // The page cannot be played as it is shown (a phone held sideways): no frames until it can.
    void setPaused(bool p) {
        if (p == paused_) return;
        paused_ = p;
        canglan_audio_sideways(p ? 1 : 0);
        if (!p) last_ = emscripten_get_now();  // the pause is not time to catch up on
    }

    double frames() const { return double(tree_.frameCount()); }

    void back() {
        wake();
        if (game_ && !opts_.scripted) tree_.backAction();
    }
    void textInput(const char* utf8) {
        wake();
        if (game_ && !opts_.scripted) tree_.textInput(utf8);
    }
    void backspace() {
        wake();
        if (game_ && !opts_.scripted) tree_.backspace();
    }

    // The page is hidden: a resting loop stops counting time here, as the browser stops a running
    // one's frames; shown again, both go on from where they were.
    void hidden() {
        if (!resting_) return;
        wake();
        emscripten_pause_main_loop();
        resting_ = hiddenRest_ = true;
    }
    void shown() {
        if (!hiddenRest_) return;
        hiddenRest_ = resting_ = false;
        turnsToScaleCheck_ = 0;
        emscripten_resume_main_loop();
    }

    // Pointer input in the canvas element's CSS pixels.
    void pointer(int kind, double x, double y) {
        if (!game_ || opts_.scripted) return;
        wake();
        double w = 0, h = 0;
        emscripten_get_element_css_size("#canvas", &w, &h);
        if (w <= 0 || h <= 0) return;
        const eng::Vec2 p{float(x * 720.0 / w), float(y * 1280.0 / h)};
        if (kind == 0) tree_.pointerDown(p);
        if (kind == 1) tree_.pointerMove(p);
        if (kind == 2) tree_.pointerUp(p);
        // Inside the touch that focused an entry, so a phone brings up its keyboard.
        canglan_keyboard(tree_.focusedEntry() != nullptr);
    }

private:
    uint64_t generation() {
        game::AutoSave* a = game::findAutoSave(tree_);
        return a ? a->folder().generation() : 0;
    }

    // What was committed is written (there is no writer thread to take it).
    void writeSaves() {
        if (game::AutoSave* a = game::findAutoSave(tree_)) a->folder().writePending();
    }

    // What was committed since the last turn is written, then handed to IndexedDB.
    void syncIfCommitted() {
        writeSaves();
        const uint64_t g = generation();
        if (g == savedGeneration_) return;
        savedGeneration_ = g;
        canglan_saves_sync(double(tree_.frameCount()));
    }

    void drawInto(plat::web::WebRenderer& r) {
        r.beginFrame();
        r.clear({0, 0, 0, 255});
        tree_.draw(r);
    }

    // Only what changed is drawn again, and only that part of the page's canvas is replaced.
    void draw() {
        if (--turnsToScaleCheck_ <= 0) fitScale();
        redraw_->beginFrame();
        redraw_->clear({0, 0, 0, 255});
        tree_.draw(*redraw_);
        redraw_->flush();
        const plat::IRect c = redraw_->changed();
        canglan_present(renderer_.pixels(), renderer_.width(), renderer_.height(), c.x, c.y, c.w, c.h);
    }

    // As many pixels as the screen shows the canvas with (from its CSS size and the density).
    void fitScale() {
        turnsToScaleCheck_ = kScaleCheckTurns;
        float s = opts_.scale;
        if (!(s > 0)) {
            double w = 0, h = 0;
            emscripten_get_element_css_size("#canvas", &w, &h);
            s = plat::web::renderScale(w * emscripten_get_device_pixel_ratio(), 720, kMaxRenderScale);
        }
        renderer_.setScale(s);
        if (!redraw_ || renderer_.width() != drawnW_ || renderer_.height() != drawnH_) {  // a new buffer
            redraw_.reset();
            layers_ = std::make_unique<plat::LayerCache>(renderer_);
            redraw_ = std::make_unique<plat::PartialRedraw>(*layers_);
            drawnW_ = renderer_.width();
            drawnH_ = renderer_.height();
        }
    }

    void turn() {
        if (opts_.scripted) {
            scriptTurn();
            return;
        }
        if (tree_.quitRequested()) {
            finish(0);
            return;
        }
        if (paused_) return;
        const double now = emscripten_get_now();
        const eng::FrameClock::Tick t = clock_.advance((now - last_) / 1000.0);
        last_ = now;
        tree_.frame(t.dt, t.steps);
        syncIfCommitted();
        draw();
        makePictures();
        restIfIdle();
    }

    // Nothing to draw, no picture to make and nothing due for a while: no frames are asked for.
    // When the first timer is due, the frames not asked for are run, undrawn, so the game's time
    // and every timer come out as if they had been, and the picture is drawn once: only if it
    // changed do frames resume. Input, a resize or the page's return resume them at once. Nodes
    // that update each frame mostly show the state and change nothing while it stands: once
    // frames have drawn alike for a while the loop rests with them too, a second at most.
    bool restIfIdle() {
        if (!redraw_->changed().empty()) {
            quietTurns_ = 0;
            return false;
        }
        ++quietTurns_;
        double rest = tree_.dueIn();
        if (tree_.updating()) {
            if (quietTurns_ < kQuietTurns) return false;
            rest = std::min(rest, kPollRest);
        }
        // Frames stop only for a while; once stopped, the next timer is waited for however soon
        // (none at all is work now).
        if (resting_ ? !(rest > 0) : !(rest >= kRestAtLeast)) return false;
        if (!resting_) emscripten_pause_main_loop();
        resting_ = true;
        pictureSoon();
        if (std::isfinite(rest))
            wakeTimer_ = emscripten_set_timeout([](void* self) { static_cast<WebApp*>(self)->due(); },
                                                rest * 1000 + 2, this);
        return true;
    }

    // Pictures go on being made while the loop rests, a slice at a time between the browser's
    // other work: what a job makes shows nowhere until a frame asks for it.
    void pictureSoon() {
        if (pictureTimer_ || tree_.images().pending() == 0) return;
        pictureTimer_ = emscripten_set_timeout([](void* p) {
            auto* self = static_cast<WebApp*>(p);
            self->pictureTimer_ = 0;
            if (!self->resting_) return;  // the frames make them again
            self->makePictures();
            self->pictureSoon();
        }, 1, this);
    }

    // What was due while resting: its frames, one draw, and another rest if nothing shows.
    void due() {
        wakeTimer_ = 0;
        if (!resting_ || hiddenRest_) return;
        const double now = emscripten_get_now();
        clock_.catchUp(tree_, (now - last_) / 1000.0);
        last_ = now;
        if (tree_.quitRequested()) return wake();
        syncIfCommitted();
        draw();
        makePictures();
        if (!restIfIdle()) wake();  // something shows: frames again
    }

    void wake() {
        if (!resting_ || hiddenRest_) return;
        quietTurns_ = 0;
        resting_ = false;
        if (wakeTimer_) emscripten_clear_timeout(wakeTimer_);
        wakeTimer_ = 0;
        const double now = emscripten_get_now();
        clock_.catchUp(tree_, (now - last_) / 1000.0);
        last_ = now;
        emscripten_resume_main_loop();
    }

    // The native game makes the pictures a scene will want (prepare()d jobs) on a helper thread;
    // the page has one thread, so it makes them between frames, once the frame is drawn, a few
    // milliseconds' worth at a time, and the frame that shows a new enemy finds its picture made
    // instead of making it then (or makes it itself, as native does when the helper is behind).
    void makePictures() {
        eng::ImageStore& store = tree_.images();
        const double t0 = emscripten_get_now();
        bool ran = false;
        while (emscripten_get_now() - t0 < kPictureSliceMs && store.runOne()) ran = true;
        if (!ran) return;
        // For the page's tests: whether pictures are still to be made (a screen may change when
        // they are).
        if (store.pending() == 0) EM_ASM(Module.canglanPicturesMade = true;);
        const double spent = emscripten_get_now() - t0;
        pictureMs_ += spent;
        pictureMaxMs_ = std::max(pictureMaxMs_, spent);
    }

    // Script lines, each run by the driver with the lines before it blank, so its errors and
    // expect failures name the script's own line numbers.
    void splitScript() {
        std::istringstream in(opts_.script);
        std::string line;
        while (std::getline(in, line)) lines_.push_back(line);
    }

    void scriptTurn() {
        const double sliceStart = emscripten_get_now();
        while (next_ < lines_.size() && !tree_.quitRequested()) {
            std::string text(next_, '\n');
            text += lines_[next_];
            ++next_;
            const uint64_t frames = tree_.frameCount();
            const std::string& l = lines_[next_ - 1];
            std::istringstream one(text);
            const double t0 = emscripten_get_now(), between0 = betweenMs_;
            const int rc = driver_->run(one);
            const double spent = emscripten_get_now() - t0 - (betweenMs_ - between0);
            makePictures();
            if (l.starts_with("frames ") || l.starts_with("seconds ")) {
                workFrames_ += double(tree_.frameCount() - frames);
                workMs_ += spent;
            }
            flushOutput();
            syncIfCommitted();
            if (rc == eng::ScriptDriver::kExitScriptError) {
                finish(rc);
                return;
            }
            if (rc == eng::ScriptDriver::kExitExpectFailed) failed_ = true;
            if (emscripten_get_now() - sliceStart > kScriptSliceMs) break;
        }
        draw();
        if (next_ >= lines_.size() || tree_.quitRequested()) finish(failed_ ? eng::ScriptDriver::kExitExpectFailed : 0);
    }

    void flushOutput() {
        std::string text = output_.str();
        if (text.empty()) return;
        if (text.back() == '\n') text.pop_back();
        canglan_console(text.c_str());
        output_.str({});
    }

    // The run is over (the script ended, or the game quit): everything written, the loop stopped,
    // the last picture left on the page.
    void finish(int status) {
        emscripten_cancel_main_loop();
        if (tree_.quitRequested()) tree_.frame();
        persist();
        flushOutput();
        if (stats_) {
            stats_->flush();
            tree_.setStats(nullptr);
            stats_.reset();
            if (std::FILE* f = std::fopen(kStatsFile, "rb")) {
                std::string text;
                char buf[65536];
                for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
                std::fclose(f);
                canglan_frame_stats(text.c_str());
            }
        }
        // Beside the frames' own work: what the frames would have spent making pictures.
        if (opts_.stats)
            std::fprintf(stderr, "canglan: pictures made between frames: %.1f ms, at most %.1f ms at once\n", pictureMs_, pictureMaxMs_);
        canglan_script_done(status, workFrames_, workMs_);
    }

    Options opts_;
    eng::SceneTree tree_;
    plat::web::WebText text_;
    plat::web::WebRenderer renderer_;
    std::unique_ptr<plat::LayerCache> layers_;  // in front of renderer_
    std::unique_ptr<plat::PartialRedraw> redraw_;
    int drawnW_ = 0, drawnH_ = 0;
    std::unique_ptr<plat::web::WebRenderer> shotRenderer_;
    int turnsToScaleCheck_ = 0;
    std::unique_ptr<eng::FrameStats> stats_;
    std::unique_ptr<game::Game> game_;
    std::unique_ptr<eng::ScriptDriver> driver_;
    std::ostringstream output_;
    uint64_t savedGeneration_ = 0;
    bool askedPersist_ = false;
    bool paused_ = false;
    bool replaced_ = false;  // an imported save is in the folder: nothing of this run is written
    std::unique_ptr<game::SaveArchive> checked_;
    eng::FrameClock clock_;
    double last_ = 0;
    bool resting_ = false;     // the loop asks for no frames (restIfIdle)
    bool hiddenRest_ = false;  // and the page is hidden
    long wakeTimer_ = 0;
    long pictureTimer_ = 0;
    int quietTurns_ = 0;  // frames in a row that drew nothing new

    std::vector<std::string> lines_;
    size_t next_ = 0;
    bool failed_ = false;
    double workFrames_ = 0, workMs_ = 0;
    double pictureMs_ = 0, pictureMaxMs_ = 0;  // making prepared pictures between frames
    double betweenMs_ = 0;  // the script's time between frames, kept out of the frames' own
};

WebApp* app = nullptr;  // the page's one game, reached from the browser's callbacks

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE && type != EMSCRIPTEN_EVENT_MOUSELEAVE) return EM_FALSE;
    static bool down = false;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        down = true;
        app->pointer(0, e->targetX, e->targetY);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        app->pointer(1, e->targetX, e->targetY);
    } else if ((type == EMSCRIPTEN_EVENT_MOUSEUP || type == EMSCRIPTEN_EVENT_MOUSELEAVE) && down) {
        down = false;
        app->pointer(2, e->targetX, e->targetY);
    }
    return EM_TRUE;
}

// The first finger is the pointer; others are ignored while it is down. Taking the event keeps
// the browser from scrolling, zooming or making mouse events of it.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    static bool down = false;
    static long finger = 0;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !down) {
            down = true;
            finger = t.identifier;
            app->pointer(0, t.targetX, t.targetY);
        } else if (down && t.identifier == finger) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                app->pointer(1, t.targetX, t.targetY);
            } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                down = false;
                app->pointer(2, t.targetX, t.targetY);
            }
        }
    }
    return EM_TRUE;
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string k = argv[i], v = argv[i + 1];
        if (k == "--script") {
            o.scripted = true;
            o.script = v;
        } else if (k == "--seed") {
            o.hasSeed = true;
            o.seed = std::strtoull(v.c_str(), nullptr, 10);
        } else if (k == "--clock") {
            const double c = std::strtod(v.c_str(), nullptr);
            if (std::fabs(c) <= eng::kClockRange) {
                o.hasClock = true;
                o.clock = c;
            } else {
                std::fprintf(stderr, "canglan: page parameter --clock %s is out of range\n", v.c_str());
            }
        } else if (k == "--stats") {
            o.stats = v != "0";
        } else if (k == "--scale") {
            o.scale = std::clamp(float(std::strtod(v.c_str(), nullptr)), 0.f, 4.f);
        } else {
            std::fprintf(stderr, "canglan: unknown page parameter %s\n", k.c_str());
        }
    }
    return o;
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void canglan_saves_loaded(int ok) { app->start(ok != 0); }
EMSCRIPTEN_KEEPALIVE void canglan_page_hidden() {
    app->hidden();
    app->persist();
}
EMSCRIPTEN_KEEPALIVE void canglan_page_shown() { app->shown(); }
EMSCRIPTEN_KEEPALIVE void canglan_back() { app->back(); }
EMSCRIPTEN_KEEPALIVE void canglan_text_input(const char* utf8) { app->textInput(utf8); }
EMSCRIPTEN_KEEPALIVE void canglan_backspace() { app->backspace(); }
// The page's own views call these once the runtime is up, which may be before main() has run.
EMSCRIPTEN_KEEPALIVE void canglan_save_export() {
    if (app) app->exportSave();
}
EMSCRIPTEN_KEEPALIVE void canglan_save_check(const char* text) {
    if (app) app->checkImport(text);
}
EMSCRIPTEN_KEEPALIVE void canglan_save_import() {
    if (app) app->importSave();
}
EMSCRIPTEN_KEEPALIVE void canglan_set_paused(int paused) {
    if (app) app->setPaused(paused != 0);
}
// For the browser test: whether the game is playing.
EMSCRIPTEN_KEEPALIVE double canglan_frame_count() { return app ? app->frames() : 0; }
}

int main(int argc, char** argv) {
    app = new WebApp(parse(argc, argv));
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback("#canvas", nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseleave_callback("#canvas", nullptr, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_TRUE, onTouch);
    canglan_saves_mount(kDataDir);  // the game starts when IndexedDB has been read
    return 0;
}
