// The stage tables and the enemy spawner on a small headless tree: the tables against the enemy
// and boss catalogues, the reading of a menu entry, and the spawner's waves, bosses and unlocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "game/battle/boss_actor.h"
#include "game/battle/boss_table.h"
#include "game/battle/enemy_actor.h"
#include "game/battle/enemy_table.h"
#include "game/stages/spawner.h"
#include "game/stages/stage_menu.h"
#include "game/state/game_state.h"
#include "game/state/stage_table.h"

namespace game {
namespace {

// --- The tables ---

TEST(StageTable, PoolsAndBossesAgreeWithTheEnemyAndBossCatalogues) {
    // Each kind's list of stage levels must be exactly the stages whose pool holds it.
    std::map<std::string, std::set<int>> poolsOfKind;
    // The reverse map for bosses: boss name to the levels of the rows that name it. Booss沙夜狂魔, for
    // one, collects 15 and 20, because two rows may share a boss.
    std::map<std::string, std::set<int>> stagesOfBoss;
    for (const StageRow& row : stageTable()) {
        ASSERT_FALSE(row.pool.empty()) << row.menuEntry;
        for (const char* kind : row.pool) {
            EXPECT_NE(findEnemyKind(kind), nullptr) << kind << " in " << row.poolName;
            // Levels go into a set, so the order of the rows and a kind named twice in one pool
            // make no difference to the comparison below.
            poolsOfKind[kind].insert(row.level);
        }
        EXPECT_NE(findBossKind(row.boss), nullptr) << row.boss;
        stagesOfBoss[row.boss].insert(row.level);
        // The pool name is tied to the level, not to the row's index: level 5 must read
        // EnemyScene5.
        EXPECT_EQ(std::string(row.poolName), "EnemyScene" + std::to_string(row.level));
    }
    for (const EnemyKind& k : enemyKinds()) {
        std::set<int> listed;
        // A zero in the list is an empty slot, not a level, so it is left out before the two sets
        // are compared.
        for (int lv : k.stages)
            if (lv) listed.insert(lv);
        // Indexing the map makes an empty set for a kind that no pool holds, so such a kind agrees
        // only with a list that has no level in it.
        EXPECT_EQ(poolsOfKind[k.name], listed) << k.name;
    }
    for (const BossKind& b : bossKinds()) {
        std::set<int> listed;
        for (int lv : b.stages)
            if (lv) listed.insert(lv);
        EXPECT_EQ(stagesOfBoss[b.name], listed) << b.name;
    }
}

// Walks the rows in level order and checks three things against each other: the level read back
// from the entry text, the slot of the unlock list that the row's index points at, and the entry
// of the following row.
TEST(StageTable, EachBossUnlocksTheNextStageAndTheListsKeepTheirOrder) {
    const auto& rows = stageTable();
    const std::vector<std::string> unlock = stagesToUnlock();
    // Sixteen rows give fifteen slots, since the last two rows share index 14. The front slot is
    // what the level 5 boss opens, so the list starts at level 10.
    ASSERT_EQ(unlock.size(), 15u);
    EXPECT_EQ(unlock.front(), "无尽沙海（10级）");
    EXPECT_EQ(unlock.back(), "沙海遗秘（80级）");
    for (size_t i = 0; i < rows.size(); ++i) {
        const StageRow& row = rows[i];
        EXPECT_EQ(levelOfEntry(row.menuEntry), row.level) << row.menuEntry;
        // Stops the test before the next line would index past the end of the list.
        ASSERT_LT(row.index, static_cast<int>(unlock.size()));
        EXPECT_EQ(unlock[static_cast<size_t>(row.index)], row.unlocks) << row.menuEntry;
        // The stage after this one in level order, except at the end, where nothing new comes.
        const std::string next = i + 1 < rows.size() ? rows[i + 1].menuEntry : rows[i].menuEntry;
        EXPECT_EQ(row.unlocks, next) << row.menuEntry;
    }
    EXPECT_EQ(rows[14].index, rows[15].index);  // stages 75 and 80 share one index

    const std::vector<std::string> bosses = bossList();
    ASSERT_EQ(bosses.size(), static_cast<size_t>(kBossKindCount));
    // A boss's index is its place in the list, so reordering the list without the indexes, or the
    // other way round, fails here.
    for (const BossKind& b : bossKinds()) EXPECT_EQ(bosses[static_cast<size_t>(b.index)], b.name);

    const std::vector<std::string> menu = allMenuEntries();
    // The sixteen stage entries plus 起源之地, which comes first and has no stage row of its own.
    ASSERT_EQ(menu.size(), 17u);
    EXPECT_EQ(menu[0], "起源之地");
    EXPECT_EQ(menu[1], "无尽沙海（5级）");
}

// Every stage row, column by column, and the level record All_Dj holds under its level key,
// exactly (key order, and whole or real as the table writes it). "Type" is 2 at levels 15, 25, 40,
// 50, 60 and 65.
TEST(StageTable, EveryStageRowAndItsLevelRecordAreTheTable) {
    // The expected values are written out by hand rather than derived, so a change to the real
    // table has to be repeated here. Speed is a Number because the table mixes real values such as
    // 5.0 with whole ones such as the 1 of level 30.
    struct Row {
        int level;
        const char* entry;
        const char* operation;
        int index;
        std::vector<std::string> pool;
        int64_t hp, damage;
        Number speed;
        int64_t type;
        const char* boss;
        const char* unlocks;
    };
    // clang-format off
    const Row rows[] = {
        {5, "无尽沙海（5级）", "无尽沙海Lv5", 0, {"夜蝙蝠", "食人花"}, 100, 10, 5.0, 1, "Boos灵齿巨鼠", "无尽沙海（10级）"},
        {10, "无尽沙海（10级）", "无尽沙海Lv10", 1, {"夜蝙蝠", "食人花", "岩石怪", "紫石魔"}, 200, 30, 2.5, 1, "Booss灵齿巨鼠Lv15", "灰岩疆域（15级）"},
        {15, "灰岩疆域（15级）", "灰岩疆域Lv15", 2, {"影蝠灵蛇", "宝袋灵蛇妖"}, 400, 50, 2.0, 2, "Booss沙夜狂魔", "灰岩疆域（20级）"},
        {20, "灰岩疆域（20级）", "灰岩疆域Lv20", 3, {"铃翼匣齿魔", "影蝠灵蛇", "宝袋灵蛇妖", "岩王"}, 800, 80, 1.5, 1, "Booss沙夜狂魔", "冰河石域（25级）"},
        {25, "冰河石域（25级）", "冰河石域Lv25", 4, {"蓝灵魔", "恶灵幻姬"}, 1200, 120, 1.3, 2, "Boos紫晶炎角魔", "冰河石域（30级）"},
        {30, "冰河石域（30级）", "冰河石域Lv30", 5, {"紫妖灵蛇", "幻蓝灵鹰", "蓝灵魔", "恶灵幻姬"}, 1400, 150, 1, 1, "Boos邪斧黄角魔", "绿冥骸穴（35级）"},
        {35, "绿冥骸穴（35级）", "绿冥骸穴Lv35", 6, {"黑紫煞影", "钳霸蛛蟹王"}, 1800, 200, 1, 1, "Boos浴火凤尊", "绿冥骸穴（40级）"},
        {40, "绿冥骸穴（40级）", "绿冥骸穴Lv40", 7, {"黑紫煞影", "钳霸蛛蟹王", "地底邪爪怪", "幻紫蚀心潭"}, 2000, 220, 1, 2, "Boos浴火凤尊", "荒骸废墟（45级）"},
        {45, "荒骸废墟（45级）", "荒骸废墟Lv45", 8, {"幽蓝噬灵潭", "青羽幻雀"}, 2400, 250, 0.9, 1, "Boos灵晶翼蛇尊", "荒骸废墟（50级）"},
        {50, "荒骸废墟（50级）", "荒骸废墟Lv50", 9, {"幽蓝噬灵潭", "青羽幻雀", "白羽空灵使", "宝袋紫蛇妖"}, 2800, 280, 0.9, 2, "Boos血口焚鲸煞", "火骸之地（55级）"},
        {55, "火骸之地（55级）", "火骸之地Lv55", 10, {"邪眸鬼面", "地底邪爪怪", "幻紫蚀心潭"}, 3000, 320, 0.9, 1, "Boos弑魂灰狼", "火骸之地（60级）"},
        {60, "火骸之地（60级）", "火骸之地Lv60", 11, {"地底邪爪怪", "幻紫蚀心潭", "白羽空灵使", "宝袋紫蛇妖"}, 3500, 500, 0.8, 2, "Boos紫幻时零幽颅", "焚骸残境（65级）"},
        {65, "焚骸残境（65级）", "焚骸残境Lv65", 12, {"地底邪爪怪", "澜海鱼叉使", "白羽空灵使", "幻紫蚀心潭", "暗夜蝙蝠"}, 5000, 800, 0.7, 2, "Booss幻灵剑主", "焚骸残境（70级）"},
        {70, "焚骸残境（70级）", "焚骸残境Lv70", 13, {"幽影鼠煞", "澜海鱼叉使", "白羽空灵使", "幻紫蚀心潭", "暗夜蝙蝠"}, 7000, 1000, 0.7, 1, "Booss幻翼剑尾姬", "沙海遗秘（75级）"},
        {75, "沙海遗秘（75级）", "沙海遗秘Lv75", 14, {"幽影鼠煞", "澜海鱼叉使", "蓝灵魔", "恶灵幻姬", "暗夜蝙蝠"}, 10000, 1500, 1, 1, "Booss炽天使", "沙海遗秘（80级）"},
        {80, "沙海遗秘（80级）", "沙海遗秘Lv80", 14, {"幽影鼠煞", "澜海鱼叉使", "红魔蟹尊", "狱渊狼魔使", "暗夜蝙蝠"}, 30000, 3500, 0.8, 1, "Booss雷霄云主", "沙海遗秘（80级）"},
    };
    // clang-format on
    ASSERT_EQ(std::size(rows), stageTable().size());
    EnemyStateGlobal es;
    fillLevelRecords(es);
    // One record for each row. Levels 75 and 80 share an index but not a record, since the records
    // are keyed by level.
    ASSERT_EQ(es.All_Dj.size(), 16u);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& want = rows[i];
        const StageRow& row = stageTable()[i];
        SCOPED_TRACE(want.entry);
        EXPECT_EQ(row.level, want.level);
        EXPECT_EQ(std::string(row.menuEntry), want.entry);
        EXPECT_EQ(std::string(row.operation), want.operation);
        EXPECT_EQ(row.index, want.index);
        // The pool's C strings are copied into std::string so that the text is compared; comparing
        // the raw pointers would compare addresses.
        EXPECT_EQ(std::vector<std::string>(row.pool.begin(), row.pool.end()), want.pool);
        EXPECT_EQ(std::string(row.boss), want.boss);
        EXPECT_EQ(std::string(row.unlocks), want.unlocks);

        const std::string key = std::to_string(want.level);
        RecordPtr r = es.level(key);
        ASSERT_TRUE(r) << key;
        // The expected record is filled in the order Lv, Hp, AttackDamage, AttackSpeed, Type. As
        // key order counts in the comparison, these calls can't be rearranged. Lv is held as text,
        // the same text as the key, while the rest are numbers.
        Record record;
        record.set("Lv", key);
        record.set("Hp", want.hp);
        record.set("AttackDamage", want.damage);
        record.set("AttackSpeed", want.speed);
        record.set("Type", want.type);
        EXPECT_EQ(*r, record);
    }

    // A second fill keeps what is there (a record a test or the driver changed stays).
    es.level("5")->set("Hp", 7);
    fillLevelRecords(es);
    EXPECT_EQ(es.All_Dj.size(), 16u);
    // Still 7, where a fill that overwrote would have put back the table's 100.
    EXPECT_EQ(es.level("5")->num("Hp"), 7);
}

// Digits are joined across whatever stands between them, so a1b2 reads as 12 and leading zeros
// drop out. Text without a decimal digit gives 0, and a number too long for 64 bits gives -1;
// neither is the level of a stage.
TEST(StageTable, TheLevelOfAMenuEntryIsAllItsDigitsInOrder) {
    struct Case {
        const char* text;
        int64_t level;
    } cases[] = {
        {"无尽沙海（5级）", 5}, {"沙海遗秘（80级）", 80}, {"起源之地", 0}, {"", 0}, {"a1b2", 12},
        {"７级", 0},  // full-width digits are not decimal digits
        {"99999999999999999999", -1}, {"00005", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(levelOfEntry(c.text), c.level) << c.text;
}

// --- The spawner ---

// Small stand-in frames under the names the looks are kept by, so a death plays out in 0.3 s and
// no art is generated.
void quickLooks(eng::SceneTree& tree) {
    // One 4 by 4 white image is shared by all the frame names, as the tests look at timing and
    // state, not at pixels.
    auto img = std::make_shared<eng::Image>(4, 4, eng::Color{255, 255, 255, 255});
    auto put = [&](const std::string& look, const char* anim, int n) {
        // Builds names such as looks/夜蝙蝠/idle/0. The number of frames put under a name sets how
        // long that animation runs.
        for (int i = 0; i < n; ++i) tree.images().put("looks/" + look + "/" + anim + "/" + std::to_string(i), img);
    };
    // Each enemy and boss body gets the same four animations of three frames, which keeps deaths
    // equally short for both.
    auto body = [&](const std::string& name) {
        for (const char* a : {"idle", "attack1", "attack2", "over"}) put(name, a, 3);
    };
    for (const EnemyKind& k : enemyKinds()) body(k.name);
    for (const BossKind& b : bossKinds()) body(b.name);
    for (int size : {128, 192}) put("受击特效" + std::to_string(size), "0", 2);
    put("Boos的体下特效192", "idle", 2);
}

// Shared setting for the spawner tests. A test calls build, picks a stage with choose, then ticks
// the spawner by calling 创建敌人 itself, so it knows exactly how many ticks have passed. Deaths still
// need frames, which killAll runs.
class SpawnerField : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the random picks of kind and marker the same in each run, so the
        // tests that count them can't fail now and then.
        tree.random().reseed(7);
        quickLooks(tree);
        // Without these records a stage spawns nothing, as a test further down shows by clearing
        // them.
        fillLevelRecords(state.EnemyState);
    }

    // The scene's spawner and a menu wired to it, with `markers` spawn markers.
    void build(int markers = 3) {
        auto s = build敌人位置(state);
        // The marker count is settled before the spawner joins the tree, and the tests expect
        // Enemy_Max_Num to match it straight after. The entry is popped by hand because queueFree
        // leaves the node in place until the frame ends.
        while (static_cast<int>(s->All_Pos.size()) > markers) {
            s->All_Pos.back()->queueFree();
            s->All_Pos.pop_back();
        }
        // Adds what is missing when a test wants more markers than the scene has. Marker 3 stands
        // at x 520, marker 4 at 560.
        for (int i = static_cast<int>(s->All_Pos.size()); i < markers; ++i) {
            auto* m = s->make<eng::Node>(std::to_string(i));
            m->position = {float(400 + 40 * i), 500};
            s->All_Pos.emplace_back(m);
        }
        auto m = build探索(state);
        // Each side gets a plain pointer to the other while both are still held here. The moves
        // below hand over ownership but leave the objects where they are, so the pointers stay
        // good.
        m->敌人位置 = s.get();
        s->探索 = m.get();
        menu = tree.root().add(std::move(m));
        spawner = tree.root().add(std::move(s));
        spawner->创建敌人的时间->stop();  // the tests tick by hand
    }
    void choose(const std::string& entry) {
        menu->item_text = entry;
        menu->重置敌人的数量和波次();
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) tree.frame();
    }
    // A boss counts too, since it is kept in the same list as ordinary enemies.
    size_t live() const { return state.EnemyState.敌人对象.size(); }
    // Every live enemy dies and plays out its death (bounded).
    void killAll() {
        // Setting Hp to 0 only starts the death; the enemy leaves the list once its animation has
        // played in the frames below. Null handles are passed over.
        for (auto& e : state.EnemyState.敌人对象)
            if (EnemyActor* a = e.get()) a->Hp = 0;
        for (int i = 0; i < 300 && live() > 0; ++i) frames();
        ASSERT_EQ(live(), 0u);
        frames();  // the removals take effect at the end of the frame
    }
    // Which marker an enemy stands on.
    int markerOf(const EnemyActor& e) const {
        for (size_t i = 0; i < spawner->All_Pos.size(); ++i)
            if (e.parent() == spawner->All_Pos[i].get()) return static_cast<int>(i);
        // No marker is the parent, so a wrong parent shows up as -1 in the lists the tests
        // compare.
        return -1;
    }

    // What one run from the current state to the next boss looked like. Entry w of markers lists
    // the marker numbers of wave w in the order they were filled, so it runs in step with
    // waveSizes. bossMarker stays -1 if the boss stands on none of them.
    struct Cycle {
        std::vector<int> waveSizes;  // enemies placed per wave, in order
        std::vector<std::vector<int>> markers;
        int bossMarker = -1;
        std::string boss;
    };
    // Ticks from where the spawner stands until a boss is in play; each wave is killed once it
    // has been placed whole.
    Cycle untilBoss() {
        Cycle c;
        // No wave has the number -1, so the first enemy placed opens an entry even though the
        // counter then reads 0.
        int64_t wave = -1;
        for (int tick = 0; tick < 500; ++tick) {
            // Taken before the tick, so the growth in the list tells whether this tick placed an
            // enemy.
            const size_t before = live();
            spawner->创建敌人();
            // Looked at before the wave is counted: the boss also makes live() grow and would
            // otherwise be taken for an enemy of another wave.
            if (spawner->当前Boos) {
                BossActor* b = spawner->当前Boos.get();
                c.boss = b->name();
                for (size_t i = 0; i < spawner->All_Pos.size(); ++i)
                    if (b->parent() == spawner->All_Pos[i].get()) c.bossMarker = static_cast<int>(i);
                return c;
            }
            if (live() > before) {
                // A new value of the wave counter opens a new entry; enemies placed under the same
                // value are added to the last one.
                if (spawner->当前波次 != wave) {
                    wave = spawner->当前波次;
                    c.waveSizes.push_back(0);
                    c.markers.emplace_back();
                }
                c.waveSizes.back() += static_cast<int>(live() - before);
                c.markers.back().push_back(markerOf(*state.EnemyState.敌人对象.back().get()));
            }
            // Kills only once the placed count has reached its maximum. With three markers that is
            // after the third enemy, so the wave is both complete and dead, which is what lets the
            // next one begin.
            if (spawner->Enemy_State_Num == spawner->Enemy_Max_Num && live() > 0) killAll();
        }
        // Eleven waves of five enemies take 55 placing ticks, so 500 is ample. The failure is
        // recorded and the unfinished cycle is still returned, with an empty boss name.
        ADD_FAILURE() << "no boss after 500 ticks";
        return c;
    }

    GameState state;  // outlives the tree
    eng::SceneTree tree;
    // Borrowed pointers: the tree's root owns both nodes, and build sets them anew.
    EnemySpawner* spawner = nullptr;
    StageMenu* menu = nullptr;
};

TEST_F(SpawnerField, ElevenWavesBeforeTheFirstBossTenBeforeEachLaterOneAndOneUnlock) {
    for (int markers : {3, 5}) {
        SCOPED_TRACE(markers);
        // The state lives through both rounds. Without this reset the second round would start
        // with level 10 already listed, and its first boss would have nothing to unlock.
        state.EnemyState.关卡信息 = {"起源之地", "无尽沙海（5级）"};
        // On the second round the old pair is freed, and a frame is run so that it is really gone
        // before build adds another.
        if (spawner) {
            spawner->queueFree();
            menu->queueFree();
            frames();
        }
        build(markers);
        EXPECT_EQ(spawner->Enemy_Max_Num, markers);
        choose("无尽沙海（5级）");

        // The marker order expected of each wave: 0, 1, 2 for three markers and 0 to 4 for five.
        std::vector<int> placed(static_cast<size_t>(markers));
        for (int i = 0; i < markers; ++i) placed[static_cast<size_t>(i)] = i;

        Cycle first = untilBoss();
        // The counter reads 0 during the first wave and 11 when the boss is in play, which makes
        // eleven full waves.
        EXPECT_EQ(first.waveSizes, std::vector<int>(11, markers));
        for (auto& m : first.markers) EXPECT_EQ(m, placed);
        EXPECT_EQ(first.boss, "Boos灵齿巨鼠");
        EXPECT_EQ(spawner->当前波次, 11);
        EXPECT_EQ(state.EnemyState.关卡引用, 0);

        // No ordinary enemy while the boss lives.
        for (int i = 0; i < 5; ++i) spawner->创建敌人();
        // The one left is the boss itself.
        EXPECT_EQ(live(), 1u);

        killAll();
        spawner->创建敌人();  // the tick after the boss: counter to 0, the next stage unlocked
        EXPECT_EQ(spawner->当前波次, 0);
        EXPECT_EQ(state.EnemyState.关卡信息,
                  (std::vector<std::string>{"起源之地", "无尽沙海（5级）", "无尽沙海（10级）"}));
        // The menu's own list must follow the state's list, otherwise the new stage would be
        // unlocked but not shown.
        EXPECT_EQ(menu->items, state.EnemyState.关卡信息);

        Cycle second = untilBoss();
        // Ten full waves, one fewer than before the first boss. Since none of them is short, the
        // tick that did the unlocking placed no enemy itself.
        EXPECT_EQ(second.waveSizes, std::vector<int>(10, markers));
        killAll();
        spawner->创建敌人();
        EXPECT_EQ(state.EnemyState.关卡信息.size(), 3u) << "a boss beaten again adds nothing";
        EXPECT_EQ(menu->items.size(), 3u);
    }
}

// Enemy_State_Num counts enemies placed, not enemies alive. After one placement and one kill
// nobody is alive, yet the wave stays at 0 and the next enemy takes marker 1 as the second of the
// same wave. Judging a wave's end by an empty field alone would break this.
TEST_F(SpawnerField, AWaveEndsOnlyWhenAllOfItsEnemiesHaveBeenPlacedAndKilled) {
    build();
    choose("无尽沙海（5级）");
    spawner->创建敌人();
    ASSERT_EQ(live(), 1u);
    killAll();  // killed while its wave is still being placed
    spawner->创建敌人();
    EXPECT_EQ(spawner->当前波次, 0);
    EXPECT_EQ(spawner->Enemy_State_Num, 2);
    ASSERT_EQ(live(), 1u);
    EXPECT_EQ(markerOf(*state.EnemyState.敌人对象[0].get()), 1);
}

TEST_F(SpawnerField, EnemiesTakeTheLevelRecordOfTheChosenStageAndAKindOfItsPool) {
    build();
    struct Case {
        const char* entry;
        const char* lv;
        int64_t hp;
        Number damage, speed;
        int64_t index;
    } cases[] = {
        {"无尽沙海（5级）", "5", 100, 10, 5.0, 0},
        {"灰岩疆域（15级）", "15", 400, 50, 2.0, 2},  // its record says Type 2; the enemy keeps 1
        {"灰岩疆域（20级）", "20", 800, 80, 1.5, 3},
        {"沙海遗秘（80级）", "80", 30000, 3500, 0.8, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        choose(c.entry);
        // With the placed count at 0 the next tick has room for an enemy, whatever the case before
        // left behind.
        spawner->Enemy_State_Num = 0;
        spawner->创建敌人();
        ASSERT_GE(live(), 1u);
        EnemyActor& e = *state.EnemyState.敌人对象.back().get();
        const StageRow* row = findStageByEntry(c.entry);
        EXPECT_TRUE(std::find(row->pool.begin(), row->pool.end(), e.name()) != row->pool.end()) << e.name();
        // The label joins kind and level, for example 夜蝙蝠Lv:5.
        EXPECT_EQ(e.ShowLv->text, e.name() + "Lv:" + c.lv);
        EXPECT_EQ(e.Hp.value(), c.hp);
        EXPECT_TRUE(e.AttackDamage.sameAs(c.damage));
        EXPECT_TRUE(e.AttackSpeed.sameAs(c.speed));
        // The speed is used as the wait between attacks in seconds, so a smaller number is faster:
        // 5.0 at level 5 but 0.8 at level 80.
        EXPECT_DOUBLE_EQ(e.AttackSpeedTimer->waitTime, c.speed.toReal());
        EXPECT_EQ(e.Type, 1);
        EXPECT_EQ(state.EnemyState.关卡引用, c.index);
        EXPECT_TRUE(spawner->遇到Boos的进度条->visible);
        // Clears the field so that the last enemy in the list is sure to come from the next case's
        // stage.
        killAll();
    }
}

TEST_F(SpawnerField, EveryKindOfThePoolComesAndNoOther) {
    build();
    choose("无尽沙海（10级）");
    std::map<std::string, int> seen;
    // Each round places one enemy and takes it away without a death. Both halves of the removal
    // are needed: queueFree for the node and pop_back for the list, which the next round reads
    // from the end.
    for (int i = 0; i < 200; ++i) {
        spawner->Enemy_State_Num = 0;
        spawner->创建敌人();
        seen[state.EnemyState.敌人对象.back().get()->name()] += 1;
        state.EnemyState.敌人对象.back().get()->queueFree();
        state.EnemyState.敌人对象.pop_back();
        frames();
    }
    std::set<std::string> kinds;
    for (auto& [name, n] : seen) {
        kinds.insert(name);
        EXPECT_GT(n, 25) << name;  // each about 50 of 200
    }
    // Equality works both ways: a kind of the pool that never came and a kind from another pool
    // both fail.
    EXPECT_EQ(kinds, (std::set<std::string>{"夜蝙蝠", "食人花", "岩石怪", "紫石魔"}));
}

TEST_F(SpawnerField, TheBossStandsOnOneOfTheFirstThreeMarkers) {
    // Six markers, so that a boss picking among all of them would show up on 3, 4 or 5.
    build(6);
    choose("无尽沙海（5级）");
    std::set<int> used;
    for (int round = 0; round < 40; ++round) {
        // Jumps to the end of the last wave: the counter at its limit, the wave placed whole and
        // nobody alive. The next tick then brings the boss, with no need to play the waves.
        spawner->当前波次 = spawner->最大波次;
        spawner->Enemy_State_Num = spawner->Enemy_Max_Num;
        spawner->创建敌人();
        ASSERT_TRUE(spawner->当前Boos);
        EXPECT_EQ(spawner->当前波次, 11);
        for (size_t i = 0; i < spawner->All_Pos.size(); ++i)
            if (spawner->当前Boos->parent() == spawner->All_Pos[i].get()) used.insert(static_cast<int>(i));
        // A second call while it lives makes no second boss.
        spawner->当前波次 = spawner->最大波次;
        spawner->创建Boos("Boos灵齿巨鼠");
        EXPECT_EQ(live(), 1u);
        // The refused call does touch the counter: it drops from the limit to 0 although the
        // living boss stays.
        EXPECT_EQ(spawner->当前波次, 0);
        killAll();
    }
    // If the three markers are equally likely, the chance that 40 rounds miss one is about 3 ×
    // (2/3)^40, well under one in a million.
    EXPECT_EQ(used, (std::set<int>{0, 1, 2}));
}

// Three situations: level 75 opens 80, which is new; level 80 names itself as its unlock and is
// listed already; level 10 opens 15, which the player already has. The last two must leave the
// list as it was, without a duplicate.
TEST_F(SpawnerField, ABeatenBossUnlocksOnlyWhatIsNotYetListed) {
    build();
    struct Case {
        const char* stage;
        std::vector<std::string> before, after;
    } cases[] = {
        {"沙海遗秘（75级）", {"起源之地", "沙海遗秘（75级）"}, {"起源之地", "沙海遗秘（75级）", "沙海遗秘（80级）"}},
        {"沙海遗秘（80级）", {"起源之地", "沙海遗秘（75级）", "沙海遗秘（80级）"},
         {"起源之地", "沙海遗秘（75级）", "沙海遗秘（80级）"}},
        {"无尽沙海（10级）", {"起源之地", "无尽沙海（5级）", "无尽沙海（10级）", "灰岩疆域（15级）"},
         {"起源之地", "无尽沙海（5级）", "无尽沙海（10级）", "灰岩疆域（15级）"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        state.EnemyState.关卡信息 = c.before;
        // The menu holds a list of its own, so it has to start from the same entries as the state.
        menu->items = c.before;
        choose(c.stage);
        spawner->当前波次 = spawner->最大波次;
        spawner->Enemy_State_Num = spawner->Enemy_Max_Num;
        spawner->创建敌人();  // the boss
        ASSERT_TRUE(spawner->当前Boos);
        killAll();
        spawner->创建敌人();  // the unlock
        EXPECT_EQ(state.EnemyState.关卡信息, c.after);
        EXPECT_EQ(menu->items, c.after);
    }
}

TEST_F(SpawnerField, AnEntryWithoutAStageLevelLeavesEverythingAsItWas) {
    build();
    choose("无尽沙海（5级）");
    // With three markers this places one whole wave and leaves it alive, so the counter, the
    // placed count and the number of enemies all have known values to hold on to.
    for (int i = 0; i < 3; ++i) spawner->创建敌人();
    const int64_t wave = spawner->当前波次, placed = spawner->Enemy_State_Num;
    const size_t enemies = live();
    for (const char* entry : {"起源之地", "", "无尽沙海（7级）", "99999999999999999999", "某处（5级"}) {
        SCOPED_TRACE(entry);
        // The text is set directly, without choose, because the reset would change the very
        // counters that must stay.
        menu->item_text = entry;
        // The chosen stage would write 0 here, so a 9 that survives the tick shows that the field
        // was not written at all.
        state.EnemyState.关卡引用 = 9;
        spawner->创建敌人();
        const bool isStage = findStage(levelOfEntry(entry)) != nullptr;
        if (isStage) continue;  // "某处（5级" still reads as level 5, a stage
        EXPECT_EQ(spawner->当前波次, wave);
        EXPECT_EQ(spawner->Enemy_State_Num, placed);
        EXPECT_EQ(live(), enemies);
        EXPECT_EQ(state.EnemyState.关卡引用, 9);
        EXPECT_TRUE(spawner->遇到Boos的进度条->visible);
    }
}

// The entry is a valid stage, but its record is gone. The ticks then place nobody, leave the wave
// counter at 0 and don't show the progress row.
TEST_F(SpawnerField, WithoutItsLevelRecordAStageSpawnsNothing) {
    build();
    state.EnemyState.All_Dj.clear();
    choose("无尽沙海（5级）");
    for (int i = 0; i < 5; ++i) spawner->创建敌人();
    EXPECT_EQ(live(), 0u);
    EXPECT_EQ(spawner->当前波次, 0);
    EXPECT_FALSE(spawner->遇到Boos的进度条->visible);
}

TEST_F(SpawnerField, TheTimerSpawnsOncePerPeriodAndLeavingPlayHidesTheRow) {
    build();
    // build stopped the timer, so it is started again here; this test is the one that lets frames
    // drive the spawner.
    spawner->创建敌人的时间->start();
    choose("无尽沙海（5级）");
    // The period in seconds turned into frames at 60 frames a second.
    const int perTick = static_cast<int>(EnemySpawner::kSpawnPeriod * 60);
    frames(perTick * 2);
    EXPECT_EQ(live(), 2u);
    frames(perTick * 3);  // the wave is whole after three ticks; the rest wait for its end
    EXPECT_EQ(live(), 3u);
    EXPECT_EQ(spawner->当前波次, 0);
    EXPECT_EQ(spawner->进度条->value(), 0);
    EXPECT_TRUE(spawner->遇到Boos的进度条->visible);
    eng::Node* row = spawner->遇到Boos的进度条;
    // The detached spawner is now owned here, which keeps it alive while the row is read on the
    // next line.
    std::unique_ptr<eng::Node> gone = spawner->detach();
    EXPECT_FALSE(row->visible);
}

}  // namespace
}  // namespace game
