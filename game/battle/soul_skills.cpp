#include "game/battle/soul_skills.h"

#include <cmath>
#include <string>

#include "engine/core/scene_tree.h"
#include "game/art/effects.h"
#include "game/art/painter.h"
#include "game/battle/bonds.h"
#include "game/battle/enemy_actor.h"

namespace game {

namespace {

constexpr int kNightGodSoul = 17;
constexpr int kThunderSoul = 18;
constexpr float kTau = 6.2831853f;

// Frames kept in the picture store under `prefix`<i>, painted once per game (none: not kept).
template <class Paint>
eng::SpriteFramesPtr storedFrames(eng::ImageStore* store, const std::string& prefix, const char* anim, int count,
                                  double fps, bool loop, Paint&& paint) {
    auto frames = std::make_shared<eng::SpriteFrames>();
    eng::Animation& a = frames->animations[anim];
    a.fps = fps;
    a.loop = loop;
    for (int i = 0; i < count; ++i) {
        const std::string key = prefix + std::to_string(i);
        eng::ImagePtr img = store ? store->get(key) : nullptr;
        if (!img) {
            auto made = paint(i);
            made->compact();
            img = store ? store->putNew(key, std::move(made)) : std::move(made);
        }
        a.frames.push_back(std::move(img));
    }
    return frames;
}

eng::ImageStore* storeOf(eng::SceneTree* tree) { return tree ? &tree->images() : nullptr; }

// A dark crescent rising over the enemies while cyan cuts cross it; it fades on the last frames.
std::shared_ptr<eng::Image> paintNightGod(int i, int n) {
    const int size = 320;
    auto img = std::make_shared<eng::Image>(size, size);
    art::Painter p(*img);
    const float t = (i + 1) / float(n);
    const float fade = t < 0.7f ? 1.f : 1.f - (t - 0.7f) / 0.3f * 0.85f;
    const eng::Vec2 c{size / 2.f, size / 2.f};
    p.glow(c, size * (0.30f + 0.18f * t), art::scaleAlpha(eng::Color::rgb(0x3a1466), 0.85f * fade));
    p.glow(c, size * 0.22f, art::scaleAlpha(eng::Color::rgb(0x7a3acc), 0.6f * fade));
    // The crescent: a pale disc with a darker disc cut over its upper right.
    const float r = size * (0.16f + 0.06f * t);
    p.circle(c, r, art::scaleAlpha(eng::Color::rgb(0xd8e4ff), 0.8f * fade));  // the enemies show through
    p.circle({c.x + r * 0.42f, c.y - r * 0.30f}, r * 0.92f, art::scaleAlpha(eng::Color::rgb(0x2a0e4a), 0.7f * fade));
    // Cuts sweeping across, each a little further along as the frames run.
    for (int k = 0; k < 3; ++k) {
        const float base = k * kTau / 3 + t * 1.4f;
        art::fx::slash(p, c, size * (0.28f + 0.05f * k), base, base + 1.6f * t + 0.4f, 14, eng::Color::rgb(0x30e0e8),
                       fade);
    }
    art::fx::sparks(p, c, size * (0.2f + 0.25f * t), 10, 1700u + uint32_t(i), eng::Color::rgb(0x9ff8ff), fade);
    img->touch();
    return img;
}

// A pink wing-shaped blade pointing right, with a flickering bolt along it.
std::shared_ptr<eng::Image> paintThunderBlade(int i) {
    const int w = 80, h = 44;
    auto img = std::make_shared<eng::Image>(w, h);
    art::Painter p(*img);
    const eng::Vec2 c{w / 2.f, h / 2.f};
    p.glow(c, 30, art::scaleAlpha(eng::Color::rgb(0xff70c8), 0.55f));
    const eng::Vec2 wing[] = {{6, 6}, {50, 16}, {76, 22}, {50, 28}, {6, 38}, {22, 22}};
    p.polygon(wing, art::Paint::linear(eng::Color::rgb(0xffb8e6), eng::Color::rgb(0xff3aa0), {6, 0}, {76, 0}));
    const eng::Vec2 core[] = {{24, 18}, {60, 21}, {72, 22}, {60, 23}, {24, 26}, {32, 22}};
    p.polygon(core, eng::Color::rgb(0xfff0fa));
    // The bolt: a zigzag whose kinks change from frame to frame.
    eng::Vec2 bolt[7];
    uint32_t seed = 900u + uint32_t(i) * 7;
    for (int k = 0; k < 7; ++k) {
        seed = art::hash32(seed + 0x9E3779B9u);
        const float jitter = k == 0 || k == 6 ? 0.f : float(int(seed % 13) - 6);
        bolt[k] = {8 + k * 11.f, 22 + jitter};
    }
    p.stroke(bolt, 3.5f, 1.5f, art::scaleAlpha(eng::Color::rgb(0xfff27a), 0.95f));
    img->touch();
    return img;
}

constexpr const char* kNightGodPrefix = "fx/暗夜神王技能/";
constexpr int kNightGodFrames = 6;

eng::SpriteFramesPtr nightGodFramesIn(eng::ImageStore* store) {
    return storedFrames(store, kNightGodPrefix, "default", kNightGodFrames, 20, false,
                        [](int i) { return paintNightGod(i, kNightGodFrames); });
}

eng::SpriteFramesPtr nightGodFrames(eng::SceneTree* tree) {
    if (tree) tree->images().finish(kNightGodPrefix);  // painted on the helper since its timer started
    return nightGodFramesIn(storeOf(tree));
}

// The frames are 2.5 MB: painted on the store's helper once the skill's timer runs, not for every
// player who never enchants the soul.
void prepareNightGodFrames(eng::ImageStore& store) {
    store.prepare(kNightGodPrefix, [](eng::ImageStore& s) { nightGodFramesIn(&s); });
}

eng::SpriteFramesPtr thunderBladeFrames(eng::SceneTree* tree) {
    return storedFrames(storeOf(tree), "fx/粉翼雷刃使技能/", "default", 4, 12, true, paintThunderBlade);
}

bool hasDefault(const eng::SpriteFramesPtr& f) {
    return f && f->has("default") && !f->animations.at("default").frames.empty();
}

eng::Json targetJson(const ActorRef<EnemyActor>& t) { return t.node() ? eng::Json(t.node()->path()) : eng::Json(); }

}  // namespace

void controlSoulTimer(const GameState& state, eng::Timer& timer, int soulIndex, bool bond) {
    const bool enchanted = soulEnchanted(state, soulIndex);
    const bool home = isHomeStage(state.EnemyState.当前关卡);
    if (enchanted && !home) {
        if (timer.isStopped() && state.Hero.战斗状态 && bond) timer.start();
    } else {
        timer.stop();
    }
}

// --- The night-god skill -------------------------------------------------------------------------

NightGodSkill::NightGodSkill(GameState& state) : eng::AnimatedSprite("暗夜神王技能"), state_(state) {
    visible = false;
    Timer = make<eng::Timer>("Timer", kPeriod, true, false);
    Timer->timeout.connect(life(), [this] { _on_timer_timeout(); });
    animationFinished.connect(life(), [this] { _on_animation_finished(); });
    eng::FieldTable& f = fields();
    f.bind("启动伤害", 启动伤害);
    f.add("计时中", [this] { return eng::Json(!Timer->isStopped()); });
}

void NightGodSkill::update(double dt) {
    控制();
    伤害();
    eng::AnimatedSprite::update(dt);
}

void NightGodSkill::控制() {
    controlSoulTimer(state_, *Timer, kNightGodSoul, state_.HeroData.幻灵剑主羁绊);
    if (!framesAsked_ && !Timer->isStopped() && !hasDefault(frames) && tree()) {
        framesAsked_ = true;
        prepareNightGodFrames(tree()->images());
    }
}

void NightGodSkill::伤害() {
    if (!启动伤害) {
        visible = false;
        return;
    }
    visible = true;
    // A copy: an enemy's own handling may change the list while the log line is written.
    const auto enemies = state_.EnemyState.敌人对象;
    for (const auto& ref : enemies) {
        EnemyActor* e = ref.get();
        if (!e) continue;
        e->Hp -= Number(int64_t(kDamage));
        state_.ShowSkillHurt.暗夜神技伤害 = Number(int64_t(-kDamage));
        state_.Hero.战斗信息.emit(kNightGodLogText, BattleValue(kDamage));
        e->暗夜神技 = true;
    }
}

void NightGodSkill::_on_timer_timeout() {
    // Without its animation a strike would never end, so a strike always has one.
    if (!hasDefault(frames)) frames = nightGodFrames(tree());
    visible = true;
    启动伤害 = true;
    play("default");
}

void NightGodSkill::_on_animation_finished() { 启动伤害 = false; }

std::unique_ptr<NightGodSkill> build暗夜神王技能(GameState& state) {
    auto skill = std::make_unique<NightGodSkill>(state);
    skill->position = {560, 470};  // over the enemies' half of the field
    return skill;
}

// --- The thunder-blade projectile ------------------------------------------------------------------

ThunderBlade::ThunderBlade(GameState& state) : eng::Area("粉翼雷刃使技能", {-22, -14, 44, 28}), state_(state) {
    动画 = make<eng::AnimatedSprite>("AnimatedSprite");
    areaEntered.connect(life(), [this](eng::Area* other) { _on_area_entered(other); });
    eng::FieldTable& f = fields();
    f.add("speed", [this] { return eng::Json(speed); });
    f.add("目标", [this] { return targetJson(目标); });
    f.add("目标位置距离", [this] { return eng::Json::array({目标位置距离.x, 目标位置距离.y}); });
}

void ThunderBlade::onEnter() {
    if (!hasDefault(动画->frames)) 动画->frames = thunderBladeFrames(tree());
    动画->play("default");
}

void ThunderBlade::寻找目标() {
    if (目标.alive()) return;
    目标 = nullptr;
    for (const auto& ref : state_.EnemyState.敌人对象)
        if (ref.alive()) 目标 = ref;  // each in turn: the last one stays
}

void ThunderBlade::fixedUpdate(double dt) {
    寻找目标();
    目标位置距离 = {1, 0};
    if (eng::Node* t = 目标.node()) {
        const eng::Vec2 d = t->globalPosition() - globalPosition();
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // On top of its target it has no way to face: it keeps flying right until the hit.
        if (len > 1e-4f) 目标位置距离 = d * (1 / len);
    }
    position = position + 目标位置距离 * float(double(speed) * dt);
    动画->flipH = 目标位置距离.x < 0;
}

void ThunderBlade::_on_area_entered(eng::Area* other) {
    if (isQueuedForRemoval() || !other || !other->inGroup("敌人")) return;
    EnemyActor* victim = 目标.get();
    // Touching an enemy before it has picked a target: the enemy it touched takes the hit.
    if (!victim) victim = dynamic_cast<EnemyActor*>(other);
    if (victim) victim->Hp -= Number(int64_t(kDamage));
    queueFree();
}

std::unique_ptr<ThunderBlade> make粉翼雷刃使技能(GameState& state) { return std::make_unique<ThunderBlade>(state); }

// --- The projectile launcher -----------------------------------------------------------------------

ThunderBladeLauncher::ThunderBladeLauncher(GameState& state) : eng::Node("粉翼雷刃使技能管理"), state_(state) {
    Timer = make<eng::Timer>("Timer", kPeriod, true, false);
    Timer->timeout.connect(life(), [this] { _on_timer_timeout(); });
    位置 = make<eng::Node>("位置");
    粉翼雷刃使技能 = [&state] { return make粉翼雷刃使技能(state); };
    fields().add("计时中", [this] { return eng::Json(!Timer->isStopped()); });
}

void ThunderBladeLauncher::控制() { controlSoulTimer(state_, *Timer, kThunderSoul, state_.HeroData.光神羁绊); }

void ThunderBladeLauncher::_on_timer_timeout() {
    if (!粉翼雷刃使技能) return;
    std::unique_ptr<ThunderBlade> blade = 粉翼雷刃使技能();
    if (!blade) return;
    blade->position = 位置->position;
    addChild(std::move(blade));
}

std::unique_ptr<ThunderBladeLauncher> build粉翼雷刃使技能管理(GameState& state) {
    auto launcher = std::make_unique<ThunderBladeLauncher>(state);
    launcher->位置->position = {320, 500};  // just ahead of the front hero
    return launcher;
}

}  // namespace game
