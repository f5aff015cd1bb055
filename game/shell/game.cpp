#include "game/shell/game.h"

#include "engine/ui/controls.h"
#include "game/battle/hero_actor.h"
#include "game/state/battle_flag.h"
#include "game/state/state_fields.h"

namespace game {

namespace {
// Until the login and main scenes exist, the game opens on a plain title screen.
std::unique_ptr<eng::Node> buildTitle() {
    auto scene = std::make_unique<eng::Node>("主游戏场景");
    auto* bg = scene->make<eng::Panel>("背景", eng::Vec2{720, 1280});
    bg->fill = eng::Color::rgb(0x141a26);
    bg->borderWidth = 0;
    auto* title = scene->make<eng::Label>("Title", "苍岚盟誓");
    title->setRect({0, 420, 720, 120});
    title->align = eng::Align::Center;
    title->fontSize = 72;
    title->color = eng::theme().accent;
    return scene;
}
}  // namespace

namespace {
const char* const kStateObjects[] = {"Hero",      "HeroData",   "HeroLattice", "UpHero",       "AddHp",
                                     "Wup",       "EnemyState", "Shouhundata", "ShowSkillHurt"};
}  // namespace

Game::Game(eng::SceneTree& tree, Options opts) : tree_(tree), opts_(std::move(opts)) {
    tree_.setContext(this);
    // The start-up load goes here, before the objects enter play: the roster must list the
    // loaded hero records, not the built-in ones.
    state_.enterPlay();
    installHeroTemplates(state_);
    registerStateFields(tree_.stateFields(), state_, tree_);
    battleFlag_ = tree_.addAutoload(std::make_unique<BattleFlagRule>(state_));
    tree_.registerScene("主游戏场景", buildTitle);
}

Game::~Game() {
    // The tree may outlive the game: nothing it keeps may still reach the state.
    if (eng::Node* n = battleFlag_.get()) n->detach();
    for (const char* name : kStateObjects)
        tree_.stateFields().add(name, [] { return eng::Json(); }, [](const eng::Json&) { return false; });
    if (tree_.context() == this) tree_.setContext(nullptr);
}

std::string Game::firstScene() const { return "主游戏场景"; }

Game& Game::of(const eng::Node& n) { return *static_cast<Game*>(n.tree()->context()); }

const char* demoScript() {
    return "# A short look at the game without a window.\n"
           "frames 60\n"
           "tree\n";
}

}  // namespace game
