#include "game/shell/game.h"

#include "engine/ui/controls.h"
#include "game/audio/synth.h"
#include "game/battle/hero_actor.h"
#include "game/battle/hero_skills.h"
#include "game/shell/startup.h"
#include "game/state/battle_flag.h"
#include "game/state/item_catalogue.h"
#include "game/state/stage_table.h"
#include "game/state/state_fields.h"
#include "game/ui/scene_veil.h"

namespace game {


namespace {
const char* const kStateObjects[] = {"Hero",      "HeroData",   "HeroLattice", "UpHero",       "AddHp",
                                     "Wup",       "EnemyState", "Shouhundata", "ShowSkillHurt"};
}  // namespace

Game::Game(eng::SceneTree& tree, Options opts) : tree_(tree), opts_(std::move(opts)) {
    tree_.setContext(this);
    // Auto's start-up load comes before the objects enter play: the roster must list the loaded
    // hero records, not the built-in ones.
    installSaves(*this);
    state_.enterPlay();
    fillLevelRecords(state_.EnemyState);  // All_Dj: one level record per stage level
    installHeroTemplates(state_);
    registerStateFields(tree_.stateFields(), state_, tree_);
    battleFlag_ = tree_.addAutoload(std::make_unique<BattleFlagRule>(state_));
    tree_.addAutoload(std::make_unique<SceneVeil>());
    tree_.registerSound("button", audio::makeEffect(audio::Effect::Button));
    tree_.registerSound("hit", audio::makeEffect(audio::Effect::Hit));
    tree_.registerSound("levelup", audio::makeEffect(audio::Effect::LevelUp));
    tree_.registerSound("heal", audio::makeEffect(audio::Effect::Heal));
    tree_.registerSound("boss_down", audio::makeEffect(audio::Effect::BossDown));
    tree_.registerSound("unlock", audio::makeEffect(audio::Effect::Unlock));
    tree_.registerSound("reward", audio::makeEffect(audio::Effect::Reward));
    // <installers>
    takeOffDefenceBonus(state_, &installSaves(*this).folder());  // a bonus left on by the last run
    填充物品信息(state_.Wup);  // the item information records, once
    installShell(*this);  // store, music library, tap登录 and 主游戏场景
}

Game::~Game() {
    // However the run ends on purpose, what the player has is on the disk before the game goes.
    if (AutoSave* a = findAutoSave(tree_)) a->persist();
    shutDownShell(*this);  // first: the scene's battle log touches the state as it leaves play
    // The tree may outlive the game: nothing it keeps may still reach the state.
    if (eng::Node* n = battleFlag_.get()) n->detach();
    for (const char* name : kStateObjects)
        tree_.stateFields().add(name, [] { return eng::Json(); }, [](const eng::Json&) { return false; });
    if (tree_.context() == this) tree_.setContext(nullptr);
}

std::string Game::firstScene() const { return kFirstScene; }

Game& Game::of(const eng::Node& n) { return *static_cast<Game*>(n.tree()->context()); }

const char* demoScript() {
    return "# 托尔斯 goes up, explores the first stage and fights for half a minute; the toasts and\n"
           "# battle-log lines are the @ lines.\n"
           "frames 60\n"
           "login 200\n"
           "frames 2\n"
           "press 英雄背包格子/0\n"
           "frames 2\n"
           "press 英雄面板/up\n"
           "frames 2\n"
           "select 探索 1\n"
           "seconds 30\n"
           "text 显示标题\n"
           "text 显示战斗状态\n"
           "dump HeroData\n";
}

}  // namespace game
