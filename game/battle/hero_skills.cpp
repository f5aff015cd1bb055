/*
 * Timers drive everything here, and addHeroSkills() hangs the parts on a hero's actor. A
 * launcher's timer builds a projectile from a template; the projectile picks an enemy from the
 * shared GameState, steers at it in each fixed step and lowers its Hp, either on touch or through
 * a strike timer. The ward raises DefenseValue in one hero's record for a while, then lowers it.
 * Since that raised record can reach the disk, the amount is written beside it, and entering the
 * tree settles any amount left over before a new one goes on.
 */
#include "game/battle/hero_skills.h"

#include <cmath>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/settings/settings_file.h"
#include "game/art/effects.h"
#include "game/art/painter.h"
#include "game/battle/enemy_actor.h"
#include "game/battle/hero_actor.h"
#include "game/save/auto_save.h"
#include "game/save/save_folder.h"
#include "game/save/save_set.h"
#include "game/state/game_state.h"
#include "game/state/stage_table.h"

namespace game {

namespace {

constexpr int k幻灵剑主 = 11;
constexpr const char* kEnemyGroup = "敌人";
constexpr const char* kSwordRecordFile = "hljz.cfg";  // Auto's file of the 幻灵剑主 record
constexpr double kLightPeriod = 2.0;                   // seconds between light projectiles
constexpr double kSwordPeriod = 3.0;                   // seconds between sword projectiles
constexpr float kProjectileScale = 1.4f;               // drawn a little larger than painted, to read on a phone
// A projectile homes on its target's feet; it is drawn at the body's height, so it flies into the
// body and never below the field.
constexpr eng::Vec2 kProjectileLift{0, -28};

// The home stage is tested as well as the battle flag, so a flag still set there starts no skill.
bool fighting(const GameState& s) { return !isHomeStage(s.EnemyState.当前关卡) && s.Hero.战斗状态; }

// Both levels can be empty: the lookup may give no slot, and the slot may hold no record. Callers
// must handle nullptr.
Record* swordRecord(GameState& s) {
    RecordPtr* r = s.Hero.record(k幻灵剑主);
    return r && *r ? r->get() : nullptr;
}

// --- Looks -----------------------------------------------------------------------------------------

using Draw = void (*)(art::Painter&, float t);

// Paints all pictures up front. t runs from 0 up to but not including 1: with count 6 it is 0, 1/6
// ... 5/6. A full sine turn over t therefore loops without showing the same picture twice at the
// seam.
eng::SpriteFramesPtr frames(const char* anim, int size, int count, double fps, bool loop, Draw draw) {
    eng::Animation a;
    a.fps = fps;
    a.loop = loop;
    for (int i = 0; i < count; ++i) {
        auto img = std::make_shared<eng::Image>(size, size);
        art::Painter p(*img);
        draw(p, float(i) / float(count));
        a.frames.push_back(std::move(img));
    }
    auto sf = std::make_shared<eng::SpriteFrames>();
    sf->animations[anim] = std::move(a);
    return sf;
}

constexpr float kTau = 6.2831853f;

void drawLightOrb(art::Painter& p, float t) {  // a pulsing golden orb with a short trail
    const float pulse = 1 + 0.12f * std::sin(t * kTau);
    p.glow({40, 32}, 22 * pulse, art::scaleAlpha(eng::Color::rgb(0xfff2a8), 0.45f));
    art::fx::orb(p, {40, 32}, 9 * pulse, {1, 0}, 24, eng::Color::rgb(0xffe066));
    art::fx::star(p, {40, 32}, 13, eng::Color::rgb(0xffffff), 0.9f, t * kTau / 4);
}

void drawSwordWave(art::Painter& p, float t) {  // a violet crescent with cyan sparks
    const float flicker = 0.85f + 0.15f * std::sin(t * kTau);
    p.glow({36, 32}, 24, art::scaleAlpha(eng::Color::rgb(0xb48cff), 0.35f * flicker));
    art::fx::wave(p, {36, 32}, 20, eng::Color::rgb(0xc9a6ff), flicker);
    // The seed changes with the frame so the sparks jump about: for six frames t * 8 truncates to
    // 0, 1, 2, 4, 5, 6, six different seeds. The same frame gets the same seed whenever it is
    // painted.
    art::fx::sparks(p, {28, 32}, 18, 5, 31u + uint32_t(t * 8), eng::Color::rgb(0x8ff4ff), 0.8f);
}

void drawDefenceAura(art::Painter& p, float t) {  // a steady violet ward around the body
    // The swell is at most 6 percent, so the largest ring radius, 66, peaks near 70 and stays
    // inside the 80 pixels between centre and edge.
    const float breathe = 1 + 0.06f * std::sin(t * kTau);
    const eng::Color violet = eng::Color::rgb(0x9d7bff), pale = eng::Color::rgb(0xe4dcff);
    p.glow({80, 80}, 62 * breathe, art::scaleAlpha(violet, 0.22f));
    art::fx::shock(p, {80, 80}, 54 * breathe, 66 * breathe, 4, violet, 0.8f);
    art::fx::shock(p, {80, 80}, 44 * breathe, 56 * breathe, 2, pale, 0.5f);
    art::fx::star(p, {80 + 40 * std::cos(t * kTau), 80 + 50 * std::sin(t * kTau)}, 8, pale, 0.9f);
}

// --- The bonus file ------------------------------------------------------------------------------------

SaveFolder::Entry bonusEntry(int64_t value) {
    eng::SettingsFile f;
    f.set("heros", "yw", value);
    return {kDefenceBonusFile, std::move(f), {}};
}

// The bonus still to take off and the record that carries it land in one commit, so the disk
// never holds a raised record without its bonus noted, nor a note the record does not carry.
void writeSwordRecordAndBonus(GameState& state, SaveFolder* folder, int64_t bonus) {
    // Without a folder the bonus lives in memory only. The record's content is taken during this
    // call, so callers must change DefenseValue first, or the old value is stored beside the new
    // note.
    if (!folder) return;
    std::vector<SaveFolder::Entry> files;
    files.push_back(bonusEntry(bonus));
    if (const SaveFile* f = autoSaveFile(kSwordRecordFile))
        files.push_back(SaveFolder::Entry{std::string(f->name), contentOf(state, *f), {}});
    folder->commit(std::move(files));
}

// The pending bonus the file holds: only a value this game writes (0..500) counts; anything else
// marks the file damaged and counts as none.
int64_t readBonusFile(SaveFolder* folder) {
    if (!folder) return 0;
    eng::SettingsFile f;
    if (!folder->load(kDefenceBonusFile, f)) return 0;
    const eng::Value* v = f.read("heros", "yw");
    std::optional<int64_t> whole;
    if (v) {
        if (const auto* i = v->get_if<int64_t>()) whole = *i;
        // A number stored as a double is cut to its whole part, 499.9 to 499. The finite and 1e15
        // tests come before the cast because converting NaN or a value beyond int64_t is
        // undefined.
        if (const auto* d = v->get_if<double>(); d && std::isfinite(*d) && std::fabs(*d) < 1e15) whole = int64_t(*d);
    }
    if (!whole || *whole < 0 || *whole > kDefenceBonus) {
        folder->markDamaged(kDefenceBonusFile);
        return 0;
    }
    return *whole;
}

}  // namespace

// With 500 noted and a record at 620, the record drops to 120 and is committed together with a
// note of 0. With nothing pending only the note is written, which also replaces a missing or
// damaged file. A second call then finds 0 and takes nothing more.
int64_t takeOffDefenceBonus(GameState& state, SaveFolder* folder) {
    const int64_t pending = readBonusFile(folder);
    Record* r = swordRecord(state);
    if (pending != 0 && r) r->set("DefenseValue", r->num("DefenseValue") - Number(pending));
    if (pending != 0)
        writeSwordRecordAndBonus(state, folder, 0);
    else if (folder)
        folder->commit({bonusEntry(0)});
    return r ? pending : 0;
}

// --- Projectiles ----------------------------------------------------------------------------------------

HomingSkill::HomingSkill(std::string name, GameState& state)
    : eng::Area(std::move(name), eng::Rect{-14, -14, 28, 28}), state_(state) {
    areaEntered.connect(life(), [this](eng::Area* other) {
        // Removal is deferred, so a projectile that has already struck can still meet another
        // enemy; the queued test keeps it from hitting twice.
        if (!other || isQueuedForRemoval() || !other->inGroup(kEnemyGroup)) return;
        if (auto* enemy = dynamic_cast<EnemyActor*>(other)) hit(*enemy);
    });
    auto& f = fields();
    f.add("speed", [this] { return eng::Json(speed); });
    f.add("目标", [this] {
        eng::Node* n = 目标.node();
        return n ? eng::Json(n->path()) : eng::Json();
    });
    f.add("目标位置距离", [this] { return eng::Json::array({目标位置距离.x, 目标位置距离.y}); });
}

void HomingSkill::fixedUpdate(double dt) {
    // A living target is kept even when newer enemies appear; a new one is chosen only once it is
    // gone.
    if (!目标.alive()) {
        const auto& enemies = state_.EnemyState.敌人对象;
        目标 = enemies.empty() ? ActorRef<EnemyActor>() : enemies.back();
    }
    目标位置距离 = {1, 0};
    if (eng::Node* t = 目标.node()) {
        const eng::Vec2 d = t->globalPosition() - globalPosition();
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // A target 30 right and 40 down is 50 away, giving the direction (0.6, 0.8). At almost no
        // distance the division would blow up, so the default direction, right, stays.
        if (len > 1e-4f) 目标位置距离 = {d.x / len, d.y / len};
    }
    // Scaling by dt keeps the speed independent of the step length: 300 pixels per second over
    // 1/60 s moves 5 pixels.
    const float step = float(double(speed) * dt);
    position = position + eng::Vec2{目标位置距离.x * step, 目标位置距离.y * step};
}

LightSkill::LightSkill(GameState& state) : HomingSkill("光神技能", state) {}

void LightSkill::hit(EnemyActor& touched) {
    touched.Hp -= Number(kDamage);
    queueFree();
}

SwordSkill::SwordSkill(GameState& state) : HomingSkill("幻灵剑主技能", state) {
    伤害间隔 = make<eng::Timer>("伤害间隔", kInterval, /*oneShot=*/true, /*autostart=*/false, eng::Timer::Mode::Fixed);
    // Both timers and the movement use fixed time, so strikes and lifetime stay in step with the
    // flight.
    伤害间隔->timeout.connect(life(), [this] { _on_伤害间隔_timeout(); });
    消失时间 = make<eng::Timer>("消失时间", kLifetime, /*oneShot=*/true, /*autostart=*/true, eng::Timer::Mode::Fixed);
    消失时间->timeout.connect(life(), [this] { queueFree(); });
    fields().bind("触发伤害", 触发伤害);
}

void SwordSkill::fixedUpdate(double dt) {
    HomingSkill::fixedUpdate(dt);
    // The strike timer is one-shot and is armed again here after each strike. The first strike
    // therefore comes 0.5 s after the touch, not at the touch itself.
    if (触发伤害 && 伤害间隔->isStopped()) 伤害间隔->start();
}

void SwordSkill::_on_伤害间隔_timeout() {
    // The strike lands on the chosen target, which need not be the enemy touched. If the target is
    // gone this strike is lost, and the next fixed step looks for another.
    if (EnemyActor* t = 目标.get()) t->Hp -= Number(kDamage);
}

// Only arms the strikes; the projectile lives on until its lifetime timer ends it.
void SwordSkill::hit(EnemyActor&) { 触发伤害 = true; }

// --- Launcher ---------------------------------------------------------------------------------------------

SkillLauncher::SkillLauncher(GameState& state, bool HeroDataGlobal::*bond, double period, Template projectile)
    : eng::Node("技能发射位置"), 技能模板(std::move(projectile)), state_(state), bond_(bond) {
    发射计时 = make<eng::Timer>("发射计时", period, /*oneShot=*/false, /*autostart=*/true, eng::Timer::Mode::Fixed);
    发射计时->timeout.connect(life(), [this] { _on_发射计时_timeout(); });
}

void SkillLauncher::_on_发射计时_timeout() {
    // The timer repeats whatever the state, so a tick that fails these tests is skipped, not saved
    // up for later.
    if (!fighting(state_) || !(state_.HeroData.*bond_) || !技能模板) return;
    if (auto p = 技能模板()) addChild(std::move(p));
}

// --- Defence skill ----------------------------------------------------------------------------------------

DefenceSkill::DefenceSkill(GameState& state, SaveFolder* folder)
    : eng::AnimatedSprite("触发防御技能"), state_(state), folder_(folder) {
    visible = false;
    触发技能 = make<eng::Timer>("触发技能", kTriggerWait, /*oneShot=*/true, /*autostart=*/false);
    触发技能->timeout.connect(life(), [this] { _on_触发技能_timeout(); });
    技能维持 = make<eng::Timer>("技能维持", kDuration, /*oneShot=*/true, /*autostart=*/false);
    技能维持->timeout.connect(life(), [this] { _on_技能维持_timeout(); });
    fields().bind("技能状态", 技能状态);
    fields().add("初始化的防御值", [this] { return eng::Json(初始化的防御值); });
}

// Runs before any new bonus: a raised record loaded from disk is lowered first, so the next 500
// cannot pile on top of it.
void DefenceSkill::onEnter() {
    if (!folder_ && tree())
        if (AutoSave* a = findAutoSave(*tree())) folder_ = &a->folder();
    takeOffDefenceBonus(state_, folder_);
    初始化的防御值 = 0;
}

void DefenceSkill::update(double dt) {
    eng::AnimatedSprite::update(dt);
    if (fighting(state_) && 触发技能->isStopped() && !技能状态) {
        触发技能->start();
        // Set when the wait begins, not when the bonus goes on. It stops this method from starting
        // another wait while the bonus that follows is running.
        技能状态 = true;
    }
}

void DefenceSkill::_on_触发技能_timeout() {
    // Only one bonus may be on at a time: a second 500 would raise the record by 1000 while the
    // note still said 500.
    if (!技能维持->isStopped()) return;
    技能维持->start();
    visible = true;
    play("0");
    if (Record* r = swordRecord(state_)) {
        r->set("DefenseValue", r->num("DefenseValue") + Number(kDefenceBonus));
        // Must be set before writeBonus(), which writes this field as the note.
        初始化的防御值 = kDefenceBonus;
        writeBonus();
    }
    触发技能->stop();
}

void DefenceSkill::_on_技能维持_timeout() {
    技能维持->stop();
    技能状态 = false;
    visible = false;
    const int64_t taken = takeOffDefenceBonus(state_, folder_);
    // Normally 500 - 500 = 0. With no folder, or a note that could not be read, taken is 0 and the
    // full 500 remains for the step below.
    初始化的防御值 -= taken;
    // What the file did not account for (it could not be read back) still comes off.
    if (初始化的防御值 > 0) {
        if (Record* r = swordRecord(state_)) r->set("DefenseValue", r->num("DefenseValue") - Number(初始化的防御值));
    }
    初始化的防御值 = 0;
    writeBonus();
    // The wait may already be running, because update() can start it during the bonus; it is then
    // left to run on.
    if (触发技能->isStopped()) 触发技能->start();
}

void DefenceSkill::writeBonus() { writeSwordRecordAndBonus(state_, folder_, 初始化的防御值); }

// --- Building ---------------------------------------------------------------------------------------------

void addHeroSkills(HeroActor& actor, GameState& state) {
    const bool sword = actor.member().code == k幻灵剑主;
    // The launcher stands at the hero's chest, the projectiles start there and fly off.
    const eng::Vec2 chest{24, -60};
    if (sword) {
        // Painted once per actor and shared: the template captures the pointer, so firing a
        // projectile paints nothing. It captures state by reference, so state must outlive the
        // launcher.
        auto look = frames("default", 64, 6, 12, true, drawSwordWave);
        auto launcher = std::make_unique<SkillLauncher>(state, &HeroDataGlobal::幻灵剑主羁绊, kSwordPeriod,
                                                        [&state, look]() -> std::unique_ptr<eng::Node> {
                                                            auto p = std::make_unique<SwordSkill>(state);
                                                            p->动画 = p->make<eng::AnimatedSprite>("动画", look);
                                                            p->动画->scale = kProjectileScale;
                                                            p->动画->position = kProjectileLift;
                                                            p->动画->play("default");
                                                            return p;
                                                        });
        launcher->position = chest;
        actor.add(std::move(launcher));

        auto defence = std::make_unique<DefenceSkill>(state);
        // The animation must be named "0", the name the trigger handler plays.
        defence->frames = frames("0", 160, 8, 8, true, drawDefenceAura);
        // Around the body only: the ward stays under the bars and the name above the head.
        defence->scale = 0.82f;
        defence->position = {0, -45};
        actor.add(std::move(defence));
    } else {
        // Every other code lands here, so callers must pass only heroes that carry skills.
        auto look = frames("default", 64, 6, 12, true, drawLightOrb);
        auto launcher = std::make_unique<SkillLauncher>(state, &HeroDataGlobal::光神羁绊, kLightPeriod,
                                                        [&state, look]() -> std::unique_ptr<eng::Node> {
                                                            auto p = std::make_unique<LightSkill>(state);
                                                            p->动画 = p->make<eng::AnimatedSprite>("动画", look);
                                                            p->动画->scale = kProjectileScale;
                                                            p->动画->position = kProjectileLift;
                                                            p->动画->play("default");
                                                            return p;
                                                        });
        launcher->position = chest;
        actor.add(std::move(launcher));
    }
}

}  // namespace game
