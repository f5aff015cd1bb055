// The five grids of the tab frame redraw only when the list they show changes. So every way a
// list can be written must reach the grid: member calls, index writes, whole assignments, grant(),
// a save file read over the state, and the driver's `set`. Each write is made once with its grid
// showing and once with it hidden; a hidden grid catches up in the frame it is shown again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/battle/bonus_drop.h"
#include "game/battle/hero_looks.h"
#include "game/panels/hero_bag.h"
#include "game/panels/item_bag.h"
#include "game/panels/soul_grid.h"
#include "game/panels/soul_looks.h"
#include "game/save/auto_save.h"
#include "game/save/second_save.h"
#include "game/shell/tab_frame.h"
#include "game/stages/deploy.h"
#include "game/stages/lineup.h"
#include "game/state/item_catalogue.h"
#include "game/state/state_fields.h"

namespace {

using game::GameState;
using game::Icon;

// A whole game with the tab frame as its scene. `st` stands before `tree` so that it is destroyed
// after it, as the nodes are built on that state. The scene builder captures `this`, so a Screen
// has to stay where it was made.
struct Screen {
    GameState st;
    eng::SceneTree tree;
    game::TabFrame* frame = nullptr;

    Screen() {
        st.enterPlay();
        // set() looks objects up among these fields, so they are registered before a writer can
        // run.
        game::registerStateFields(tree.stateFields(), st, tree);
        tree.registerScene("主游戏场景", [this] {
            auto s = std::make_unique<eng::Node>("主游戏场景");
            frame = s->add(game::build背景(st));
            return s;
        });
        tree.changeSceneNow("主游戏场景");
        // Gives the grids a first frame, so the tests start from a screen that has already drawn
        // once.
        tree.frame();
    }
    // `name` must be a child of scroll_container and `T` its real type, since the result is
    // dereferenced straight away.
    template <class T>
    T& grid(const char* name) {
        return *frame->findAs<T>(std::string("scroll_container/") + name);
    }
    eng::ImageStore& store() { return tree.images(); }

    // The driver's `set OBJECT.KEY JSON`.
    void set(const std::string& object, const std::string& key, const eng::Json& value) {
        const eng::Field* f = tree.stateFields().find(object);
        ASSERT_NE(f, nullptr) << object;
        // Reads the object whole, swaps one key and writes everything back, so the object's other
        // lists are written again too, with the values they had.
        eng::Json whole = f->get();
        whole[key] = value;
        // A failed ASSERT leaves only this function; the writer that called it carries on.
        ASSERT_TRUE(f->set(whole)) << object << "." << key;
    }
    // Reads a save file written from `from` over the state, as a load does.
    void load(const game::SaveFile& file, const GameState& from) {
        // The content is built in memory from `from`, so no file on disk is involved, yet the
        // state is written through the same reader function that the save file entry supplies.
        eng::SettingsFile content = game::contentOf(from, file);
        game::FieldReader in(content);
        file.read(st, in);
    }
};

// Searches the automatic files first, then the second set; the first match wins.
const game::SaveFile& saveFile(std::string_view name) {
    for (const auto& f : game::autoSaveFiles())
        if (f.name == name) return f;
    for (const auto& f : game::secondSaveFiles())
        if (f.name == name) return f;
    // A mistyped name ends the test with this message instead of leaving a writer that writes
    // nothing.
    throw std::runtime_error("no save file " + std::string(name));
}

// What each grid must show for the state as it stands.
void expectItemBag(Screen& s) {
    auto& g = s.grid<game::ItemBagGrid>("物品背包格子");
    const auto& bag = s.st.Wup.物品背包;
    // Walks all slots and not just the filled ones, so a picture or number left behind past the
    // end of the list is caught.
    for (size_t i = 0; i < g.slots().size(); ++i) {
        SCOPED_TRACE("item slot " + std::to_string(i));
        const bool held = i < bag.size();
        EXPECT_EQ(g.icons()[i]->image, held ? game::itemPicture(s.store(), bag[i]) : nullptr);
        EXPECT_EQ(g.slots()[i]->disabled, !held);
        EXPECT_EQ(g.counts()[i]->visible, held);
        if (held) {
            // The amount is found by the icon's item index, not by the slot. With item 3 alone in
            // the bag and 9 of it held, slot 0 must read "9".
            EXPECT_EQ(g.counts()[i]->text, std::to_string(s.st.Wup.物品数量[size_t(bag[i].index)]));
        }
    }
    // A used-up kind is never shown: the grid takes it out of the bag first.
    for (const Icon& i : bag) EXPECT_GT(s.st.Wup.物品数量[size_t(i.index)], 0) << i.toString();
}

void expectSoulGrid(Screen& s) {
    auto& g = s.grid<game::SoulGrid>("兽魂");
    const auto& owned = s.st.Shouhundata.ImageIcon;
    for (size_t i = 0; i < g.slots().size(); ++i) {
        SCOPED_TRACE("soul slot " + std::to_string(i));
        const bool held = i < owned.size();
        // Slots fill from the front in list order; past the end the picture must be null, not the
        // last one shown.
        EXPECT_EQ(g.icons()[i]->image, held ? game::soulPicture(s.store(), owned[i].index) : nullptr);
        EXPECT_EQ(g.slots()[i]->disabled, !held);
        // `held` comes first so that owned[i] isn't read past its end. An owned soul that doesn't
        // glow must have its animation stopped.
        EXPECT_EQ(g.animations()[i]->isPlaying(), held && game::soulGlows(owned[i].index));
    }
}

void expectHeroBag(Screen& s) {
    auto& g = s.grid<game::HeroBagGrid>("英雄背包格子");
    const auto& owned = s.st.HeroLattice.GetHeroIcon;
    for (size_t i = 0; i < g.cells().size(); ++i) {
        SCOPED_TRACE("hero cell " + std::to_string(i));
        const bool held = i < owned.size();
        // With two heroes owned, cells 0 and 1 carry their pictures and all later ones must be
        // empty and disabled.
        EXPECT_EQ(g.pictures()[i]->image, held ? game::heroPicture(s.store(), owned[i]) : nullptr);
        EXPECT_EQ(g.cells()[i]->disabled, !held);
    }
}

void expectSoulView(Screen& s) {
    auto& v = s.grid<game::SoulView>("查看兽魂");
    const auto& equipped = s.st.Shouhundata.已上架的兽魂;
    for (size_t i = 0; i < v.所有图片.size(); ++i) {
        const bool held = i < equipped.size();
        EXPECT_EQ(v.所有图片[i]->image, held ? game::soulPicture(s.store(), equipped[i].index) : nullptr) << i;
    }
    // The text comes from the stored count, not from the length of the list, so the two can
    // differ. A count of 4 must read "已附魔 4/7" however many pictures there are.
    EXPECT_EQ(v.附魔数量->text, "已附魔 " + std::to_string(s.st.Shouhundata.可装备的兽魂数量) + "/7");
}

void expectLineup(Screen& s) {
    auto& v = s.grid<game::LineupView>("查看阵容");
    const auto& icons = s.st.UpHero.ImageIcon;
    // The lineup starts in the centre: index 0 is the centre picture, 1 the left, 2 the right. For
    // hero:2 and hero:12 the centre shows hero 2 and the left hero 12.
    eng::ImageRect* bySlot[] = {v.Center_image, v.Left_image, v.Right_image};
    // Checks filled places only; what an empty place shows is left open.
    for (size_t i = 0; i < icons.size() && i < 3; ++i)
        EXPECT_EQ(bySlot[i]->image, game::heroPicture(s.store(), icons[i])) << "slot " << i;
}

// One way of writing a list, with the grid that must follow. `expect` compares the grid with the
// state as it is after `write`, not with fixed values, so an entry proves something only if its
// write changes what the grid shows.
struct Writer {
    const char* what;
    const char* grid;  // the grid that shows the list
    // May run frames of its own where something must be drawn before the write that counts.
    std::function<void(Screen&)> write;
    std::function<void(Screen&)> expect;
};

const std::vector<Writer>& writers() {
    using K = game::DropStep::Kind;
    // Built on the first call and kept. The entries hold no state, because each works on the
    // Screen it is handed.
    static const std::vector<Writer> all = {
        {"item: put into the bag", "物品背包格子", [](Screen& s) { game::放入背包(s.st.Wup, game::k凝血瓶, 3); }, expectItemBag},
        {"item: a drop", "物品背包格子",
         [](Screen& s) { game::applyDrop(s.st, {{K::Item, game::k魂契秘典, 2, "d"}}); }, expectItemBag},
        {"item: a count written by index", "物品背包格子",
         [](Screen& s) {
             game::放入背包(s.st.Wup, game::k血瓶, 1);
             // Draws the item with its first amount. The write after it changes only the number
             // and leaves the bag list alone, so the grid has to notice the counts by themselves.
             s.tree.frame();
             s.st.Wup.物品数量[game::k血瓶] = 12;
         },
         expectItemBag},
        {"item: a count used up", "物品背包格子",
         [](Screen& s) {
             game::放入背包(s.st.Wup, game::k血瓶, 1);
             game::放入背包(s.st.Wup, game::k经验瓶, 2);
             s.tree.frame();
             // Takes the amount from 1 to 0. The grid must then drop 血瓶 from the bag and show 经验瓶
             // without a gap before it.
             --s.st.Wup.物品数量[game::k血瓶];
         },
         expectItemBag},
        {"item: the bag assigned whole", "物品背包格子",
         [](Screen& s) {
             // The amount is set along with the bag: an icon whose count is 0 would be taken out
             // again in the next frame.
             s.st.Wup.物品数量[game::k经验瓶] = 4;
             s.st.Wup.物品背包 = {Icon::item(game::k经验瓶)};
         },
         expectItemBag},
        {"item: the driver's set", "物品背包格子",
         [](Screen& s) {
             // No frame may run between this and the counts below. Item 3 would stand in the bag
             // with nothing held, and the grid would remove it before its 9 arrived.
             s.set("Wup", "物品背包", eng::Json::array({"item:3"}));
             eng::Json counts = eng::Json::array();
             // The list is written in full, one number for every slot, with 9 at index 3 and 0
             // elsewhere.
             for (int i = 0; i < game::WupGlobal::kCountSlots; ++i) counts.push_back(i == 3 ? 9 : 0);
             s.set("Wup", "物品数量", counts);
         },
         expectItemBag},
        {"item: a save file read", "物品背包格子",
         [](Screen& s) {
             GameState saved;
             game::放入背包(saved.Wup, game::k混沌归血契, 5);
             // Icons and amounts sit in two files. Both are read before the next frame, so the
             // grid never sees the icon without its count.
             s.load(saveFile("allwupicon.cfg"), saved);
             s.load(saveFile("allwup.cfg"), saved);
         },
         expectItemBag},
        {"soul: granted", "兽魂", [](Screen& s) { game::grant(s.st.Shouhundata.ImageIcon, Icon::soul(17)); }, expectSoulGrid},
        {"soul: assigned whole", "兽魂",
         [](Screen& s) { s.st.Shouhundata.ImageIcon = {Icon::soul(3), Icon::soul(5)}; }, expectSoulGrid},
        {"soul: the driver's set", "兽魂",
         [](Screen& s) { s.set("Shouhundata", "ImageIcon", eng::Json::array({"soul:9", "soul:1"})); }, expectSoulGrid},
        {"soul: a save file read", "兽魂",
         [](Screen& s) {
             GameState saved;
             // Set on a separate state, so the shown list changes only through the read that
             // follows.
             saved.Shouhundata.ImageIcon = {Icon::soul(11)};
             s.load(saveFile("allshouhun.cfg"), saved);
         },
         expectSoulGrid},
        {"hero: granted", "英雄背包格子", [](Screen& s) { game::grant(s.st.HeroLattice.GetHeroIcon, Icon::hero(11)); },
         expectHeroBag},
        {"hero: the last taken off", "英雄背包格子",
         [](Screen& s) {
             s.st.HeroLattice.GetHeroIcon.push_back(Icon::hero(4));
             // Draws hero 4 first. Without this frame the push and pop would cancel out unseen,
             // and no cell would have to be cleared.
             s.tree.frame();
             s.st.HeroLattice.GetHeroIcon.pop_back();
         },
         expectHeroBag},
        {"hero: the driver's set", "英雄背包格子",
         [](Screen& s) { s.set("HeroLattice", "GetHeroIcon", eng::Json::array({"hero:13", "hero:1"})); }, expectHeroBag},
        {"hero: a save file read", "英雄背包格子",
         [](Screen& s) {
             GameState saved;
             saved.HeroLattice.GetHeroIcon = {Icon::hero(2), Icon::hero(0)};
             s.load(saveFile("herolattice.cfg"), saved);
         },
         expectHeroBag},
        {"enchanted: one more, as the soul panel enchants", "查看兽魂",
         [](Screen& s) {
             // List and count are separate fields and change together here; the view draws its
             // pictures from one and its text from the other.
             s.st.Shouhundata.已上架的兽魂.push_back(Icon::soul(6));
             ++s.st.Shouhundata.可装备的兽魂数量;
         },
         expectSoulView},
        {"enchanted: only the count, by the driver", "查看兽魂",
         [](Screen& s) { s.set("Shouhundata", "可装备的兽魂数量", 4); }, expectSoulView},
        {"enchanted: a save file read", "查看兽魂",
         [](Screen& s) {
             GameState saved;
             saved.Shouhundata.已上架的兽魂 = {Icon::soul(2), Icon::soul(8)};
             saved.Shouhundata.可装备的兽魂数量 = 2;
             s.load(saveFile("shouhundatas.cfg"), saved);
         },
         expectSoulView},
        {"lineup: a hero deployed", "查看阵容",
         [](Screen& s) {
             // The hero goes into the owned list before being deployed, and both happen ahead of
             // the next frame.
             game::grant(s.st.HeroLattice.GetHeroIcon, Icon::hero(0));
             game::上阵英雄(s.st, 0);
         },
         expectLineup},
        {"lineup: the driver's set", "查看阵容",
         [](Screen& s) { s.set("UpHero", "ImageIcon", eng::Json::array({"hero:2", "hero:12"})); }, expectLineup},
    };
    return all;
}

TEST(GridRefresh, EveryWriterOfAShownListReachesItsGridShownOrHidden) {
    for (const Writer& w : writers()) {
        // Every writer runs twice, on a new Screen each time, so nothing drawn for one run can
        // help another.
        for (bool hiddenWhileWritten : {false, true}) {
            SCOPED_TRACE(std::string(w.what) + (hiddenWhileWritten ? ", written while hidden" : ", written while shown"));
            Screen s;
            // Showing one grid hides the others. For the hidden run the hero bag is shown in place
            // of the target; where the hero bag is the target, the next line shows the item bag
            // instead.
            s.frame->显示表格(hiddenWhileWritten ? "英雄背包格子" : w.grid);
            if (hiddenWhileWritten && std::string(w.grid) == "英雄背包格子") s.frame->显示表格("物品背包格子");
            // Lets the shown grid draw the state before the write. Otherwise its first drawing
            // could pick up the new list and hide a missed change.
            s.tree.frame();
            w.write(s);
            // In the hidden run this frame passes with the grid out of sight, so the change has to
            // be remembered until it is shown.
            s.tree.frame();
            if (hiddenWhileWritten) {
                s.frame->显示表格(w.grid);
                // One frame is all the grid gets to catch up.
                s.tree.frame();
            }
            w.expect(s);
        }
    }
}

TEST(GridRefresh, IdleGridsLeaveTheWalkAndAHiddenGridsGlowsStandStill) {
    Screen s;
    s.st.Shouhundata.ImageIcon = {Icon::soul(5)};  // a glowing one
    s.frame->显示表格("兽魂");
    s.tree.frame();
    auto& souls = s.grid<game::SoulGrid>("兽魂");
    ASSERT_TRUE(souls.animations()[0]->isPlaying());
    // The frame before drew the new soul; this one brings no change, after which no grid may still
    // ask for updates.
    s.tree.frame();
    // Includes the soul grid on show: its glow plays on while the grid itself has no update work.
    for (const char* name : {"英雄背包格子", "物品背包格子", "兽魂", "查看阵容", "查看兽魂"})
        EXPECT_FALSE(s.frame->find(std::string("scroll_container/") + name)->hasWork(eng::Node::kUpdateWork)) << name;

    // Hidden, its glow stops where it stood; shown again it runs on from there.
    s.frame->显示表格("物品背包格子");
    s.tree.frame();
    EXPECT_FALSE(souls.animations()[0]->isPlaying());
    // Read after the frame that hid the grid, so this is where the glow came to rest.
    const int at = souls.animations()[0]->frame();
    // Enough frames for a glow that was still running to move on from `at`.
    for (int i = 0; i < 30; ++i) s.tree.frame();
    EXPECT_EQ(souls.animations()[0]->frame(), at);
    s.frame->显示表格("兽魂");
    s.tree.frame();
    EXPECT_TRUE(souls.animations()[0]->isPlaying());
    // The frame that shows the grid again resumes the glow at the same picture, neither restarted
    // nor moved on.
    EXPECT_EQ(souls.animations()[0]->frame(), at);
}

}  // namespace
