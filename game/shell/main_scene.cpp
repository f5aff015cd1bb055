#include "game/shell/main_scene.h"

#include <cmath>
#include <string_view>

#include "engine/ui/controls.h"
#include "game/battle/battle_log.h"
#include "game/battle/bonds.h"
#include "game/battle/soul_skills.h"
#include "game/panels/offline_idle.h"
#include "game/save/second_save.h"
#include "game/shell/bottom_bar.h"
#include "game/shell/closed_beta.h"
#include "game/shell/currency_labels.h"
#include "game/shell/frame.h"
#include "game/shell/moments.h"
#include "game/shell/setup.h"
#include "game/shell/tab_frame.h"
#include "game/stages/exploration.h"
#include "game/stages/first_steps.h"
#include "game/stages/positions.h"
#include "game/stages/switch_state.h"
#include "game/ui/screen_layout.h"

namespace game {

namespace {

// A plain panel of the screen that only the screen's opaque ground lies under: drawn on that
// ground, it is kept as one picture instead of blended again every frame.
class GroundedPanel : public eng::Panel {
public:
    GroundedPanel(std::string name, eng::Color ground) : eng::Panel(std::move(name)), ground_(ground) {}
    // The battle log's box: a hairline over the status line, and while the log is empty (at home,
    // before the first fight) a quiet line that says what the box is for.
    eng::Ref<eng::RichTextLog> log;
    float statusTop = 0;
    void draw(eng::Renderer& r) override {
        const eng::Rect g = globalRect();
        const eng::RichTextLog* shown = log.get();
        const bool empty = shown && shown->characterCount() == 0;
        auto bits = [](eng::Color c) { return uint64_t(c.r) << 24 | uint64_t(c.g) << 16 | uint64_t(c.b) << 8 | c.a; };
        const uint64_t look = ((bits(fill) << 32 | bits(border)) * 31 + uint64_t(borderWidth * 16)) * 2 + (empty ? 1 : 0);
        r.drawCached(layer_, look, g, ground_, [this, g, shown, empty](eng::Renderer& to) {
            eng::Panel::draw(to);
            if (!shown) return;
            to.fillRect({g.x + 2, g.y + 2, g.w - 4, 1}, border.withAlpha(70));  // a lit top edge
            to.fillRect({g.x + 12, statusTop - 2, g.w - 24, 1}, border.withAlpha(110));
            if (!empty) return;
            const eng::Rect area = shown->globalRect();
            const std::string_view line = "开始探索后，战斗记录显示在这里";
            const eng::Vec2 m = to.measureText(line, kBattleLogFontSize);
            to.drawText(line, {std::round(area.x + (area.w - m.x) / 2), std::round(area.y + (area.h - m.y) / 2)},
                        kBattleLogFontSize, eng::Color::rgb(0x8a93a6));
        });
    }

private:
    eng::Color ground_;
    eng::LayerId layer_;
};

}  // namespace

std::unique_ptr<eng::Node> build主游戏场景(GameState& state, SaveFolder& folder, MusicLibrary* music,
                                         MainSceneOptions options) {
    using namespace eng;
    auto scene = std::make_unique<Node>("主游戏场景");

    // Elements that act on entry, in the order they must act.
    scene->add(std::make_unique<MainSceneSetup>(state));
    scene->add(std::make_unique<SecondSave>(state, folder));
    // <offline:entry>
    scene->add(std::make_unique<OfflinePayout>(state, folder));
    if (options.closedBetaGrant) scene->add(std::make_unique<ClosedBetaGrant>(state));
    scene->add(std::make_unique<MusicElement>(music));

    // The screen.
    auto* bg = scene->make<Panel>("背景", Vec2{720, 1280});
    bg->fill = Color::rgb(0x121824);
    bg->borderWidth = 0;
    auto* field = scene->make<Panel>("战场");
    field->setRect(kFieldRect);
    field->fill = Color::rgb(0x18202f);
    field->borderWidth = 0;
    // <stages:field>
    StageElements stages = buildStageElements(state, scene->findAs<MusicElement>("音乐"));
    scene->add(std::move(stages.背景地图));
    EnemySpawner* spawner = scene->add(std::move(stages.敌人位置));
    // <deployment:field>
    scene->add(build角色位置(state));

    auto* strip = scene->add(std::make_unique<GroundedPanel>("标题栏", bg->fill));
    strip->setRect({0, 0, 720, kExploreRowTop - 4});
    strip->fill = Color::rgb(0x1e2738);
    strip->border = theme().frame;
    strip->borderWidth = 2;
    auto* name = scene->make<Label>("游戏名", "苍岚盟誓");
    name->setRect({14, 4, 180, 36});  // a caption over the currencies; the stage title has the rest of the row
    name->align = Align::Left;
    name->fontSize = 22;
    name->color = theme().accent;
    name->outline = Color::rgb(0x000000, 160);
    // <frame:top>
    auto* uiDown = scene->add(buildUiRoot(state));  // SceneUI from here on, for all that follows
    scene->add(build货币栏(state));
    // <stages:top>
    scene->add(std::move(stages.显示标题));
    StageMenu* menu = scene->add(std::move(stages.探索));
    scene->add(std::move(stages.停止探索));
    scene->add(build切换状态(state, menu));
    scene->add(build时刻(state, spawner, menu));

    // The log holds whole lines only, four of them, with the status line under them.
    auto* logBack = scene->add(std::make_unique<GroundedPanel>("战斗记录背景", bg->fill));
    logBack->setRect({6, kLogTop, 708, kTabFrameTop - kLogTop});
    logBack->fill = Color::rgb(0x0e1320, 225);
    logBack->border = Color::rgb(0x9a8450);
    logBack->borderWidth = 1;
    logBack->statusTop = kLogTop + 4 + kBattleLogLines * kBattleLogLineHeight;
    logBack->log = scene->add(buildBattleLog(state));
    scene->add(buildBattleStatusLine(state));
    // <frame:lower>
    // Nothing else lies under the frame and the bar but the screen's ground, so each keeps its
    // picture whole.
    scene->add(build背景(state))->ground = bg->fill;
    auto* bar = scene->add(build底部按钮(state));
    bar->面板父节点 = uiDown;
    bar->ground = bg->fill;
    // The new player's hints lie over the field, the log and the frame, under every panel.
    scene->add(build新手提示(state));
    // <stages:logic>
    scene->add(std::move(stages.战斗失败));
    // <souls:logic>
    scene->add(build羁绊管理(state));
    scene->add(build暗夜神王技能(state));
    scene->add(build粉翼雷刃使技能管理(state));
    // <skills:logic>
    // <welfare:logic>
    return scene;
}

void prepareMainScreenArt(eng::ImageStore& store) {
    prepareCurrencyArt(store);
    prepareTabFrameArt(store);
    prepareBottomBarArt(store);
    prepareMomentArt(store);
}

}  // namespace game
