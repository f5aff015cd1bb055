/*
 * Shows a new player one hint at a time, when the game state makes it useful. A fixed table gives
 * each hint its text, its moment, its end and its place; NewPlayerGuide scans it from the top, so
 * an earlier row wins when several moments hold. Entering the tree loads the ids already seen and
 * starts listening for opened panels, after which update either tends the hint on show or looks
 * for the next. Finished hints are remembered through the save folder, and once all are seen the
 * per-frame update is switched off.
 */
#include "game/stages/first_steps.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/settings/settings_file.h"
#include "game/save/auto_save.h"
#include "game/state/game_state.h"
#include "game/state/item_catalogue.h"
#include "game/state/stage_table.h"
#include "game/ui/screen_layout.h"

namespace game {

namespace {

constexpr const char* kSection = "guide";
constexpr const char* kSeenKey = "seen";

// Where the plates lie: on the empty field, under the stage row, and over the log.
constexpr eng::Rect kFieldBox{20, 470, 600, 64};
constexpr eng::Rect kUnderMenuBox{10, 206, 560, 64};
constexpr eng::Rect kUnderRowBox{10, 250, 600, 92};
constexpr eng::Rect kOverLogBox{10, kLogTop + 4, 700, 126};  // the four lines, not the status under them
constexpr float kMenuX = kExploreMenuRect.x + kExploreMenuRect.w / 2;
constexpr float kFirstCellX = 50;  // the first hero of the bag
constexpr float kMenuButtonX = 97;  // 菜单, first on the bottom bar

bool onHome(const GameState& s) { return s.EnemyState.当前关卡 == kHomeStage; }
bool anyDeployed(const GameState& s) { return !s.Hero.已上阵的英雄.empty(); }
bool opened(const std::vector<std::string>& panels, const char* name) {
    return std::find(panels.begin(), panels.end(), name) != panels.end();
}

// The first owned hero at its level cap, or -1.
int cappedHero(const GameState& s) {
    for (const Icon& icon : s.HeroLattice.GetHeroIcon) {
        // Other kinds of icon and indexes outside the hero records are passed over, which keeps
        // the lookup below in bounds. A hero without a record is skipped as well.
        if (icon.kind != Icon::Kind::Hero || icon.index < 0 || icon.index >= HeroGlobal::kHeroCount) continue;
        const RecordPtr& r = s.Hero.HeroDatas[static_cast<size_t>(icon.index)];
        if (r && r->num("Lv") >= r->num("MaxLV")) return icon.index;
    }
    return -1;
}

int64_t bottles(const GameState& s) {
    const auto& n = s.Wup.物品数量;
    // Testing the size against k凝血瓶 covers both reads only while k血瓶 is the smaller index. A list
    // too short for both counts as no bottles.
    return (n.size() > size_t(k凝血瓶) ? n[size_t(k血瓶)] + n[size_t(k凝血瓶)] : 0);
}
constexpr int64_t kBottlesPiled = 20;

}  // namespace

const std::vector<GuideStep>& guideSteps() {
    using P = GuidePlate::Point;
    // The ids are what the save file holds: load drops ids it doesn't find here, so renaming one
    // makes its hint appear again. The last number of a row is its time limit in seconds, where 0
    // means the hint waits for its end condition however long that takes.
    static const std::vector<GuideStep> steps{
        {"上阵", [](const GameState&) -> std::string { return "先点下方的英雄头像，再按「上阵」"; },
         [](const GameState& s) { return onHome(s) && !anyDeployed(s); },
         [](const GameState& s, const std::vector<std::string>&) { return anyDeployed(s); },  //
         kFieldBox, P::Down, kFirstCellX, 0},
        {"探索", [](const GameState&) -> std::string { return "英雄已就位！点「探索」选一处关卡出发"; },
         [](const GameState& s) { return onHome(s) && anyDeployed(s); },
         [](const GameState& s, const std::vector<std::string>&) { return !onHome(s); },  //
         kUnderMenuBox, P::Up, kMenuX, 0},
        {"新关卡", [](const GameState&) -> std::string { return "新关卡已开启！打完这一波，点「探索」前往"; },
         [](const GameState& s) { return !onHome(s) && s.EnemyState.关卡信息.size() > 2; },
         [](const GameState& s, const std::vector<std::string>&) {
             // The newest entry is the goal: with three entries listed, standing in the third ends
             // the hint.
             return s.EnemyState.当前关卡 == s.EnemyState.关卡信息.back();
         },
         kUnderRowBox, P::Up, kMenuX, 15},
        {"辅助",
         [](const GameState&) -> std::string { return "血瓶攒了不少？「菜单」里的「辅助」可设自动加血"; },
         [](const GameState& s) { return s.AddHp.加血百分比 <= 0 && bottles(s) >= kBottlesPiled; },
         [](const GameState& s, const std::vector<std::string>& panels) {
             return s.AddHp.加血百分比 > 0 || opened(panels, "辅助功能");
         },
         kOverLogBox, P::Down, kMenuButtonX, 20},
        {"满级",
         [](const GameState& s) -> std::string {
             const int code = cappedHero(s);
             const std::string name = code >= 0 ? s.Hero.Name[static_cast<size_t>(code)] : "英雄";
             return name + "已到等级上限！攒够金石，在英雄面板点「金石淬炼」";
         },
         [](const GameState& s) { return cappedHero(s) >= 0; },
         [](const GameState&, const std::vector<std::string>& panels) { return opened(panels, "英雄面板"); },
         kOverLogBox, P::Down, kFirstCellX, 20},
    };
    return steps;
}

NewPlayerGuide::NewPlayerGuide(GameState& state, SaveFolder* folder)
    : GuidePlate("新手提示"), state_(state), folder_(folder) {}

void NewPlayerGuide::describeFields() {
    auto& f = fields();
    f.add("当前", [this] { return eng::Json(current_); });
    f.add("已看过", [this] { return eng::Json(seen_); });
}

void NewPlayerGuide::onEnter() {
    // A folder passed to the constructor wins over the one from AutoSave. With neither, hints
    // still show, but what was seen lasts only as long as this node.
    if (!folder_)
        if (AutoSave* a = findAutoSave(*tree())) folder_ = &a->folder();
    load();
    if (seen_.size() == guideSteps().size()) {
        setHasWork(kUpdateWork, false);
        return;
    }
    tree()->events.connect(life(), [this](const std::string& kind, const std::string& text) {
        // Only panels opened while a hint is on show count, and the list is emptied when that hint
        // goes, so an earlier visit to a panel can't finish a later hint.
        if (shown_ >= 0 && kind == "panel") panels_.push_back(text);
    });
    update(0);
}

void NewPlayerGuide::load() {
    seen_.clear();
    eng::SettingsFile f;
    // A file that can't be loaded leaves seen_ empty, which makes every hint eligible again.
    if (!folder_ || !folder_->load(kGuideFile, f)) return;
    const eng::Value* v = f.read(kSection, kSeenKey);
    const eng::Array* list = v ? v->get_if<eng::Array>() : nullptr;
    if (!list) {
        folder_->markDamaged(kGuideFile);  // kept aside when the next hint is remembered
        return;
    }
    const auto& steps = guideSteps();
    // Unknown ids and repeats are dropped because the size of seen_ is compared with the number of
    // steps to decide that all is told. A file holding 探索 twice must count as one seen hint, not
    // two.
    for (const eng::Value& e : *list)
        if (const std::string* id = e.get_if<std::string>())
            if (std::any_of(steps.begin(), steps.end(), [&](const GuideStep& s) { return *id == s.id; }) && !isSeen(*id))
                seen_.push_back(*id);
}

bool NewPlayerGuide::isSeen(const std::string& id) const {
    return std::find(seen_.begin(), seen_.end(), id) != seen_.end();
}

void NewPlayerGuide::remember(const std::string& id) {
    // Added in memory before the folder is checked, so a hint isn't repeated in this scene even
    // when it can't be saved.
    seen_.push_back(id);
    if (!folder_) return;
    eng::Array list;
    for (const std::string& s : seen_) list.emplace_back(s);
    eng::SettingsFile f;
    f.set(kSection, kSeenKey, std::move(list));
    commitWithState(tree(), *folder_, {{kGuideFile, std::move(f), ""}});
}

void NewPlayerGuide::update(double dt) {
    const auto& steps = guideSteps();
    if (shown_ >= 0) {
        const GuideStep& s = steps[static_cast<size_t>(shown_)];
        shownFor_ += dt;
        // Three ways on from here. A hint that is done or out of time is remembered: at 14.99 of
        // 15 seconds, a frame of 0.02 ends it. One whose moment still holds is shown again with
        // fresh text. One whose moment has passed is hidden but not remembered, so it may return
        // later with its clock at 0.
        if (s.done(state_, panels_) || (s.seconds > 0 && shownFor_ >= s.seconds)) {
            remember(s.id);
        } else if (s.when(state_)) {
            show(s.text(state_), s.box, s.point, s.pointX);
            return;
        }
        shown_ = -1;
        current_.clear();
        panels_.clear();
        hide();
        if (seen_.size() == steps.size()) return setHasWork(kUpdateWork, false);  // nothing left to tell
    }
    // The first hint not yet seen whose moment holds, looked for a few times a second: a moment
    // lasts longer than that, and a battle frame has little to spare.
    if (scanIn_-- > 0) return;
    // If kScanFrames were 10, this would store 9, the next nine calls would return above and the
    // tenth would scan. A hint on show returns earlier, so the countdown stands still meanwhile
    // and resumes once the hint has gone.
    scanIn_ = kScanFrames - 1;
    for (size_t i = 0; i < steps.size(); ++i) {
        const GuideStep& s = steps[i];
        if (isSeen(s.id) || !s.when(state_)) continue;
        // With no panels passed in, only 新关卡 can end here, when the player already stands in the
        // newest stage; for the other rows the start condition rules out the rest of the end
        // condition.
        if (s.done(state_, {})) {  // done before it was needed: nothing to say, now or later
            remember(s.id);
            continue;
        }
        shown_ = static_cast<int>(i);
        current_ = s.id;
        shownFor_ = 0;
        show(s.text(state_), s.box, s.point, s.pointX);
        return;
    }
}

std::unique_ptr<NewPlayerGuide> build新手提示(GameState& state) { return std::make_unique<NewPlayerGuide>(state); }

}  // namespace game
