#include "game/stages/background_map.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "game/audio/music_element.h"
#include "game/battle/enemy_looks.h"
#include "game/stages/stage_menu.h"
#include "game/state/game_state.h"
#include "game/state/stage_table.h"
#include "game/ui/screen_layout.h"

namespace game {

namespace {

constexpr float kFieldTop = kFieldRect.y;
constexpr int kFieldW = int(kFieldRect.w), kFieldH = int(kFieldRect.h);

using eng::Color;
using S = art::Scenery;

// Each area has two stages; the second wears a different time of day or a cousin of the first
// area's scenery, so every entry is told apart at a glance.
art::BackgroundRecipe lookOfLevel(int level) {
    auto preset = [](int i) { return art::backgroundPreset(i); };
    art::BackgroundRecipe b;
    switch (level) {
        case 5: b = preset(1); break;  // endless desert by day
        case 10:                        // the same sands at dusk
            b = preset(1);
            b.skyTop = Color::rgb(0x4a2a6a);
            b.skyBottom = Color::rgb(0xf09a5a);
            b.layers[0] = {S::Sun, Color::rgb(0xffc890), 0.52f, 0.08f};
            b.groundTop = Color::rgb(0xc8905a);
            b.groundBottom = Color::rgb(0x7a4a2a);
            b.seed += 5;
            break;
        case 15: b = preset(12); break;  // grey peaks in mist
        case 20: b = preset(4); break;   // grey rock cavern
        case 25: b = preset(5); break;   // snowfield
        case 30: b = preset(6); break;   // ice spires under the aurora
        case 35: b = preset(3); break;   // green swamp of bones
        case 40: b = preset(14); break;  // green crystal cavern
        case 45: b = preset(11); break;  // ruins at sunset
        case 50: b = preset(9); break;   // ruins in the void
        case 55: b = preset(7); break;   // volcano
        case 60: b = preset(15); break;  // red canyon
        case 65:                         // the ruins burning
            b = preset(9);
            b.skyTop = Color::rgb(0x180404);
            b.skyBottom = Color::rgb(0x8a2a10);
            b.layers = {{S::VoidCracks, Color::rgb(0xff7a30), 0.6f, 0.6f, 3},
                        {S::Ruins, Color::rgb(0x2a1410), 0.74f, 0.3f, 5},
                        {S::Embers, Color::rgb(0xff9040), 0, 0, 70}};
            b.groundTop = Color::rgb(0x3a1a12);
            b.groundBottom = Color::rgb(0x0c0404);
            b.decorColor = Color::rgb(0xff6020);
            b.seed += 5;
            break;
        case 70:  // the volcano by night
            b = preset(7);
            b.skyTop = Color::rgb(0x05050f);
            b.skyBottom = Color::rgb(0x4a1420);
            b.layers.insert(b.layers.begin(), {S::Stars, Color::rgb(0xffd0c0), 0.6f, 0, 50});
            b.seed += 5;
            break;
        case 75: b = preset(16); break;  // golden sands and old towers
        case 80:                          // the desert under the moon
            b = preset(1);
            b.skyTop = Color::rgb(0x080c28);
            b.skyBottom = Color::rgb(0x3a4a80);
            b.layers[0] = {S::Moon, Color::rgb(0xf0f0ff), 0.22f, 0.06f};
            b.layers.insert(b.layers.begin(), {S::Stars, Color::rgb(0xffffff), 0.6f, 0, 70});
            b.groundTop = Color::rgb(0xa89070);
            b.groundBottom = Color::rgb(0x4a3a3a);
            b.decorColor = Color::rgb(0x7a6a60);
            b.seed += 5;
            break;
        default: b = preset(0); break;  // the home meadows
    }
    return b;
}

}  // namespace

art::BackgroundRecipe backdropFor(std::string_view menuEntry) {
    const StageRow* row = findStageByEntry(menuEntry);
    art::BackgroundRecipe b = lookOfLevel(row ? row->level : 0);
    b.width = kFieldW;
    b.height = kFieldH;
    return b;
}

StageBackdrop::StageBackdrop(std::string name, art::BackgroundRecipe recipe)
    : eng::ImageRect(std::move(name)), recipe_(std::move(recipe)) {
    mouse = Mouse::Ignore;
    size = {static_cast<float>(recipe_.width), static_cast<float>(recipe_.height)};
}

std::string StageBackdrop::key() const { return "backgrounds/" + name(); }

void StageBackdrop::prepare(eng::ImageStore& store) const {
    store.prepare(key(), [key = key(), recipe = recipe_](eng::ImageStore& s) {
        if (!s.has(key)) s.putNew(key, art::makeBackground(recipe));
    });
}

void StageBackdrop::draw(eng::Renderer& r) {
    if (!image && tree()) {
        eng::ImageStore& store = tree()->images();
        store.finish(key());
        image = store.get(key());
        if (!image) image = store.putNew(key(), art::makeBackground(recipe_));
    }
    eng::ImageRect::draw(r);
}

BackgroundMap::BackgroundMap(GameState& state) : eng::Control("背景地图"), state_(state) {
    mouse = Mouse::Ignore;
    fields().add("SceneBackgrounds", [this] {
        eng::Json a = eng::Json::array();
        for (auto& bg : SceneBackgrounds) a.push_back(bg ? eng::Json(bg->path()) : eng::Json());
        return a;
    });
    fields().add("探索", [this] {
        const eng::Node* m = 探索.get();
        return m ? eng::Json(m->path()) : eng::Json();
    });
}

// The list's opening is the moment before a choice: what the newest stages on it show and play (the
// likely choices) is made now, on the helper (between frames in the browser, where a frame that had
// to make it would stall), so the frame that enters one finds it made. The newest two only: every
// stage's pictures would not fit the store's budget.
void BackgroundMap::prepareListed(const StageMenu& menu) {
    eng::ImageStore* store = tree() ? &tree()->images() : nullptr;
    if (!store) return;
    constexpr size_t kNewest = 2;
    const size_t from = menu.items.size() > kNewest ? menu.items.size() - kNewest : 0;
    for (size_t i = menu.items.size(); i-- > from;) {
        const std::string& entry = menu.items[i];
        if (entry == menu.item_text) continue;
        for (auto& ref : SceneBackgrounds)
            if (auto* backdrop = dynamic_cast<StageBackdrop*>(ref.get()); backdrop && backdrop->name() == entry)
                backdrop->prepare(*store);
        if (const StageRow* row = findStageByEntry(entry)) prepareStageLooks(*store, *row);
        if (MusicElement* music = menu.音乐系统.get()) music->prepare(int(i));
    }
}

void BackgroundMap::根据选择切换场景() {
    StageMenu* menu = 探索.get();
    if (menu && menu->isOpen() != listOpen_) {
        listOpen_ = menu->isOpen();
        if (listOpen_) prepareListed(*menu);
    }
    if (!menu || menu->item_text.empty()) return;
    const std::string& chosen = menu->item_text;
    // Nothing else shows or hides a backdrop, so they are shown and hidden when the choice changes;
    // what the stage shows is then made on the helper while its first spawn is due.
    if (chosen != matchedFor_ || SceneBackgrounds.size() != matchedCount_) {
        matchedFor_ = chosen;
        matchedCount_ = SceneBackgrounds.size();
        shown_.clear();
        eng::ImageStore* store = tree() ? &tree()->images() : nullptr;
        for (auto& ref : SceneBackgrounds) {
            eng::ImageRect* bg = ref.get();
            if (!bg) continue;
            bg->visible = bg->name() == chosen;
            if (!bg->visible) continue;
            shown_.push_back(ref);
            if (auto* backdrop = dynamic_cast<StageBackdrop*>(bg); backdrop && store) backdrop->prepare(*store);
        }
        if (const StageRow* row = store ? findStageByEntry(chosen) : nullptr) prepareStageLooks(*store, *row);
    }
    const bool found = std::any_of(shown_.begin(), shown_.end(), [](const auto& r) { return bool(r); });
    if (found && state_.EnemyState.当前关卡 != chosen) state_.EnemyState.当前关卡 = chosen;
}

std::unique_ptr<BackgroundMap> build背景地图(GameState& state) {
    auto map = std::make_unique<BackgroundMap>(state);
    map->setRect({0, kFieldTop, kFieldW, kFieldH});
    for (const std::string& entry : allMenuEntries()) {
        auto* bg = map->add(std::make_unique<StageBackdrop>(entry, backdropFor(entry)));
        bg->visible = entry == kHomeStage;
        map->SceneBackgrounds.emplace_back(bg);
    }
    return map;
}

}  // namespace game
