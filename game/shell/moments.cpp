#include "game/shell/moments.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/gfx/renderer.h"
#include "engine/ui/controls.h"
#include "game/art/painter.h"
#include "game/art/ui.h"
#include "game/battle/boss_actor.h"
#include "game/battle/hero_looks.h"
#include "game/panels/soul_looks.h"
#include "game/stages/spawner.h"
#include "game/stages/stage_menu.h"
#include "game/state/game_state.h"
#include "game/state/soul_catalogue.h"
#include "game/ui/frame_art.h"
#include "game/ui/screen_layout.h"

namespace game {

namespace {

constexpr eng::Color kGold = eng::Color::rgb(0xffd860);
constexpr float kPi = 3.14159265f;

eng::Color faded(eng::Color c, float a) {
    return c.withAlpha(static_cast<uint8_t>(std::lround(c.a * std::clamp(a, 0.f, 1.f))));
}

// 0 → 1 in `in` seconds, 1, then → 0 over the last `out` seconds of `length`.
float envelope(double t, double in, double out, double length) {
    return static_cast<float>(std::clamp(std::min(t / in, (length - t) / out), 0.0, 1.0));
}

// The pictures the moments are made of, painted once and kept in the tree's store.
eng::ImagePtr glowArt(eng::ImageStore& store) {
    return cachedArt(store, "moments/glow", [] {
        auto img = std::make_shared<eng::Image>(128, 128);
        art::Painter p(*img);
        p.glow({64, 64}, 62, eng::Color::rgb(0xfff0b0));
        img->touch();
        return img;
    });
}
eng::ImagePtr ringArt(eng::ImageStore& store) {
    return cachedArt(store, "moments/ring", [] { return art::makeGlowRing(256, kGold); });
}
eng::ImagePtr raysArt(eng::ImageStore& store) {
    return cachedArt(store, "moments/rays", [] {
        auto img = std::make_shared<eng::Image>(256, 256);
        art::Painter p(*img);
        const eng::Vec2 c{128, 128};
        for (int i = 0; i < 12; ++i) {
            const float a = kPi * 2 * static_cast<float>(i) / 12, w = 0.09f;
            const eng::Vec2 l{c.x + std::cos(a - w) * 126, c.y + std::sin(a - w) * 126};
            const eng::Vec2 rr{c.x + std::cos(a + w) * 126, c.y + std::sin(a + w) * 126};
            p.triangle(c, l, rr, art::Paint::radial(kGold.withAlpha(200), kGold.withAlpha(0), c, 126));
        }
        img->touch();
        return img;
    });
}

void drawCentred(eng::Renderer& r, eng::ImagePtr img, eng::Vec2 c, float size, eng::Color tint) {
    if (img) r.drawImage(*img, {c.x - size / 2, c.y - size / 2, size, size}, tint);
}

void outlinedText(eng::Renderer& r, std::string_view text, eng::Vec2 centre, int size, eng::Color ink, float a) {
    const eng::Vec2 m = r.measureText(text, size);
    const eng::Vec2 at{std::round(centre.x - m.x / 2), std::round(centre.y - m.y / 2)};
    for (const eng::Vec2 d : {eng::Vec2{-2, 0}, eng::Vec2{2, 0}, eng::Vec2{0, -2}, eng::Vec2{0, 2}})
        r.drawText(text, at + d, size, faded(eng::Color::rgb(0x000000, 230), a));
    r.drawText(text, at, size, faded(ink, a));
}

// The newcomers' cards go on a layer of their own, above the panels a purchase is made in.
class CardLayer : public eng::Node {
public:
    explicit CardLayer(Moments& m) : eng::Node("卡片"), moments_(m) {}
    void draw(eng::Renderer& r) override { moments_.drawCards(r); }

private:
    Moments& moments_;
};

}  // namespace

double Moments::lasts(Kind k) {
    switch (k) {
        case Kind::BossDown: return 1.4;
        case Kind::Unlock: return 2.6;
        case Kind::NewHero:
        case Kind::NewSoul: return 1.8;
    }
    return 0;
}

Moments::Moments(GameState& state, EnemySpawner* spawner, StageMenu* menu)
    : eng::Node("时刻"), state_(state), spawner_(spawner), menu_(menu) {
    make<eng::OverlayLayer>("卡片层", 11)->add(std::make_unique<CardLayer>(*this));
}

void Moments::describeFields() {
    fields().add("正在", [this] {
        eng::Json list = eng::Json::array();
        static const char* const kNames[] = {"首领击败", "新关卡", "新英雄", "新兽魂"};
        for (const Moment& m : moments_) list.push_back(std::string(kNames[static_cast<int>(m.kind)]) + " " + m.text);
        return list;
    });
}

void Moments::onEnter() {
    // What the scene starts with (the second save set has loaded by now) is no news.
    heroes_ = state_.HeroLattice.GetHeroIcon.size();
    souls_ = state_.Shouhundata.ImageIcon.size();
    if (StageMenu* menu = menu_.get())
        menu->add_items.connect(life(), [this](const std::string& name) {
            begin(Kind::Unlock, {}, name, {}, "unlock");
        });
}

void Moments::begin(Kind kind, eng::Vec2 where, std::string text, Icon icon, const char* sound) {
    moments_.push_back({kind, tree()->gameTime(), where, std::move(text), icon});
    tree()->playSound(sound);
}

void Moments::update(double) {
    if (!moments_.empty()) {
        const double now = tree()->gameTime();
        std::erase_if(moments_, [now](const Moment& m) { return now - m.at >= lasts(m.kind); });
    }
    if (EnemySpawner* sp = spawner_.get())
        if (BossActor* boss = sp->当前Boos.get(); boss && boss != fallen_.get() && boss->AnimatedState == "over") {
            fallen_ = boss;
            const eng::Vec2 at = boss->globalPosition() + eng::Vec2{0, -0.4f * static_cast<float>(boss->bodySize())};
            begin(Kind::BossDown, at, boss->name(), {}, "boss_down");
        }
    // A game's grant brings one newcomer at a time; many at once is a list put back whole (a
    // restore, a tool's set-up), which is no moment.
    const auto& heroes = state_.HeroLattice.GetHeroIcon;
    if (heroes.size() > heroes_ + 1) heroes_ = heroes.size();
    for (; heroes_ < heroes.size(); ++heroes_) {
        const Icon icon = heroes[heroes_];
        const bool known = icon.index >= 0 && icon.index < HeroGlobal::kHeroCount;
        begin(Kind::NewHero, {}, known ? state_.Hero.Name[static_cast<size_t>(icon.index)] : "", icon, "reward");
    }
    heroes_ = std::min(heroes_, heroes.size());
    const auto& souls = state_.Shouhundata.ImageIcon;
    if (souls.size() > souls_ + 1) souls_ = souls.size();
    for (; souls_ < souls.size(); ++souls_) {
        const Icon icon = souls[souls_];
        const int i = state_.Shouhundata.soulIndex(icon);
        begin(Kind::NewSoul, {}, i >= 0 ? soulCatalogue()[static_cast<size_t>(i)].name : "", icon, "reward");
    }
    souls_ = std::min(souls_, souls.size());
}

void Moments::draw(eng::Renderer& r) {
    if (moments_.empty() || !tree()) return;
    const double now = tree()->gameTime();
    // The stage a boss opens takes the field's middle from the boss's own banner.
    const bool ribbon = std::any_of(moments_.begin(), moments_.end(), [](const Moment& m) { return m.kind == Kind::Unlock; });
    for (const Moment& m : moments_) {
        const double t = now - m.at;
        if (m.kind == Kind::BossDown) drawBossDown(r, m, t, !ribbon);
        if (m.kind == Kind::Unlock) drawUnlock(r, m, t);
    }
}

void Moments::drawCards(eng::Renderer& r) {
    if (moments_.empty() || !tree()) return;
    const double now = tree()->gameTime();
    // One card at a time, the oldest first; the others wait their turn behind it.
    for (const Moment& m : moments_)
        if (m.kind == Kind::NewHero || m.kind == Kind::NewSoul) return drawCard(r, m, now - m.at);
}

void Moments::drawBossDown(eng::Renderer& r, const Moment& m, double t, bool banner) {
    const float k = static_cast<float>(t / lasts(m.kind));
    r.pushClip(kFieldRect);
    // A flash, two rings running out, and sparks thrown wide, all in gold.
    // (Sizes kept to what reads: every pixel of a scaled picture is blended, and a fight draws
    // this on top of everything else for the whole of it.)
    drawCentred(r, glowArt(tree()->images()), m.where, 170 + 150 * k, faded(eng::Color{}, 1 - k * 1.8f));
    drawCentred(r, ringArt(tree()->images()), m.where, 120 + 360 * k, faded(eng::Color{}, 1 - k));
    if (k > 0.15f) drawCentred(r, ringArt(tree()->images()), m.where, 80 + 280 * (k - 0.15f), faded(eng::Color{}, 1 - k));
    for (int i = 0; i < 14; ++i) {
        const float a = kPi * 2 * static_cast<float>(i) / 14 + 0.3f * static_cast<float>(i % 3);
        const float d = (60 + 25 * static_cast<float>(i % 4)) * std::sqrt(k) * 3;
        const float s = 10 * (1 - k) + 2;
        r.fillRect({m.where.x + std::cos(a) * d - s / 2, m.where.y + std::sin(a) * d - s / 2, s, s},
                   faded(i % 2 ? kGold : eng::Color::rgb(0xfff6e0), 1.2f - k));
    }
    if (!banner) return r.popClip();
    const float a = envelope(t, 0.15, 0.4, lasts(m.kind));
    const float rise = static_cast<float>(std::round(20 * (1 - std::min(1.0, t / 0.3))));
    const eng::Vec2 at{kFieldRect.x + kFieldRect.w / 2, kFieldRect.y + 150 + rise};
    r.fillRect({at.x - 200, at.y - 42, 400, 84}, faded(eng::Color::rgb(0x1a1006, 170), a));  // readable on sand
    outlinedText(r, "首领击败", at, 52, kGold, a);
    r.popClip();
}

void Moments::drawUnlock(eng::Renderer& r, const Moment& m, double t) {
    const float a = envelope(t, 0.25, 0.5, lasts(m.kind));
    // A ribbon across the field that opens from its middle, with the stage's name on it.
    const float open = static_cast<float>(std::min(1.0, t / 0.25));
    const float w = kFieldRect.w * open, y = kFieldRect.y + 160;  // under the hint that comes with it
    const eng::Rect band{kFieldRect.x + (kFieldRect.w - w) / 2, y, w, 120};
    r.fillRect(band, faded(eng::Color::rgb(0x0b1a2e, 228), a));
    r.fillRect({band.x, band.y, band.w, 3}, faded(kGold, a));
    r.fillRect({band.x, band.y + band.h - 3, band.w, 3}, faded(kGold, a));
    outlinedText(r, "新关卡开启", {kFieldRect.w / 2, y + 36}, 40, kGold, a);
    outlinedText(r, m.text, {kFieldRect.w / 2, y + 88}, 30, eng::Color::rgb(0xfff3d6), a);
    // 探索 lights up where the new stage waits: a frame that swells off the button and fades.
    if (t < 0.9) {
        const float k = static_cast<float>(t / 0.9), grow = 14 * k;
        const eng::Rect b = kExploreMenuRect;
        r.strokeRect({b.x - grow, b.y - grow, b.w + 2 * grow, b.h + 2 * grow}, faded(kGold, 1 - k), 4);
    }
}

void Moments::drawCard(eng::Renderer& r, const Moment& m, double t) {
    const float a = envelope(t, 0.15, 0.4, lasts(m.kind));
    // Pops up past its size and settles, over slowly turning rays.
    const double pop = t < 0.18 ? 0.6 + 0.55 * t / 0.18 : std::max(1.0, 1.15 - 0.15 * (t - 0.18) / 0.15);
    const eng::Vec2 c{360, 560};
    const float turn = static_cast<float>(t) * 0.6f;
    const float raySize = 420 + 30 * std::sin(turn * 4);
    // Its own dark plate, so it reads the same over the field or over the panel it was bought in.
    const eng::Rect plate{c.x - 230, c.y - 205, 460, 410};
    r.fillRect(plate, faded(eng::Color::rgb(0x0a0f1c, 238), a));
    r.strokeRect(plate, faded(kGold, a), 3);
    r.pushClip(plate);
    drawCentred(r, raysArt(tree()->images()), c, raySize, faded(eng::Color{}, a * 0.9f));
    drawCentred(r, glowArt(tree()->images()), c, 300, faded(eng::Color{}, a * 0.8f));
    r.popClip();
    const float size = static_cast<float>(160 * pop);
    const eng::Rect frame{c.x - size / 2 - 8, c.y - size / 2 - 8, size + 16, size + 16};
    r.fillRect(frame, faded(eng::Color::rgb(0x10182a, 240), a));
    r.strokeRect(frame, faded(kGold, a), 3);
    eng::ImagePtr pic = m.kind == Kind::NewHero ? heroPicture(tree()->images(), m.icon)
                                                : soulPicture(tree()->images(), state_.Shouhundata.soulIndex(m.icon));
    if (pic) r.drawImage(*pic, {c.x - size / 2, c.y - size / 2, size, size}, faded(eng::Color{}, a));
    outlinedText(r, m.kind == Kind::NewHero ? "获得新英雄" : "获得新兽魂", {c.x, c.y - 150}, 40, kGold, a);
    outlinedText(r, m.text, {c.x, c.y + 140}, 34, eng::Color::rgb(0xfff3d6), a);
}

void prepareMomentArt(eng::ImageStore& store) {
    glowArt(store);
    ringArt(store);
    raysArt(store);
}

std::unique_ptr<Moments> build时刻(GameState& state, EnemySpawner* spawner, StageMenu* menu) {
    return std::make_unique<Moments>(state, spawner, menu);
}

}  // namespace game
