#include "game/stages/spawner.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "game/battle/boss_actor.h"
#include "game/battle/enemy_actor.h"
#include "game/stages/stage_menu.h"
#include "game/state/game_state.h"
#include "game/ui/screen_layout.h"

namespace game {

namespace {
eng::Json pathOrNull(const eng::Node* n) { return n ? eng::Json(n->path()) : eng::Json(); }

bool listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

EnemySpawner::EnemySpawner(GameState& state)
    : eng::Node("敌人位置"), 全部关卡(stagesToUnlock()), Boos(bossList()), state_(state) {
    创建敌人的时间 = make<eng::Timer>("创建敌人的时间", kSpawnPeriod, false, true, eng::Timer::Mode::Fixed);
    创建敌人的时间->timeout.connect(life(), [this] { _on_创建敌人的时间_timeout(); });
    registerFields();
}

void EnemySpawner::registerFields() {
    auto& f = fields();
    f.add("探索", [this] { return pathOrNull(static_cast<eng::Node*>(探索.get())); });
    f.add("All_Pos", [this] {
        eng::Json a = eng::Json::array();
        for (auto& m : All_Pos) a.push_back(pathOrNull(m.get()));
        return a;
    });
    f.add("创建敌人的时间", [this] { return pathOrNull(创建敌人的时间); });
    f.add("进度条", [this] { return 进度条 ? eng::Json(进度条->value()) : eng::Json(); });
    f.add("遇到Boos的进度条", [this] { return 遇到Boos的进度条 ? eng::Json(遇到Boos的进度条->visible) : eng::Json(); });
    f.bind("Enemy_Max_Num", Enemy_Max_Num);
    f.bind("Enemy_State_Num", Enemy_State_Num);
    f.bind("当前波次", 当前波次);
    f.bind("最大波次", 最大波次);
    f.add("当前Boos", [this] { return pathOrNull(static_cast<eng::Node*>(当前Boos.get())); });
    f.add("全部关卡", [this] { return eng::Json(全部关卡); });
    f.add("Boos", [this] { return eng::Json(Boos); });
}

void EnemySpawner::onEnter() { Enemy_Max_Num = static_cast<int64_t>(All_Pos.size()); }

void EnemySpawner::onExit() {
    if (遇到Boos的进度条) 遇到Boos的进度条->visible = false;
}

void EnemySpawner::创建敌人() {
    StageMenu* menu = 探索.get();
    if (!menu || !tree()) return;
    // The stage is read afresh from the menu's entry at every tick.
    if (const StageRow* row = findStage(levelOfEntry(menu->item_text))) 运行关卡(*row);
}

void EnemySpawner::运行关卡(const StageRow& row) {
    RecordPtr level = state_.EnemyState.level(std::to_string(row.level));
    if (!level || !tree()) return;  // a table without this level: the tick does nothing
    state_.EnemyState.关卡引用 = row.index;
    if (遇到Boos的进度条) 遇到Boos的进度条->visible = true;
    if (进度条) 进度条->setValue(static_cast<double>(当前波次));

    if (Enemy_State_Num < Enemy_Max_Num && Enemy_State_Num >= 0) {
        const auto pick = tree()->random().range(0, static_cast<int64_t>(row.pool.size()) - 1);
        eng::Node* marker = All_Pos[static_cast<size_t>(Enemy_State_Num)].get();
        if (auto enemy = makeEnemy(state_, row.pool[static_cast<size_t>(pick)], *level); enemy && marker) {
            enemy->position = {0, 0};  // on the marker
            marker->addChild(std::move(enemy));
        }
        Enemy_State_Num += 1;
    }

    if (state_.EnemyState.敌人对象.empty()) {
        if (当前波次 < 最大波次) {
            当前波次 += 1;
            Enemy_State_Num = 0;
        } else {
            创建Boos(row.boss);
        }
    }
    showWave();
}

void EnemySpawner::创建Boos(const std::string& kind) {
    if (!当前Boos && 当前波次 == 最大波次) {
        auto boss = makeBoss(state_, kind);
        const int64_t last = std::min<int64_t>(2, static_cast<int64_t>(All_Pos.size()) - 1);
        if (!boss || last < 0 || !tree()) return;
        eng::Node* marker = All_Pos[static_cast<size_t>(tree()->random().range(0, last))].get();
        if (!marker) return;
        boss->position = {0, 0};
        当前Boos = marker->add(std::move(boss));
        当前波次 += 1;
        return;
    }
    当前波次 = 0;
    const int64_t i = state_.EnemyState.关卡引用;
    if (i < 0 || i >= static_cast<int64_t>(全部关卡.size())) return;
    const std::string& next = 全部关卡[static_cast<size_t>(i)];
    if (!listed(state_.EnemyState.关卡信息, next))
        if (StageMenu* menu = 探索.get()) menu->add_items.emit(next);
}

void EnemySpawner::showWave() {
    if (!waveText_ || !进度条) return;
    // The label reads the bar itself, so the two never disagree: the boss's wave fills it.
    const int64_t value = static_cast<int64_t>(进度条->value());
    const int64_t top = static_cast<int64_t>(进度条->maxValue);
    // Made again only when a figure moved: this runs at every spawn tick.
    if (shownWave_ && shownWave_->first == value && shownWave_->second == top && waveText_->text == shownText_) return;
    waveText_->text = "首领进度 " + std::to_string(value) + "/" + std::to_string(top);
    shownWave_ = {value, top};
    shownText_ = waveText_->text;
}

std::unique_ptr<EnemySpawner> build敌人位置(GameState& state) {
    using namespace eng;
    auto spawner = std::make_unique<EnemySpawner>(state);

    // The boss-approach row along the top of the field, hidden until a stage runs.
    auto* row = spawner->make<Panel>("遇到Boos的进度条");
    row->setRect(kWaveRowRect);
    row->fill = Color::rgb(0x0c1018, 215);  // dark enough for its red BOSS over any stage
    row->border = theme().frame.withAlpha(140);
    row->borderWidth = 1;
    row->mouse = Control::Mouse::Ignore;
    row->visible = false;
    auto* text = row->make<Label>("波次");
    text->setRect({12, 0, 196, kWaveRowRect.h});
    text->fontSize = 24;
    text->fit = true;
    text->color = theme().text;
    text->outline = Color::rgb(0x000000, 180);
    auto* bar = row->make<ProgressBar>("进度条", Vec2{kWaveRowRect.w - 316, 16});
    bar->position = {216, 12};
    bar->minValue = 0;
    bar->maxValue = static_cast<double>(EnemySpawner::kMaxWave + 1);  // the boss's wave fills it
    bar->step = 1;
    bar->fill = Color::rgb(0xE0A040);
    bar->back = Color::rgb(0x20232A, 230);
    bar->mouse = Control::Mouse::Ignore;
    auto* boss = row->make<Label>("Boss", "BOSS");
    boss->setRect({kWaveRowRect.w - 94, 0, 84, kWaveRowRect.h});
    boss->align = Align::Center;
    boss->fontSize = 24;
    boss->color = Color::rgb(0xFF5A4A);
    boss->outline = Color::rgb(0x000000, 200);
    spawner->遇到Boos的进度条 = row;
    spawner->进度条 = bar;
    spawner->waveText_ = text;
    spawner->showWave();

    // Spawn markers on the right half, where the enemies' feet stand: the front one first, since
    // the boss and a lone enemy take it most often. Each enemy has a column of its own for its
    // floating numbers, and the middle one stands further back, so its name label sits above its
    // neighbours' and theirs clear of it.
    const Vec2 places[] = {kEnemyMarkers[0], kEnemyMarkers[1], kEnemyMarkers[2]};
    for (size_t i = 0; i < std::size(places); ++i) {
        auto* m = spawner->make<Node>(std::to_string(i));
        m->position = places[i];
        spawner->All_Pos.emplace_back(m);
    }
    return spawner;
}

}  // namespace game
