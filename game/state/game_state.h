#pragma once
// The game's global objects, all in one place. The app makes one GameState; every node reaches it
// through its tree (Game::of(node).state()). Nothing here is static, so each test builds a fresh game.
//
// Members carry the design's names. Other code reads and writes the fields directly (the lists a
// grid shows count their changes: tracked_list.h); the only behaviour here is what the objects do
// themselves (filling the roster, the soul catalogue's copy rule). The battle flag is kept up to date by BattleFlagRule (battle_flag.h), a per-frame node.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/ui/controls.h"
#include "game/state/actor_ref.h"
#include "game/state/icon.h"
#include "game/state/number.h"
#include "game/state/record.h"
#include "game/state/services.h"
#include "game/state/soul_catalogue.h"
#include "game/state/tracked_list.h"

namespace game {

// The value of a battle-log event: a whole number, a real, or the empty text.
class BattleValue {
public:
    BattleValue() = default;  // the empty text
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    BattleValue(I v) : number_(Number(v)) {}  // NOLINT
    template <std::floating_point F>
    BattleValue(F v) : number_(Number(v)) {}  // NOLINT
    BattleValue(Number n) : number_(n) {}      // NOLINT
    bool empty() const { return !number_.has_value(); }
    const std::optional<Number>& number() const { return number_; }
    bool operator==(const BattleValue& o) const;

private:
    std::optional<Number> number_;
};
// The value written as the log writes it: format(number), or nothing.
std::string format(const BattleValue& v);

// A hero actor's template: makes the actor, whose node name is the hero's name.
using HeroTemplate = std::function<std::unique_ptr<eng::Node>()>;

// --- Hero ---------------------------------------------------------------------------------------
struct HeroGlobal {
    static constexpr int kHeroCount = 14;

    HeroGlobal();

    // One stat record per hero, by hero code 0-13.
    RecordPtr 赛博夜影, 托尔斯, 影王, 赤焰龙皇, 雷霄云主, 冥狱紫影刃魔, 紫影幻姬, 幻翼剑尾姬, 粉樱白狼狐, 炽天使,
        金斧象尊, 幻灵剑主, 光神, 虎圣;

    // Entry c is the very record of hero c's named field (filled by fillRoster).
    std::vector<RecordPtr> HeroDatas;
    std::vector<std::string> Name;  // the fourteen names in code order

    std::vector<ActorRef<HeroActor>> 已上阵的英雄;  // deployed hero actors, not owned
    std::vector<std::string> 英雄名字;             // names of the actors that entered play
    bool 战斗状态 = false;                          // battle flag: follows 敌人对象 every frame
    eng::Ref<eng::Node> SceneUI;                    // the main scene's UI root layer

    RecordPtr 淬炼的零时数据;  // tempering scratch record

    // Tempering range records.
    RecordPtr 赛博夜影的最小属性, 赛博夜影的最大属性, 托尔斯最小属性, 托尔斯最大属性, 影王的最小属性, 影王的最大属性,
        幻灵剑主的最小属性, 幻灵剑主的最大属性, 光神的最小属性, 光神的最大属性, 虎圣的最小属性, 虎圣的最大属性;

    // A battle-log line: its text, then its value.
    eng::Signal<const std::string&, const BattleValue&> 战斗信息;

    // Appends the fourteen named records to HeroDatas in code order. Runs once, after the
    // start-up load has replaced the loaded records, so the roster holds those.
    void fillRoster();

    // The named field of hero `code` (what a load replaces); nullptr outside 0-13.
    RecordPtr* record(int code);
    // The tempering range records of a temperable hero, or nothing.
    struct TemperRange {
        RecordPtr* min;
        RecordPtr* max;
    };
    std::optional<TemperRange> temperRange(int code);
};

// --- HeroData -----------------------------------------------------------------------------------
struct HeroDataGlobal {
    HeroDataGlobal();

    int64_t 红宝石数量 = 100;
    int64_t 金石 = 100;
    int64_t 音效数值 = 0;
    bool 开通会员 = false;
    bool 锁定淬炼 = false;
    bool 幻灵剑主羁绊 = false;
    bool 光神羁绊 = false;
    std::vector<Icon> HeroIcon;                 // hero:0 ... hero:13
    std::array<HeroTemplate, 14> HeroScene{};   // filled by the battle code; empty ones make nothing

    // The currency a soul's star-up is paid in.
    int64_t& currency(Currency c) { return c == Currency::Rubies ? 红宝石数量 : 金石; }
};

// --- HeroLattice --------------------------------------------------------------------------------
struct HeroLatticeGlobal {
    TrackedList<Icon> GetHeroIcon{Icon::hero(1)};  // owned heroes; 托尔斯 from the start
    int64_t size = 18;
};

// --- UpHero -------------------------------------------------------------------------------------
struct UpHeroGlobal {
    int64_t StateSize = 0;
    TrackedList<Icon> ImageIcon;                        // deployed heroes' icons, slot order
    TrackedList<eng::Ref<eng::ImageRect>> all_image;    // the lineup view's pictures
    eng::Signal<int> AddScene;                          // the hero code just deployed
    eng::Signal<> RemoveScene;
};

// --- AddHp --------------------------------------------------------------------------------------
struct AddHpGlobal {
    double 加血百分比 = 0.0;
};

// --- Wup ----------------------------------------------------------------------------------------
struct WupGlobal {
    static constexpr int kCountSlots = 25;
    WupGlobal();

    std::vector<Icon> 物品源文件;                        // item:0 ... item:8
    TrackedList<Icon> 物品背包;                          // kinds held, order of gain
    TrackedList<int64_t> 物品数量 = std::vector<int64_t>(kCountSlots, 0);
    std::vector<RecordPtr> 引用字典物品信息;             // item information records, by index
};

// --- EnemyState ---------------------------------------------------------------------------------
struct EnemyStateGlobal {
    std::vector<ActorRef<EnemyActor>> 敌人对象;  // live enemies and bosses, not owned
    int64_t 关卡引用 = 0;
    std::vector<std::string> 关卡信息{"起源之地", "无尽沙海（5级）"};
    std::string 当前关卡 = "起源之地";
    // Level records by level key ("5", "10", ... "80"), in the order they were added.
    std::vector<std::pair<std::string, RecordPtr>> All_Dj;
    RecordPtr level(std::string_view key) const;  // nullptr when absent
};

// --- Shouhundata --------------------------------------------------------------------------------
struct ShouhunGlobal {
    static constexpr int kSoulCount = 19;
    ShouhunGlobal();

    Number 兽魂的伤害总和 = 0;
    Number 兽魂的最大血量加成总和 = 0;
    Number 兽魂的法术伤害加成总和 = 0;
    Number 兽魂的防御值加成总和 = 0;
    Number 兽魂的暴击加成总和 = 0;
    TrackedList<Icon> 已上架的兽魂;  // equipped (enchanted) souls
    TrackedList<Icon> ImageIcon;     // owned souls
    int64_t 可装备的兽魂数量 = 0;
    int64_t 兽魂的背包大小 = 0;

    std::vector<Icon> 图标源文件;  // soul:0 ... soul:18

    // What the object holds per soul; the field names are those of soulCatalogue()[i].names.
    struct Soul {
        std::array<RecordPtr, 6> 升星属性;  // the six star records (X升星0属性 ...)
        std::vector<RecordPtr> 属性引用;    // the star-record list: the same records in star order
        std::vector<int64_t> 升级价格;      // entry s: the price from star s to s+1
        int64_t 星等 = 0;
        int64_t 最大星等 = 5;
        RecordPtr 当前;                     // the current record, named by the soul's name
    };
    std::array<Soul, kSoulCount> souls;

    // The current records in soul-index order (filled by 添加兽魂属性).
    std::vector<RecordPtr> 所有兽魂的属性;

    // Appends the nineteen current records; does not empty the list first.
    void 添加兽魂属性();

    // The copy rule for soul `index`: its current record takes the Name and the five bonuses (as
    // reals) of the star record of its star level. A star level outside the star-record list
    // reads as the nearest end of it.
    void applyStarLevel(int index);

    // The copy operations by their own names.
    void 更新白鹰的基础属性到升星属性() { applyStarLevel(0); }
    void 更新团团的基础属性到升星属性() { applyStarLevel(1); }
    void 更新白羽空灵使的属性() { applyStarLevel(2); }
    void 更新灵蛇的基础属性到升星属性() { applyStarLevel(3); }
    void 更新暗鹰的基础属性到升星属性() { applyStarLevel(4); }
    void 更新冰火石灵的基础属性到升星属性() { applyStarLevel(5); }
    void 更新钟韵裙仙的基础属性到升星属性() { applyStarLevel(6); }
    void 更新金属时髅的基础属性到升星属性() { applyStarLevel(7); }
    void 更新灰袍星使的基础属性到升星属性() { applyStarLevel(8); }
    void 更新火暗邪神的基础属性到升星属性() { applyStarLevel(9); }
    void 更新黑金魔龙的基础属性到升星属性() { applyStarLevel(10); }
    void 更新翠剑仙子的基础属性到升星属性() { applyStarLevel(11); }
    void 更新九尾灵狐的属性() { applyStarLevel(12); }
    void 更新灵仙的基础属性到升星属性() { applyStarLevel(13); }
    void 更新天马使者的基础属性到升星属性() { applyStarLevel(14); }
    void 更新白衣邪灵的基础属性到升星属性() { applyStarLevel(15); }
    void 更新骸紫神女的基础属性到升星属性() { applyStarLevel(16); }
    void 更新暗夜神王的基础属性到升星属性() { applyStarLevel(17); }
    void 更新粉翼雷刃使的基础属性到升星属性() { applyStarLevel(18); }
    // The copy operation of soul `index` by its design name, for the soul panel.
    using CopyOperation = void (ShouhunGlobal::*)();
    static CopyOperation copyOperation(int index);  // nullptr outside 0-18

    // Lookups.
    int soulIndex(Icon icon) const { return indexOf(图标源文件, icon); }  // -1 when not a soul
    Soul* soul(int index);                                                 // nullptr outside 0-18
    RecordPtr currentRecord(int index) const;  // entry of 所有兽魂的属性, or nullptr
    // The price of the next star from the soul's star level, or nothing at full stars.
    std::optional<int64_t> nextPrice(int index) const;
    static Currency currency(int index);  // gold stones outside 0-18
};

// --- The game state -----------------------------------------------------------------------------
struct GameState {
    GameState() = default;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    HeroGlobal Hero;
    HeroDataGlobal HeroData;
    HeroLatticeGlobal HeroLattice;
    UpHeroGlobal UpHero;
    AddHpGlobal AddHp;
    WupGlobal Wup;
    EnemyStateGlobal EnemyState;
    ShouhunGlobal Shouhundata;
    ShowSkillHurtService ShowSkillHurt;
    CreateTipsService CreateTips;
    BonusDropService BonusDrop;

    // What the screens have shown the player, for their badges; it lasts the session, not saved.
    struct Seen {
        size_t stages = 0;  // entries of the stage list when it was last opened (0: not yet)
    } seen;

    // What the objects do when they enter play, after the start-up load: the soul catalogue lists
    // its current records and Hero fills its roster.
    void enterPlay();
};

}  // namespace game
