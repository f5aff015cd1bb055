#include "game/battle/enemy_actor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "game/battle/bonus_drop.h"
#include "game/battle/enemy_looks.h"
#include "game/battle/enemy_table.h"
#include "game/battle/hero_actor.h"
#include "game/state/game_state.h"
#include "game/state/state_fields.h"
#include "game/ui/name_tag.h"

namespace game {

namespace {
// Views, not C strings: the state is compared several times a step, and against a view the
// lengths decide first, with no strlen and no library call.
constexpr std::string_view kOver = "over";
constexpr std::string_view kIdle = "idle";
constexpr std::string_view kAttack1 = "attack1", kAttack2 = "attack2";

eng::Json refJson(const eng::Node* n) { return n ? eng::Json(n->path()) : eng::Json(); }

// The body drops in and fades up for a moment after the enemy enters: drawn so, with nothing of
// the enemy moved (its area, markers and timers are where they were from its first frame).
class EnteringSprite : public eng::AnimatedSprite {
public:
    EnteringSprite(std::string name, float drop, double seconds)
        : eng::AnimatedSprite(std::move(name)), drop_(drop), seconds_(seconds) {}
    void onEnter() override { enteredAt_ = tree()->gameTime(); }
    void draw(eng::Renderer& r) override {
        const double t = tree() ? (tree()->gameTime() - enteredAt_) / seconds_ : 1;
        if (t >= 1) return eng::AnimatedSprite::draw(r);
        const float k = static_cast<float>(std::max(0.0, t));
        const eng::Vec2 at = position;
        const eng::Color tint = modulate;
        position.y -= std::round(drop_ * (1 - k) * (1 - k));
        modulate = tint.withAlpha(static_cast<uint8_t>(tint.a * std::min(1.f, 0.15f + k)));
        eng::AnimatedSprite::draw(r);
        position = at;
        modulate = tint;
    }

private:
    float drop_;
    double seconds_;
    double enteredAt_ = 0;
};
}  // namespace

// --- Stats ---

EnemyStats EnemyStats::fromLevelRecord(const Record& level) {
    EnemyStats s;
    s.Hp = level.num("Hp");
    if (const Record::Value* lv = level.find("Lv")) s.Lv = format(*lv);
    s.AttackDamage = level.num("AttackDamage");
    s.AttackSpeed = level.num("AttackSpeed");
    return s;
}

// --- Construction ---

EnemyActor::EnemyActor(GameState& state, const EnemyKind& kind)
    : EnemyActor(state, Build{kind.name}) {
    kind_ = &kind;
}

EnemyActor::EnemyActor(GameState& state, const Build& b)
    : eng::Area(b.name), state_(state), attackText_(b.attackText), experience_(b.experience), bodySize_(b.bodySize) {
    addToGroup("敌人");
    makeParts(b);
}

EnemyActor::~EnemyActor() = default;

// The actor's scene. Its origin is where it stands; the body is drawn above it, facing left.
void EnemyActor::makeParts(const Build& b) {
    const float s = static_cast<float>(b.bodySize);
    // The sprite's ground line is at 90% of the frame.
    const eng::Vec2 bodyCentre{0, -0.4f * s};
    shape = {-0.3f * s, -0.8f * s, 0.6f * s, 0.78f * s};

    // A boss comes down from higher and takes longer about it.
    Body = make<EnteringSprite>("Body", b.label ? 36.f : 90.f, b.label ? 0.3 : 0.5);
    Body->position = bodyCentre;
    Body->flipH = true;
    Body->animationFinished.connect(life(), [this] { _on_body_animation_finished(); });

    受击特效 = make<eng::AnimatedSprite>(b.hitFlashName);
    受击特效->position = bodyCentre;
    受击特效->visible = false;
    受击特效->animationFinished.connect(life(), [this] { 受击特效->visible = false; });

    const float barW = std::max(90.f, 0.7f * s);
    const float barY = -0.88f * s;  // above horns, hats and crowns
    NodeUI = make<eng::Node>("NodeUI");
    Hpbar = NodeUI->make<eng::ProgressBar>("Hpbar", eng::Vec2{barW, 12});
    Hpbar->position = {-barW / 2, barY};
    Hpbar->fill = eng::Color::rgb(0xE0413A);
    Hpbar->back = eng::Color::rgb(0x2A1618, 220);
    Hpbar->mouse = eng::Control::Mouse::Ignore;
    Hpbar->minValue = 0;
    Hpbar->step = 1;
    if (b.label) {
        ShowLv = NodeUI->make<NameTag>("ShowLv");
        ShowLv->setRect({-110, barY - 30, 220, 28});
    }

    // Floating texts are 200×40 boxes placed by their top-left corner: centre them over the bar.
    HurtNumPos = make<eng::Node>("HurtNumPos");
    HurtNumPos->position = {-100, barY - (b.label ? 72.f : 48.f)};
    UILayer = make<eng::OverlayLayer>("UILayer", 2);

    // Repeating: the period is AttackSpeed exactly while a target is held.
    AttackSpeedTimer = make<eng::Timer>("AttackSpeedTimer", 3.0, false, false, eng::Timer::Mode::Fixed);
    AttackSpeedTimer->timeout.connect(life(), [this] { _on_attack_speed_timeout(); });
}

void EnemyActor::describeFields() {
    auto& f = fields();
    auto setNumber = [](Number& dst) {
        return [&dst](const eng::Json& j) {
            auto n = numberFromJson(j);
            if (!n) return false;
            dst = *n;
            return true;
        };
    };
    f.add("Hp", [this] { return eng::Json(Hp.value()); },
          [this](const eng::Json& j) {
              auto n = numberFromJson(j);
              if (!n) return false;
              Hp = *n;
              return true;
          });
    if (ShowLv) f.bind("Lv", Lv);
    f.add("AttackDamage", [this] { return toJson(AttackDamage); }, setNumber(AttackDamage));
    f.add("AttackSpeed", [this] { return toJson(AttackSpeed); }, setNumber(AttackSpeed));
    f.add("Type", [this] { return eng::Json(Type); },
          [this](const eng::Json& j) {
              if (!j.is_number_integer()) return false;
              Type = j.get<int64_t>();
              return true;
          });
    f.add("HeroTarget", [this] { return refJson(HeroTarget.node()); });
    f.bind("AnimatedState", AnimatedState);
    f.add("Init_Hp", [this] { return eng::Json(Init_Hp); },
          [this](const eng::Json& j) {
              if (!j.is_number_integer()) return false;
              Init_Hp = j.get<int64_t>();
              return true;
          });
    f.bind("暗夜神技", 暗夜神技);
}

// --- Entry ---

void EnemyActor::onEnter() {
    if (!Body->frames) Body->frames = lookFrames();
    if (!受击特效->frames) 受击特效->frames = hitFlashFrames(*tree(), bodySize_);

    Hpbar->maxValue = static_cast<double>(Hp.value());
    Hpbar->setValue(static_cast<double>(Hp.value()));
    if (ShowLv) ShowLv->text = name() + "Lv:" + Lv;
    Init_Hp = Hp.value();
    AttackSpeedTimer->waitTime = AttackSpeed.toReal();
    // Only the end of the death animation takes it out again; when the whole scene goes, the
    // scene's set-up empties the list.
    state_.EnemyState.敌人对象.emplace_back(this);
    listed_ = true;
    Body->play(AnimatedState);  // so it shows from its first frame
}

eng::SpriteFramesPtr EnemyActor::lookFrames() { return enemyFrames(*tree(), *kind_); }

// --- Fixed update ---

void EnemyActor::fixedUpdate(double) {
    UpdateAnimateds();
    GetHeroObject();
    UpdateBar();
    Over();
}

void EnemyActor::UpdateAnimateds() { Body->play(AnimatedState); }

void EnemyActor::GetHeroObject() {
    if (!HeroTarget.alive() && AnimatedState != kOver) {
        AttackSpeedTimer->stop();
        AnimatedState = kIdle;
        auto& heroes = state_.Hero.已上阵的英雄;
        if (!heroes.empty()) {
            auto i = tree()->random().range(0, static_cast<int64_t>(heroes.size()) - 1);
            HeroTarget = heroes[static_cast<size_t>(i)];
        }
        return;
    }
    if (AnimatedState != kOver) {
        if (AttackSpeedTimer->isStopped()) AttackSpeedTimer->start();
    } else {
        AttackSpeedTimer->stop();
    }
}

void EnemyActor::UpdateBar() {
    if (Hp.value() != Init_Hp && AnimatedState != kOver) {
        受击特效->visible = true;
        受击特效->play("0");
        tree()->playSound("hit");
        const Number lost = Hp.value() - Init_Hp;
        FloatingText* last = lastHurtNum_.get();
        if (!last || !last->feed(lost)) {
            Create_HurtNum(format(lost));
            if ((last = lastHurtNum_.get())) last->setTotal(lost);
        }
        激活暗夜神技伤害特效();
        Init_Hp = Hp.value();
    }
    Hpbar->setValue(static_cast<double>(Hp.value()));
}

void EnemyActor::Over() {
    if (Hp <= 0) {
        AnimatedState = kOver;
        NodeUI->visible = false;
    }
}

void EnemyActor::Create_HurtNum(const std::string& text) {
    auto t = HurtNum();
    t->num = text;
    t->position = HurtNumPos->position;
    lastHurtNum_ = t.get();
    UILayer->add(std::move(t));
}

void EnemyActor::激活暗夜神技伤害特效() {
    if (!暗夜神技) return;
    state_.ShowSkillHurt.创建提示("暗夜神技", state_.ShowSkillHurt.暗夜神技伤害, "青色", HurtNumPos->position, UILayer);
    暗夜神技 = false;
}

// --- Attack ---

void EnemyActor::_on_attack_speed_timeout() {
    // "over" is final: a tick that lands in the update the enemy died in does nothing.
    if (AnimatedState == kOver) return;
    AnimatedState = "attack" + std::to_string(tree()->random().range(1, 2));
    HeroActor* hero = HeroTarget.get();
    if (!hero) return;
    hero->敌人的伤害值 = AttackDamage;
    state_.Hero.战斗信息.emit(attackText_, BattleValue(AttackDamage));
}

// --- Death ---

void EnemyActor::_on_body_animation_finished() {
    if (AnimatedState == kOver) {
        // An attack that ends in the update the enemy died in is not its death animation.
        if (Body->animation() != kOver || !listed_) return;
        if (HeroActor* hero = HeroTarget.get()) {
            hero->敌人经验值 += experience_;
            state_.Hero.战斗信息.emit("英雄获得经验+", BattleValue(experience_));
            payDrop();
        }
        auto& list = state_.EnemyState.敌人对象;
        std::erase_if(list, [this](const ActorRef<EnemyActor>& r) { return r.node() == this; });
        listed_ = false;
        queueFree();
    } else if (AnimatedState == kAttack1 || AnimatedState == kAttack2) {
        AnimatedState = kIdle;
    }
}

void EnemyActor::payDrop() { 死亡奖励(); }

void EnemyActor::死亡奖励() {
    if (!kind_) return;
    applyDrop(state_, rollDeath(*kind_, tree()->random()));
}

// --- Makers ---

std::unique_ptr<EnemyActor> makeEnemy(GameState& state, const EnemyKind& kind, const EnemyStats& stats) {
    auto e = std::make_unique<EnemyActor>(state, kind);
    e->Hp = stats.Hp;
    e->Lv = stats.Lv;
    e->AttackDamage = stats.AttackDamage;
    e->AttackSpeed = stats.AttackSpeed;
    return e;
}

std::unique_ptr<EnemyActor> makeEnemy(GameState& state, std::string_view kindName, const Record& level) {
    const EnemyKind* k = findEnemyKind(kindName);
    if (!k) return nullptr;
    return makeEnemy(state, *k, EnemyStats::fromLevelRecord(level));
}

}  // namespace game
