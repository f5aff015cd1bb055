/*
 * Each fixed step runs one hero's battle turn: the sync drinks a pending potion and copies the
 * stat record to the bars and label, then come healing, targeting, experience, damage and the
 * death check, and the animation is played last. The record holds the lasting numbers, while the
 * pending fields carry hand-offs from outside and are zeroed once consumed. Damage itself is dealt
 * from the attack timer's timeout, which the targeting step starts. The state string links the
 * steps, since it is both the mode they test and the name of the body animation. The builder must
 * wire the parts before the actor enters the tree, because entry already writes to the bars.
 */
#include "game/battle/hero_actor.h"

#include <algorithm>
#include <string>

#include "engine/core/scene_tree.h"
#include "game/battle/enemy_actor.h"
#include "game/battle/hero_looks.h"
#include "game/battle/hero_skills.h"
#include "game/state/game_state.h"
#include "game/state/state_fields.h"
#include "game/ui/name_tag.h"

namespace game {

namespace {
// Views: the state is compared several times a step (see enemy_actor.cpp).
constexpr std::string_view kIdle = "idle";
constexpr std::string_view kOver = "over";
constexpr double kFlashTime = 0.15;  // seconds the body stays tinted red after a loss
const eng::Color kFlashTint{255, 90, 90, 255};
const eng::Color kNoTint{255, 255, 255, 255};

// These two are indices into Wup.物品数量, not amounts.
constexpr int kCoagulatedBottle = 5;  // heals 50
constexpr int kBloodBottle = 0;       // heals 10
}  // namespace

// The member entry is held by reference and must outlive the actor. The part pointers are still
// null here, so an actor made without buildHeroActor can't enter the tree: onEnter's sync
// dereferences the bars.
HeroActor::HeroActor(GameState& state, const HeroMember& member)
    : eng::Area(member.name, eng::Rect{-38, -102, 76, 100}),
      最大攻击速度(member.最大攻击速度),
      state_(state),
      member_(member) {
    registerFields();
}

// A record for this member's code must exist, as both dereferences are unchecked.
Record& HeroActor::record() const { return **state_.Hero.record(member_.code); }

// A field is found by name once; afterwards its remembered place is used for as long as the
// record keeps the layout it was found in, so a record that gained or lost a key, or was replaced
// or assigned by a load, is searched again.
Record::Value* HeroActor::search(Record& r, Slot& s) {
    const auto& e = r.entries();
    for (size_t i = 0; i < e.size(); ++i)
        if (e[i].first == s.key) {
            s.at = i;
            s.layout = r.layout();
            return const_cast<Record::Value*>(&e[i].second);
        }
    // Layout 0 marks the place as unknown, so a key that is missing now is searched for again at
    // the next access and found if it has been added since.
    s.layout = 0;
    return nullptr;
}

// An existing entry is overwritten in place, whatever kind of value it held. A missing key is
// added through the record instead, which changes the layout and makes the other slots search
// again.
void HeroActor::set(Record& r, Slot& s, Number v) {
    if (Record::Value* cur = field(r, s))
        *cur = Record::Value(v);
    else
        r.set(s.key, v);
}

// --- Entry and the fixed update -----------------------------------------------------------------

void HeroActor::onEnter() {
    // The hero enters at full health, soul bonus included: MaxHp 100 with a bonus of 30 gives Hp
    // 130.
    Record& r = record();
    set(r, slots_.Hp, num(r, slots_.MaxHp) + state_.Shouhundata.兽魂的最大血量加成总和);
    state_.Hero.已上阵的英雄.push_back(ActorRef<HeroActor>(this));
    state_.Hero.英雄名字.push_back(member_.name);
    // Syncing now fills the bars, StateHp and MaxHp before the first fixed update; until then the
    // mirrors still hold 0.
    外部数据同步到本地();
}

// The order matters. The death check reads the bar written by the sync, and play() comes last so
// that a state changed and changed back within the step never reaches the sprite.
void HeroActor::fixedUpdate(double) {
    外部数据同步到本地();
    自动回血();
    攻击敌人();
    英雄升级();
    英雄受伤();
    死亡函数();
    身体动画->play(动画状态标记);
}

void HeroActor::外部数据同步到本地() {
    Record& r = record();
    const Number barMax = num(r, slots_.MaxHp) + state_.Shouhundata.兽魂的最大血量加成总和;
    血量条->maxValue = barMax.toReal();
    MaxHp = barMax;
    const Number lv = num(r, slots_.Lv);
    Lv = lv.toInteger();
    MaxLV = num(r, slots_.MaxLV).toInteger();

    // Hp is not capped here: 95 of 100 plus a potion of 10 is stored as 105. Zero means that no
    // potion is pending.
    auto potion = [&] {
        if (血瓶回血量 == 0) return;
        if (member_.potionAtFullHealth || num(r, slots_.Hp) < barMax) {
            set(r, slots_.Hp, num(r, slots_.Hp) + 血瓶回血量);
            playEffect(加血动画, "addhp");
            if (tree()) tree()->playSound("heal");
        }
        血瓶回血量 = 0;  // a potion that arrives at full health is lost
    };
    // StateHp is read back from the bar rather than from the record, so item use sees the same
    // rounded value as the death check.
    auto bar = [&] {
        血量条->setValue(num(r, slots_.Hp).toReal());
        StateHp = Number(血量条->value());
    };
    // The order decides whether a potion can save a hero whose Hp has reached 0. With 10 pending,
    // bar first leaves the bar at 0 and the death check fires although Hp is now 10; potion first
    // puts the bar at 10 and the hero lives.
    if (member_.barBeforePotion) {
        bar();
        potion();
    } else {
        potion();
        bar();
    }

    // The maximum goes in before the value, so that after a level-up the value is set against the
    // new limit.
    经验条->maxValue = num(r, slots_.ExpMaxValue).toReal();
    经验条->setValue(num(r, slots_.ExpState).toReal());
    if (!shownLv_ || !shownLv_->sameAs(lv)) {  // the text is made only when the level changes
        shownLv_ = lv;
        显示等级->text = std::string(member_.name) + "Lv" + format(lv);
    }
}

void HeroActor::自动回血() {
    // The threshold is a fraction of full health, soul bonus included: 0.3 of 200 starts healing
    // below 60. Zero or less turns healing off.
    const double threshold = state_.AddHp.加血百分比;
    if (动画状态标记 == kOver || !(threshold > 0)) return;
    Record& r = record();
    const Number full = num(r, slots_.MaxHp) + state_.Shouhundata.兽魂的最大血量加成总和;
    if (!(num(r, slots_.Hp) < full * Number(threshold))) return;

    playEffect(加血动画, "addhp");  // even with no bottle left
    // Looking at the counts is not a change of them; taking a bottle is.
    const TrackedList<int64_t>& counts = state_.Wup.物品数量;
    // The stronger bottle goes first, and at most one is used per step. With full health 200,
    // threshold 0.5 and Hp 30, one coagulated bottle gives 80, still below 100, so the next step
    // takes another and reaches 130.
    if (counts[kCoagulatedBottle] > 0) {
        set(r, slots_.Hp, num(r, slots_.Hp) + Number(50));
        floatText(false, "50");
        --state_.Wup.物品数量[kCoagulatedBottle];
    } else if (counts[kBloodBottle] > 0) {
        set(r, slots_.Hp, num(r, slots_.Hp) + Number(10));
        floatText(false, "10");
        --state_.Wup.物品数量[kBloodBottle];
    }
}

void HeroActor::攻击敌人() {
    // A member without keepTargetWhileDying goes on while dying, and losing its target then sets
    // the state to idle below. 死亡函数 puts "over" back later in the same step for as long as the bar
    // reads 0.
    if (member_.keepTargetWhileDying && 动画状态标记 == kOver) return;
    if (敌人目标对象.alive()) {
        // AttackSpeed is the wait in seconds, so lower is faster, and 最大攻击速度 is its floor: 0.9
        // against a floor of 1.0 waits 1.0. The timer is started only when stopped, so a level
        // gained during a wait counts from the next one.
        if (攻击速度->isStopped())
            攻击速度->start(std::max(num(record(), slots_.AttackSpeed).toReal(), 最大攻击速度));
        return;
    }
    // Without a live target the pending strike is cancelled. The newest enemy is chosen now, but
    // the timer starts in the next step; while the list is empty this branch repeats and keeps the
    // hero idle.
    攻击速度->stop();
    动画状态标记 = kIdle;
    const auto& enemies = state_.EnemyState.敌人对象;
    敌人目标对象 = enemies.empty() ? ActorRef<EnemyActor>() : enemies.back();
}

void HeroActor::英雄升级() {
    Record& r = record();
    if (!(num(r, slots_.Lv) < num(r, slots_.MaxLV))) return;  // at the cap nothing is taken in
    // Fullness is tested before new experience is taken in. With 95 of 100 and 10 pending, this
    // step stores 105 and the next one levels up. Experience that arrives in the level-up step
    // stays pending, so the reset to 0 doesn't wipe it.
    if (num(r, slots_.ExpState) >= num(r, slots_.ExpMaxValue)) {
        levelUp(r);
        return;
    }
    if (敌人经验值 != 0) {
        set(r, slots_.ExpState, num(r, slots_.ExpState) + 敌人经验值);
        敌人经验值 = 0;
    }
    if (StateExp != 0) {
        set(r, slots_.ExpState, num(r, slots_.ExpState) + StateExp);
        StateExp = 0;
    }
}

// Hp is refilled last because it reads the MaxHp raised just before: 100 plus a dHp of 20 and a
// soul bonus of 30 gives 150. Critical_Strike is replaced by the member's value, not increased.
// AttackSpeed has no floor here; it is applied when the timer starts.
void HeroActor::levelUp(Record& r) {
    set(r, slots_.ExpState, Number(0));  // the surplus is lost
    playEffect(升级特效动画, "0");
    if (tree()) tree()->playSound("levelup");
    set(r, slots_.Lv, num(r, slots_.Lv) + Number(1));
    set(r, slots_.MaxHp, num(r, slots_.MaxHp) + Number(member_.dHp));
    set(r, slots_.AttackDamage, num(r, slots_.AttackDamage) + Number(member_.dAttackDamage));
    set(r, slots_.SpellDamage, num(r, slots_.SpellDamage) + Number(member_.dSpellDamage));
    set(r, slots_.DefenseValue, num(r, slots_.DefenseValue) + Number(member_.dDefense));
    set(r, slots_.AttackSpeed, num(r, slots_.AttackSpeed) - Number(0.3));
    set(r, slots_.ExpMaxValue, num(r, slots_.ExpMaxValue) + Number(member_.dExpMax));
    set(r, slots_.Critical_Strike, member_.critAfterLevelUp);
    set(r, slots_.Hp, num(r, slots_.MaxHp) + state_.Shouhundata.兽魂的最大血量加成总和);
}

void HeroActor::英雄受伤() {
    // A dying hero leaves the pending damage untouched.
    if (敌人的伤害值 == 0 || 动画状态标记 == kOver) return;
    playEffect(英雄受击特效动画, "0");
    Record& r = record();
    // Only the record's own defence is converted to a whole number; the soul bonus is added as it
    // is.
    const Number defence = Number(num(r, slots_.DefenseValue).toInteger()) + state_.Shouhundata.兽魂的防御值加成总和;
    Number loss = 敌人的伤害值 - defence;
    // Defence can cancel a hit but never heal: 15 against 20 gives -5, which becomes 0 and counts
    // as a full defence. 25 against 20 costs 5 Hp and floats "-5".
    if (!(loss > 0)) loss = 0;
    if (loss != 0) {
        floatText(true, format(-loss));
        set(r, slots_.Hp, num(r, slots_.Hp) - loss);
        flash_ = kFlashTime;
    } else {
        // 绝对防御 is null for members without that effect, which playEffect accepts.
        switch (member_.fullDefence) {
            case FullDefence::TextOnly: floatText(true, "完全防御"); break;
            case FullDefence::TextThenEffect:
                floatText(true, "完全防御");
                playEffect(绝对防御, "0");
                break;
            case FullDefence::EffectThenText:
                playEffect(绝对防御, "0");
                floatText(true, "完全防御");
                break;
        }
    }
    敌人的伤害值 = 0;
}

// Death follows one step after the blow: Hp 10 losing 10 leaves the bar at 10 now and at 0 after
// the next sync. A bottle taken by 自动回血 in that later step comes after the sync and doesn't keep
// the state from turning to "over".
void HeroActor::死亡函数() {
    // The bar holds the Hp of this update's sync, rounded to its step.
    if (血量条->value() == 0) 动画状态标记 = kOver;
}

// --- Strike and animation ---------------------------------------------------------------------

void HeroActor::_on_攻击速度_timeout() {
    eng::Random& rng = tree()->random();
    动画状态标记 = "attack" + std::to_string(rng.range(1, 3));
    EnemyActor* enemy = 敌人目标对象.get();
    // The target may have gone since the timer was started; the swing is then shown but hurts
    // nobody.
    if (!enemy) return;
    Record& r = record();
    const ShouhunGlobal& souls = state_.Shouhundata;
    // The enemy's Type selects which stat strikes it, and an enemy of another type loses nothing.
    // For Type 1, AttackDamage 10, soul damage 5, Critical_Strike 4 and soul critical 1 give a
    // roll from 15 to 20.
    if (enemy->Type == 1) {
        const Number low = num(r, slots_.AttackDamage) + souls.兽魂的伤害总和;
        const Number high = num(r, slots_.AttackDamage) + num(r, slots_.Critical_Strike) + souls.兽魂的伤害总和 + souls.兽魂的暴击加成总和;
        const double damage = rng.real(low.toReal(), high.toReal());
        enemy->Hp -= Number(damage);
        // The report carries a whole number although Hp also lost the fraction; the spell report
        // passes the real value.
        state_.Hero.战斗信息.emit("物理攻击对敌人造成", BattleValue(Number(damage).toInteger()));
    } else if (enemy->Type == 2) {
        const Number low = num(r, slots_.SpellDamage);
        const Number high = num(r, slots_.SpellDamage) + num(r, slots_.Critical_Strike) + souls.兽魂的法术伤害加成总和;
        const double damage = rng.real(low.toReal(), high.toReal());
        enemy->Hp -= Number(damage);
        state_.Hero.战斗信息.emit("法术攻击对敌人造成", BattleValue(damage));
    }
}

void HeroActor::_on_身体动画_animation_finished() {
    if (动画状态标记 == kOver) {
        // The hero leaves the on-field list before it is queued for freeing, so code walking the
        // list no longer meets it.
        std::erase_if(state_.Hero.已上阵的英雄, [this](const ActorRef<HeroActor>& h) { return h.node() == this; });
        queueFree();
    } else if (动画状态标记.starts_with("attack")) {
        动画状态标记 = kIdle;
    }
}

// --- Looks ---------------------------------------------------------------------------------------

void HeroActor::update(double dt) {
    // The tint runs on frame time, apart from the fixed steps. A new hit sets the full time again
    // rather than adding to it.
    if (flash_ > 0) flash_ = std::max(0.0, flash_ - dt);
    身体动画->modulate = flash_ > 0 ? kFlashTint : kNoTint;
}

void HeroActor::playEffect(eng::AnimatedSprite* fx, const char* anim) {
    if (!fx) return;
    fx->visible = true;
    fx->play(anim);
}

// Red is for losses and full defence, green for healing. Nothing is shown if the parts aren't
// wired; otherwise the layer takes ownership of the text.
void HeroActor::floatText(bool red, const std::string& text) {
    auto make = red ? 受击飘字 : 绿色飘浮字体;
    if (!make || !UI图层 || !字体生成位置) return;
    auto t = make();
    t->num = text;
    // The text box is 200×40 with its top-left at its position: centre it on the marker.
    t->position = 字体生成位置->globalPosition() - UI图层->globalPosition() - eng::Vec2{100, 20};
    UI图层->addChild(std::move(t));
}

// --- Driver fields ---------------------------------------------------------------------------------

void HeroActor::registerFields() {
    // Getters and setters work on the live members by reference. A setter given the wrong kind of
    // value returns false and leaves the member as it was.
    eng::FieldTable& f = fields();
    auto number = [&f](const char* name, Number& v) {
        f.add(
            name, [&v] { return toJson(v); },
            [&v](const eng::Json& j) {
                auto n = numberFromJson(j);
                if (!n) return false;
                v = *n;
                return true;
            });
    };
    auto whole = [&f](const char* name, int64_t& v) {
        f.add(
            name, [&v] { return eng::Json(v); },
            [&v](const eng::Json& j) {
                if (!j.is_number_integer()) return false;
                v = j.get<int64_t>();
                return true;
            });
    };
    // Hp has no member of its own, so it is read from and written to the record.
    f.add(
        "Hp", [this] { return toJson(record().num("Hp")); },
        [this](const eng::Json& j) {
            auto n = numberFromJson(j);
            if (!n) return false;
            record().set("Hp", *n);
            return true;
        });
    number("敌人的伤害值", 敌人的伤害值);
    number("敌人经验值", 敌人经验值);
    number("血瓶回血量", 血瓶回血量);
    number("StateExp", StateExp);
    number("StateHp", StateHp);
    number("MaxHp", MaxHp);
    whole("Lv", Lv);
    whole("MaxLV", MaxLV);
    f.bind("动画状态标记", 动画状态标记);
    // The target is exposed for reading only, as a node path, or null when there is none.
    f.add("敌人目标对象", [this] {
        eng::Node* n = 敌人目标对象.node();
        return n ? eng::Json(n->path()) : eng::Json();
    });
    f.bind("最大攻击速度", 最大攻击速度);
}

// --- The actor's scene ------------------------------------------------------------------------------

std::unique_ptr<HeroActor> buildHeroActor(GameState& state, int code, HeroLooks& looks) {
    const HeroMember* member = heroMember(code);
    if (!member) return nullptr;
    auto actor = std::make_unique<HeroActor>(state, *member);
    // The handlers below capture this raw pointer, which stays valid when the unique_ptr is handed
    // to the caller.
    HeroActor* a = actor.get();

    // The actor stands on its marker: its origin is at the feet, the body drawn above them (the
    // sprite's ground line is at 90% of its frame), facing right toward the enemies.
    const eng::Vec2 body{0, -51};
    a->身体动画 = a->make<eng::AnimatedSprite>("身体动画", looks.body(code));
    a->身体动画->position = body;
    a->身体动画->play(std::string(kIdle));
    a->身体动画->animationFinished.connect(a->life(), [a] { a->_on_身体动画_animation_finished(); });

    // An effect stays hidden until playEffect shows it, and hides again when its animation
    // finishes. That needs frames that don't loop, as HeroLooks makes them.
    auto effect = [a](const char* name, eng::SpriteFramesPtr frames, eng::Vec2 at) {
        auto* fx = a->make<eng::AnimatedSprite>(name, std::move(frames));
        fx->position = at;
        fx->visible = false;
        fx->animationFinished.connect(a->life(), [fx] { fx->visible = false; });
        return fx;
    };
    a->升级特效动画 = effect("升级特效动画", looks.levelUp(), body + eng::Vec2{0, -20});
    a->英雄受击特效动画 = effect("英雄受击特效动画", looks.hit(), body + eng::Vec2{10, -6});
    a->加血动画 = effect("加血动画", looks.heal(), body + eng::Vec2{0, -10});
    if (hasAbsoluteDefence(*member)) a->绝对防御 = effect("绝对防御", looks.absoluteDefence(), body);

    // Name and bars stand clear above the tallest head (光神's crown), the name on its plate.
    a->显示等级 = a->make<NameTag>("显示等级");
    a->显示等级->setRect({-100, -150, 200, 28});

    a->血量条 = a->make<eng::ProgressBar>("血量条", eng::Vec2{110, 12});
    a->血量条->position = {-55, -118};
    a->血量条->minValue = 0;
    a->血量条->step = 1;  // a positive Hp below 0.5 reads as 0: the death check sees it
    a->血量条->fill = eng::Color::rgb(0x48c060);
    a->血量条->back = eng::Color::rgb(0x182a1c, 220);

    a->经验条 = a->make<eng::ProgressBar>("经验条", eng::Vec2{110, 6});
    a->经验条->position = {-55, -104};
    a->经验条->minValue = 0;
    a->经验条->step = 0;
    a->经验条->fill = eng::Color::rgb(0x4aa8ff);
    a->经验条->back = eng::Color::rgb(0x141c2a, 220);

    // The 1.0 is a placeholder, since 攻击敌人 passes the real wait at each start.
    a->攻击速度 = a->make<eng::Timer>("攻击速度", 1.0, /*oneShot=*/true, /*autostart=*/false, eng::Timer::Mode::Fixed);
    a->攻击速度->timeout.connect(a->life(), [a] { a->_on_攻击速度_timeout(); });

    a->字体生成位置 = a->make<eng::Node>("字体生成位置");
    a->字体生成位置->position = {0, -176};
    a->UI图层 = a->make<eng::OverlayLayer>("UI图层", 2);
    a->受击飘字 = make红色飘浮字体;
    a->绿色飘浮字体 = make绿色飘浮字体;
    // Skills are added last, when the parts of the actor already exist.
    if (member->carriesSkills) addHeroSkills(*a, state);
    return actor;
}

void installHeroTemplates(GameState& state) {
    // Each template keeps a share of the looks, so the pictures live as long as a template does.
    // The state is captured by reference and must outlive them.
    auto looks = std::make_shared<HeroLooks>();
    for (const HeroMember& m : heroMembers()) {
        state.HeroData.HeroScene[size_t(m.code)] = [&state, looks, code = m.code]() -> std::unique_ptr<eng::Node> {
            return buildHeroActor(state, code, *looks);
        };
    }
}

}  // namespace game
