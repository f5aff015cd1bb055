// Drawing in software into a 720×1280 surface.
// BM_DrawScreen: a synthetic busy screen, about 300 controls (labels, buttons, bars, images,
// panels) and 20 animated sprites. Goal: under 4 ms a frame, and steady text costs no rasterising
// per frame (the counters say how many bitmaps the text cache rendered during the timed frames).
// BM_DrawBattle: the game's own main scene in a fight on stage 80 with three heroes, only the draw
// timed (the frames between draws are not). Goal: 0.3 ms with our own drawer as the window draws
// (arg 2 at 720×1280, arg 3 at the window's opening size); arg 4 is the layer cache alone.
//
//   SDL_VIDEODRIVER=dummy build/bench/draw_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "battle_setup.h"
#include "engine/core/scene_tree.h"
#include "engine/driver/script_driver.h"
#include "engine/scene/animated_sprite.h"
#include "engine/ui/controls.h"
#include "game/shell/game.h"
#include "game/shell/store_commands.h"
#include "platform/layer_cache.h"
#include "platform/partial_redraw.h"
#include "platform/platform.h"
#include "platform/screenshot.h"
#include "platform/sdl_renderer.h"
#include "platform/surface_renderer.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

// A round, shaded, outlined figure in a kind's colour, like the generated art.
eng::ImagePtr figure(int w, int h, eng::Color c, int phase) {
    auto img = std::make_shared<eng::Image>(w, h);
    float cx = w / 2.f, cy = h / 2.f + std::sin(phase * 0.8f) * 3, rx = w * 0.4f, ry = h * 0.45f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = (x - cx) / rx, dy = (y - cy) / ry, d = dx * dx + dy * dy;
            if (d > 1) continue;
            float k = 1.1f - 0.5f * d;
            eng::Color p = d > 0.8f ? eng::Color{20, 20, 20, 255}
                                    : eng::Color{uint8_t(std::min(255.f, c.r * k)), uint8_t(std::min(255.f, c.g * k)),
                                                 uint8_t(std::min(255.f, c.b * k)), 255};
            img->set(x, y, p);
        }
    img->touch();
    return img;
}

struct Screen {
    std::unique_ptr<plat::Platform> platform;
    std::unique_ptr<plat::Offscreen> shot;
    eng::SceneTree tree;
    eng::Label* clock = nullptr;
    int controls = 0, sprites = 0;

    bool build(plat::OffscreenBackend backend) {
        std::string err;
        platform = plat::Platform::create({}, err);
        if (!platform) return std::fprintf(stderr, "draw_bench: %s\n", err.c_str()), false;
        shot = plat::Offscreen::create(platform->text(), err, {720, 1280}, backend);
        if (!shot) return std::fprintf(stderr, "draw_bench: %s\n", err.c_str()), false;
        eng::Node& root = tree.root();

        auto* bg = root.make<eng::Panel>("背景", eng::Vec2{720, 1280});
        bg->fill = eng::Color::rgb(0x2A3B2F);
        bg->borderWidth = 0;
        ++controls;
        // Top bar: resources.
        const char* res[] = {"金币", "钻石", "体力", "魂石", "经验", "关卡"};
        for (int i = 0; i < 6; ++i) {
            auto* l = root.make<eng::Label>(res[i], std::string(res[i]) + "：" + std::to_string(12345 * (i + 1)));
            l->setRect({10.f + i * 118, 10, 112, 36});
            l->fontSize = 20;
            ++controls;
        }
        // A clock that changes every second (a label that is not steady).
        clock = root.make<eng::Label>("时间", "00:00");
        clock->setRect({600, 50, 110, 30});
        ++controls;

        // The battle field: 20 animated sprites with hp bars and name labels.
        std::vector<eng::SpriteFramesPtr> kinds;
        const uint32_t colours[] = {0xC04040, 0x40A0C0, 0xD0A030, 0x70C050, 0x9060C0};
        for (uint32_t col : colours) {
            auto f = std::make_shared<eng::SpriteFrames>();
            eng::Animation walk;
            walk.fps = 10;
            for (int p = 0; p < 6; ++p) walk.frames.push_back(figure(96, 96, eng::Color::rgb(col), p));
            f->animations["walk"] = walk;
            kinds.push_back(f);
        }
        for (int i = 0; i < 20; ++i) {
            float x = 80.f + (i % 5) * 140, y = 200.f + (i / 5) * 130;
            auto* s = root.make<eng::AnimatedSprite>("精灵" + std::to_string(i), kinds[i % kinds.size()]);
            s->position = {x, y};
            s->flipH = i % 2 == 1;
            s->scale = i % 3 == 0 ? 1.25f : 1.0f;
            s->play("walk");
            ++sprites;
            auto* hp = root.make<eng::ProgressBar>("血条" + std::to_string(i), eng::Vec2{90, 10});
            hp->position = {x - 45, y - 62};
            hp->setValue(30 + (i * 17) % 70);
            auto* name = root.make<eng::Label>("名字" + std::to_string(i), "敌人" + std::to_string(i + 1));
            name->setRect({x - 50, y + 48, 100, 24});
            name->fontSize = 18;
            name->align = eng::Align::Center;
            name->outline = {0, 0, 0, 200};
            controls += 2;
        }

        // The lower half: a hero panel with a grid of slots, each an icon, a level and a bar.
        auto* panel = root.make<eng::Panel>("英雄面板", eng::Vec2{700, 560});
        panel->position = {10, 740};
        ++controls;
        auto icon = figure(64, 64, eng::Color::rgb(0xE0B050), 0);
        auto frame = std::make_shared<eng::Image>(72, 72, eng::Color{0, 0, 0, 0});
        for (int k = 0; k < 72; ++k)
            for (int t = 0; t < 4; ++t) {
                frame->set(k, t, {200, 160, 90, 255});
                frame->set(k, 71 - t, {200, 160, 90, 255});
                frame->set(t, k, {200, 160, 90, 255});
                frame->set(71 - t, k, {200, 160, 90, 255});
            }
        frame->touch();
        for (int i = 0; i < 40; ++i) {
            float x = 20.f + (i % 8) * 86, y = 20.f + (i / 8) * 100;
            auto* slot = panel->make<eng::ImageRect>("框" + std::to_string(i), frame);
            slot->setRect({x, y, 72, 72});
            auto* ic = panel->make<eng::ImageRect>("图标" + std::to_string(i), icon);
            ic->setRect({x + 4, y + 4, 64, 64});
            ic->tint = i % 5 == 0 ? eng::Color{120, 120, 120, 255} : eng::Color{};
            auto* lv = panel->make<eng::Label>("等级" + std::to_string(i), "Lv." + std::to_string(i + 1));
            lv->setRect({x, y + 52, 72, 20});
            lv->fontSize = 16;
            lv->align = eng::Align::Right;
            auto* exp = panel->make<eng::ProgressBar>("经验" + std::to_string(i), eng::Vec2{72, 6});
            exp->position = {x, y + 76};
            exp->setValue((i * 13) % 100);
            controls += 4;
        }
        // Bottom menu buttons and side buttons.
        const char* menu[] = {"英雄", "魂魄", "背包", "商店", "福利", "设置"};
        for (int i = 0; i < 6; ++i) {
            auto* b = root.make<eng::Button>(menu[i], menu[i]);
            b->setRect({8.f + i * 118, 1200, 110, 72});
            ++controls;
        }
        for (int i = 0; i < 8; ++i) {
            auto* b = root.make<eng::Button>("侧" + std::to_string(i), "按钮" + std::to_string(i));
            b->setRect({620, 100.f + i * 70, 96, 60});
            b->fontSize = 18;
            ++controls;
        }
        // A log of the battle.
        auto* log = root.make<eng::RichTextLog>("战斗日志", eng::Vec2{400, 120});
        log->position = {10, 610};
        for (int i = 0; i < 6; ++i)
            log->appendText("英雄" + std::to_string(i) + "造成了" + std::to_string(100 + i) + "点伤害\n");
        ++controls;
        // Fill to about 300 with small labels (stat lines).
        while (controls < 300) {
            int i = controls;
            auto* l = root.make<eng::Label>("属性" + std::to_string(i), "攻击+" + std::to_string(i));
            l->setRect({10.f + (i % 6) * 118, 560.f + (i / 6 % 4) * 12, 110, 12});
            l->fontSize = 12;
            ++controls;
        }
        return true;
    }

    void frame(int n) {
        if (n % 60 == 0) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02d:%02d", n / 3600 % 60, n / 60 % 60);
            clock->text = buf;
        }
        tree.frame();
        shot->draw(tree, {0, 0, 0, 255});
    }
};

void BM_DrawScreen(benchmark::State& state) {
    Screen s;
    if (!s.build(plat::OffscreenBackend(state.range(0)))) {
        state.SkipWithError("no platform");
        return;
    }
    int n = 0;
    for (int i = 0; i < 120; ++i) s.frame(n++);  // warm: every text and texture made
    plat::Text& text = s.platform->text();
    text.resetStats();
    s.shot->renderer().resetStats();
    for (auto _ : state) s.frame(n++);
    const auto& ts = text.stats();
    const auto& rs = s.shot->renderer().stats();
    state.counters["controls"] = s.controls;
    state.counters["sprites"] = s.sprites;
    state.counters["text_renders"] = double(ts.renders);
    state.counters["text_hits_per_frame"] = double(ts.hits) / double(state.iterations());
    state.counters["image_uploads"] = double(rs.imageUploads);
    state.counters["draws_per_frame"] = double(rs.draws) / double(state.iterations());
    state.counters["clock_changes"] = double(state.iterations() / 60);
}
// 0: SurfaceRenderer (what screenshots and the software window use); 1: SdlRenderer on SDL's
// software renderer, for comparison.
BENCHMARK(BM_DrawScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first frame of a screen: every text rasterised, every image uploaded.
void BM_DrawScreenCold(benchmark::State& state) {
    Screen s;
    if (!s.build(plat::OffscreenBackend(state.range(0)))) {
        state.SkipWithError("no platform");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        s.platform->text().clear();
        s.shot->renderer().dropCaches();
        state.ResumeTiming();
        s.frame(1);
    }
    state.counters["text_renders_per_frame"] = double(s.platform->text().stats().renders) / double(state.iterations());
}
BENCHMARK(BM_DrawScreenCold)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

struct Battle {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("draw_bench_" + std::to_string(::getpid()));
    std::unique_ptr<plat::Platform> platform;
    std::unique_ptr<plat::Offscreen> shot;
    std::unique_ptr<plat::LayerCache> cache;  // in front of the surface drawer, as the window has it
    std::unique_ptr<plat::PartialRedraw> redraw;  // and in front of that
    std::unique_ptr<plat::Offscreen> small;   // 3: the window's canvas at its opening size
    std::unique_ptr<plat::SurfaceRenderer> smallDrawer;
    eng::SceneTree tree;
    std::unique_ptr<game::Game> game;

    // 0: SurfaceRenderer as a shot draws; 1: SdlRenderer on SDL's software renderer; 2: the
    // SurfaceRenderer behind a LayerCache behind a PartialRedraw, as the window draws without a GPU
    // at 720×1280; 3: the same at the window's opening size, 540×960 (render scale 0.75); 4: as 2
    // without the PartialRedraw.
    bool build(int drawer, std::string& err) {
        platform = plat::Platform::create({}, err);
        if (!platform) return false;
        shot = plat::Offscreen::create(platform->text(), err, {720, 1280},
                                       drawer == 1 ? plat::OffscreenBackend::SdlSoftware : plat::OffscreenBackend::Surface);
        if (!shot) return false;
        if (drawer == 2 || drawer == 4) cache = std::make_unique<plat::LayerCache>(static_cast<plat::SurfaceRenderer&>(shot->renderer()));
        if (drawer == 2) redraw = std::make_unique<plat::PartialRedraw>(*cache);
        if (drawer == 3) {
            const plat::WindowOptions opening;
            small = plat::Offscreen::create(platform->text(), err, {float(opening.width), float(opening.height)},
                                            plat::OffscreenBackend::Surface);
            if (!small) return false;
            smallDrawer = std::make_unique<plat::SurfaceRenderer>(
                small->surface(), platform->text(), plat::SurfaceRenderer::Limits{}, float(opening.width) / 720);
            cache = std::make_unique<plat::LayerCache>(*smallDrawer);
            redraw = std::make_unique<plat::PartialRedraw>(*cache);
        }
        std::filesystem::create_directories(dir);
        tree.random().reseed(1);
        tree.setClock(std::make_unique<eng::ManualClock>(1767225600));
        game = std::make_unique<game::Game>(tree, game::Options{dir, /*backgroundSaves=*/true});
        std::ostringstream out, errs;
        eng::ScriptDriver driver(tree, out, errs);
        game::addStoreCommands(*game, driver);
        tree.changeSceneNow(game->firstScene());
        std::istringstream script(bench::kBattleSetUp);
        if (driver.run(script) != 0) {
            err = "set-up failed: " + errs.str();
            return false;
        }
        return true;
    }
    plat::CanvasRenderer& renderer() {
        if (redraw) return *redraw;
        return cache ? *cache : shot->renderer();
    }
    void draw() {
        if (!cache) {
            shot->draw(tree);
            return;
        }
        plat::CanvasRenderer& r = renderer();
        r.beginFrame();
        r.clear({0, 0, 0, 255});
        tree.draw(r);
        r.flush();
    }
    ~Battle() {
        redraw.reset();
        cache.reset();
        smallDrawer.reset();
        game.reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_DrawBattle(benchmark::State& state) {
    Battle b;
    std::string err;
    if (!b.build(int(state.range(0)), err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    // Ten seconds of fight, drawn: every enemy kind met so far painted, every text made.
    for (int i = 0; i < 600; ++i) {
        b.tree.frame();
        b.draw();
    }
    b.renderer().resetStats();
    for (auto _ : state) {
        b.tree.frame();
        auto t0 = std::chrono::steady_clock::now();
        b.draw();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    const auto& rs = b.renderer().stats();
    state.counters["draws_per_frame"] = double(rs.draws) / double(state.iterations());
    state.counters["image_uploads"] = double(rs.imageUploads);
    if (b.cache) {
        const auto& c = b.cache->counters();
        state.counters["layers_kept_per_frame"] = double(c.kept) / double(state.iterations());
        state.counters["layers_painted"] = double(c.painted);
        state.counters["fill_px_skipped_per_frame"] = double(c.skippedPixels) / double(state.iterations());
    }
    if (b.redraw) {
        const auto& c = b.redraw->counters();
        const double tiles = double(b.redraw->tilesAcross() * b.redraw->tilesDown());
        state.counters["share_redrawn"] = double(c.tilesRedrawn) / (tiles * double(c.frames));
    }
}
BENCHMARK(BM_DrawBattle)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
