#include "game/shell/main_scene.h"

#include "engine/ui/controls.h"
#include "game/battle/battle_log.h"
#include "game/save/second_save.h"
#include "game/shell/closed_beta.h"
#include "game/shell/setup.h"

namespace game {

std::unique_ptr<eng::Node> build主游戏场景(GameState& state, SaveFolder& folder, MusicLibrary* music,
                                         MainSceneOptions options) {
    using namespace eng;
    auto scene = std::make_unique<Node>("主游戏场景");

    // Elements that act on entry, in the order they must act.
    scene->add(std::make_unique<MainSceneSetup>(state));
    scene->add(std::make_unique<SecondSave>(state, folder));
    if (options.closedBetaGrant) scene->add(std::make_unique<ClosedBetaGrant>(state));
    scene->add(std::make_unique<MusicElement>(music));

    // The screen.
    auto* bg = scene->make<Panel>("背景", Vec2{720, 1280});
    bg->fill = Color::rgb(0x121824);
    bg->borderWidth = 0;
    auto* field = scene->make<Panel>("战场");
    field->setRect({0, 120, 720, 870});
    field->fill = Color::rgb(0x18202f);
    field->borderWidth = 0;
    // <stages:field>
    // <deployment:field>

    auto* strip = scene->make<Panel>("标题栏");
    strip->setRect({0, 0, 720, 120});
    strip->fill = Color::rgb(0x1e2738);
    strip->border = theme().frame;
    strip->borderWidth = 2;
    auto* name = scene->make<Label>("游戏名", "苍岚盟誓");
    name->setRect({0, 18, 720, 84});
    name->align = Align::Center;
    name->fontSize = 52;
    name->color = theme().accent;
    name->outline = Color::rgb(0x000000, 160);
    // <frame:top>
    // <stages:top>

    auto* logBack = scene->make<Panel>("战斗记录背景");
    logBack->setRect({10, 1000, 700, 270});
    logBack->fill = Color::rgb(0x0c1018, 220);
    logBack->border = theme().frame.withAlpha(160);
    logBack->borderWidth = 1;
    scene->add(buildBattleLog(state));
    scene->add(buildBattleStatusLine(state));
    // <frame:lower>
    // <stages:logic>
    return scene;
}

}  // namespace game
