/*
 * Maps the game state onto ten settings files and decides when changes go to disk. Each file has a
 * writer template, instantiated for two kinds of sink so that both work from one field list, and a
 * reader that uses the same sections and keys. Entering play restores a consistent set of files,
 * loads them, converts the numbers and only then starts the timers. From there, saves meet in
 * saveEverything, which puts the changed files of both save sets into one commit. In a background
 * folder the timers only set a flag, and the end of the frame does the saving.
 */
#include "game/save/auto_save.h"

#include "engine/core/scene_tree.h"
#include "game/save/save_check.h"
#include "game/save/second_save.h"

namespace game {

namespace {

using eng::SettingsFile;
using Kind = Icon::Kind;

// Positions in `souls`. These two are absent from the key1 to key17 table below; their star levels
// are kept in cwdata.cgf as data7 and data8.
constexpr int k九尾灵狐 = 12, k白羽空灵使 = 2;

// shatasup.cfg: key1 ... key17, one star level each, by soul name.
constexpr std::array<const char*, 17> kStarKeySouls{"冰火石灵", "灵蛇",     "白鹰",     "团团",     "暗鹰",    "钟韵裙仙",
                                                    "金属时髅", "灰袍星使", "火暗邪神", "黑金魔龙", "翠剑仙子", "灵仙",
                                                    "天马使者", "白衣邪灵", "骸紫神女", "暗夜神王", "粉翼雷刃使"};

// Gives -1 for an unknown name, yet the star-level code uses the result directly as an index. Each
// name in kStarKeySouls must therefore match a catalogue row exactly.
int soulByName(std::string_view name) {
    const auto& rows = soulCatalogue();
    for (size_t i = 0; i < rows.size(); ++i)
        if (name == rows[i].name) return static_cast<int>(i);
    return -1;
}

// Keys count from one: index 0 gives key1 and index 16 gives key17.
std::string starKey(size_t i) { return "key" + std::to_string(i + 1); }

// The star-level file's keys and the souls they hold, worked out once: the writer runs at every
// autosave.
struct StarKeys {
    std::array<std::string, kStarKeySouls.size()> keys;
    std::array<int, kStarKeySouls.size()> souls;
};
const StarKeys& starKeys() {
    static const StarKeys table = [] {
        StarKeys t;
        for (size_t i = 0; i < kStarKeySouls.size(); ++i) {
            t.keys[i] = starKey(i);
            t.souls[i] = soulByName(kStarKeySouls[i]);
        }
        return t;
    }();
    return table;
}

// --- The ten files ---

template <class Sink>
void writeHeroData(const GameState& s, Sink& f) {
    // The records are dereferenced without a check, so all four must exist before the first save.
    f.set("Hero", "icon", s.HeroLattice.GetHeroIcon);
    f.set("Hero", "data1", *s.Hero.托尔斯);
    f.set("Hero", "data2", *s.Hero.赛博夜影);
    f.set("Hero", "data3", *s.Hero.虎圣);
    f.set("Hero", "data4", *s.Hero.光神);
}
// Mirrors the writer key for key. A field added to one side needs the same section and key on the
// other, or it is saved and never restored.
void readHeroData(GameState& s, FieldReader& in) {
    in.icons("Hero", "icon", Kind::Hero, s.HeroLattice.GetHeroIcon);
    in.record("Hero", "data1", s.Hero.托尔斯);
    in.record("Hero", "data2", s.Hero.赛博夜影);
    in.record("Hero", "data3", s.Hero.虎圣);
    in.record("Hero", "data4", s.Hero.光神);
}

template <class Sink>
void writeItems(const GameState& s, Sink& f) {
    f.set("wup", "icon", s.Wup.物品背包);
    f.set("wup", "num", s.Wup.物品数量);
}
void readItems(GameState& s, FieldReader& in) {
    in.icons("wup", "icon", Kind::Item, s.Wup.物品背包);
    in.counts("wup", "num", s.Wup.物品数量);
}

template <class Sink>
void writeSouls(const GameState& s, Sink& f) {
    // The bonus totals are saved as they stand beside the souls, and loading takes them back
    // without adding anything up again.
    const ShouhunGlobal& h = s.Shouhundata;
    f.set("cw", "icon", h.ImageIcon);
    f.set("cw", "data1", h.兽魂的伤害总和);
    f.set("cw", "data2", h.兽魂的最大血量加成总和);
    f.set("cw", "data3", h.兽魂的法术伤害加成总和);
    f.set("cw", "data4", h.兽魂的防御值加成总和);
    f.set("cw", "data5", h.兽魂的暴击加成总和);
    f.set("cw", "data6", h.兽魂的背包大小);
    f.set("cw", "data7", h.souls[k九尾灵狐].星等);
    f.set("cw", "data8", h.souls[k白羽空灵使].星等);
    f.set("cw", "data9", h.已上架的兽魂);
    f.set("cw", "data10", h.可装备的兽魂数量);
}
void readSouls(GameState& s, FieldReader& in) {
    ShouhunGlobal& h = s.Shouhundata;
    in.icons("cw", "icon", Kind::Soul, h.ImageIcon);
    in.number("cw", "data1", h.兽魂的伤害总和);
    in.number("cw", "data2", h.兽魂的最大血量加成总和);
    in.number("cw", "data3", h.兽魂的法术伤害加成总和);
    in.number("cw", "data4", h.兽魂的防御值加成总和);
    in.number("cw", "data5", h.兽魂的暴击加成总和);
    in.integer("cw", "data6", h.兽魂的背包大小);
    in.starLevel("cw", "data7", h.souls[k九尾灵狐].星等);
    in.starLevel("cw", "data8", h.souls[k白羽空灵使].星等);
    in.icons("cw", "data9", Kind::Soul, h.已上架的兽魂);
    in.integer("cw", "data10", h.可装备的兽魂数量);
}

template <class Sink>
void writeStages(const GameState& s, Sink& f) { f.set("level", "data", s.EnemyState.关卡信息); }
void readStages(GameState& s, FieldReader& in) { in.texts("level", "data", s.EnemyState.关卡信息); }

template <class Sink>
void writeCurrency(const GameState& s, Sink& f) {
    f.set("ramb", "h", s.HeroData.红宝石数量);
    f.set("ramb", "j", s.HeroData.金石);
}
void readCurrency(GameState& s, FieldReader& in) {
    in.integer("ramb", "h", s.HeroData.红宝石数量);
    in.integer("ramb", "j", s.HeroData.金石);
}

template <class Sink>
void writeTemperLock(const GameState& s, Sink& f) { f.set("hero", "upbutton", s.HeroData.锁定淬炼); }
void readTemperLock(GameState& s, FieldReader& in) { in.boolean("hero", "upbutton", s.HeroData.锁定淬炼); }

template <class Sink>
void write影王(const GameState& s, Sink& f) { f.set("heros", "yw", *s.Hero.影王); }
void read影王(GameState& s, FieldReader& in) { in.record("heros", "yw", s.Hero.影王); }

// Uses the same section and key as the record of 影王. Only the file name keeps the two apart, so
// they cannot share a file without a new key.
template <class Sink>
void write幻灵剑主(const GameState& s, Sink& f) { f.set("heros", "yw", *s.Hero.幻灵剑主); }
void read幻灵剑主(GameState& s, FieldReader& in) { in.record("heros", "yw", s.Hero.幻灵剑主); }

template <class Sink>
void writeBonds(const GameState& s, Sink& f) {
    f.set("heros", "jb", s.HeroData.幻灵剑主羁绊);
    f.set("heros", "jb2", s.HeroData.光神羁绊);
}
void readBonds(GameState& s, FieldReader& in) {
    in.boolean("heros", "jb", s.HeroData.幻灵剑主羁绊);
    in.boolean("heros", "jb2", s.HeroData.光神羁绊);
}

template <class Sink>
void writeStarLevels(const GameState& s, Sink& f) {
    const StarKeys& t = starKeys();
    for (size_t i = 0; i < kStarKeySouls.size(); ++i) f.set("shouhundata", t.keys[i], s.Shouhundata.souls[t.souls[i]].星等);
}
// Resolves names and keys afresh instead of using the cached table, which exists for the writer in
// the repeated save cycle.
void readStarLevels(GameState& s, FieldReader& in) {
    for (size_t i = 0; i < kStarKeySouls.size(); ++i)
        in.starLevel("shouhundata", starKey(i), s.Shouhundata.souls[soulByName(kStarKeySouls[i])].星等);
}

// Each row holds the file name, the writer for a settings file, the reader, and the same writer
// for bytes. The names are also the lookup keys of the start-up steps, so the spelling must agree
// in both places, including the .cgf ending of cwdata.
constexpr std::array<SaveFile, 10> kFiles{{
    {"HeroData.cfg", writeHeroData<SaveSink>, readHeroData, writeHeroData<ByteSink>},
    {"wupdata.cfg", writeItems<SaveSink>, readItems, writeItems<ByteSink>},
    {"cwdata.cgf", writeSouls<SaveSink>, readSouls, writeSouls<ByteSink>},
    {"level.cfg", writeStages<SaveSink>, readStages, writeStages<ByteSink>},
    {"Rambs.cfg", writeCurrency<SaveSink>, readCurrency, writeCurrency<ByteSink>},
    {"upbuttons.cfg", writeTemperLock<SaveSink>, readTemperLock, writeTemperLock<ByteSink>},
    {"ywcd.cfg", write影王<SaveSink>, read影王, write影王<ByteSink>},
    {"hljz.cfg", write幻灵剑主<SaveSink>, read幻灵剑主, write幻灵剑主<ByteSink>},
    {"ywcdss.cfg", writeBonds<SaveSink>, readBonds, writeBonds<ByteSink>},
    {"shatasup.cfg", writeStarLevels<SaveSink>, readStarLevels, writeStarLevels<ByteSink>},
}};

constexpr const char* kMembershipFile = "huiydatas.cfg";

void toWhole(Record& r, const char* key) {
    if (Record::Value* v = r.find(key))
        if (Number* n = std::get_if<Number>(v)) *n = n->asInteger();
}
void toReal(Record& r, const char* key) {
    if (Record::Value* v = r.find(key))
        if (Number* n = std::get_if<Number>(v)) *n = n->asReal();
}

}  // namespace

const std::array<SaveFile, 10>& autoSaveFiles() { return kFiles; }

const SaveFile* autoSaveFile(std::string_view name) {
    for (const SaveFile& f : kFiles)
        if (f.name == name) return &f;
    return nullptr;
}

// A hero without a record is skipped. Running it again changes nothing, since a converted number
// already has its final kind.
void 读取的数据转换(GameState& state) {
    HeroGlobal& h = state.Hero;
    for (RecordPtr* rec : {&h.托尔斯, &h.影王, &h.光神, &h.赛博夜影, &h.虎圣, &h.幻灵剑主}) {
        if (!*rec) continue;
        Record& r = **rec;
        for (const char* key : {"Hp", "MaxHp", "SpellDamage", "DefenseValue", "Lv", "MaxLV", "ExpMaxValue"})
            toWhole(r, key);
        for (const char* key : {"AttackDamage", "AttackSpeed", "Critical_Strike"}) toReal(r, key);
    }
    ShouhunGlobal& s = state.Shouhundata;
    s.兽魂的伤害总和 = s.兽魂的伤害总和.asInteger();
    s.兽魂的最大血量加成总和 = s.兽魂的最大血量加成总和.asInteger();
    s.兽魂的防御值加成总和 = s.兽魂的防御值加成总和.asReal();
    s.兽魂的法术伤害加成总和 = s.兽魂的法术伤害加成总和.asReal();
    s.兽魂的暴击加成总和 = s.兽魂的暴击加成总和.asReal();
}

AutoSave::AutoSave(GameState& state, std::filesystem::path dataDir, std::ostream* err, bool background)
    : eng::Node("Auto"), state_(state), folder_(std::move(dataDir), err, background) {
    // Both timers are started in onEnter, after the load, so no cycle can write the initial state
    // over files that have not been read yet.
    countdown_ = make<eng::Timer>("存档计时器", kInterval, /*oneShot=*/false);
    countdown_->timeout.connect(life(), [this] { 开始存档(); });
    backupCountdown_ = make<eng::Timer>("备份计时器", kBackupInterval, /*oneShot=*/false);
    backupCountdown_->timeout.connect(life(), [this] { folder_.snapshot(); });
}

void AutoSave::onEnter() {
    // Entering the tree again must not reload, or the files would overwrite the progress held in
    // memory.
    if (loaded_) return;
    loaded_ = true;
    // Comes before the times are noted and anything is loaded, so both steps see the files it
    // leaves behind.
    restoreConsistentPoint(folder_, folder_.errors());
    if (folder_.hasDirectory()) {
        // Has to run before the loading steps, which create missing files and would give them a
        // fresh time. A file whose time cannot be read gets no entry, and foundAt then reports
        // nothing for it.
        auto note = [this](std::string_view name) {
            std::error_code ec;
            const auto t = std::filesystem::last_write_time(folder_.pathOf(name), ec);
            if (!ec) found_.emplace_back(name, t);
        };
        for (const SaveFile& f : kFiles) note(f.name);
        for (const SaveFile& f : secondSaveFiles()) note(f.name);
    }
    初始化英雄数据();
    初始化物品数据();
    初始化兽魂数据();
    初始化关卡数据();
    初始化货币();
    读取会员档();
    初始化影王数据();
    初始化锁定洗练英雄属性();
    初始化幻灵剑主数据();
    初始化羁绊数据();
    // Placed after the hero records and soul totals are loaded, because it converts those. The
    // star levels that follow are not touched by it.
    读取的数据转换(state_);
    初始化兽魂升星的数据();
    countdown_->start();
    // A good start is worth keeping: the files as they loaded (and as missing ones were made).
    folder_.snapshot();
    backupCountdown_->start();
    if (eng::SceneTree* t = tree()) {
        t->persist.connect(life(), [this] { persist(); });
        if (folder_.background()) {
            // The game's own folder: a frame's commits wait for its end, and go out with every
            // changed file of both sets as one commit, so a kill leaves the disk at one frame.
            folder_.gatherCommits(true);
            t->frameEnded.connect(life(), [this] { endFrame(); });
        }
    }
}

// Does nothing in a frame where no timer asked for a save and the folder holds no waiting commits.
// Otherwise both needs are met by a single save.
void AutoSave::endFrame() {
    if (!due_ && !folder_.holding()) return;
    due_ = false;
    saveEverything();
}

// An unknown name is ignored without a report, so the literals below must match the file table.
void AutoSave::initialise(std::string_view file) {
    if (const SaveFile* f = autoSaveFile(file)) initialiseSaveFile(folder_, state_, *f);
}

void AutoSave::初始化英雄数据() { initialise("HeroData.cfg"); }
void AutoSave::初始化物品数据() { initialise("wupdata.cfg"); }
void AutoSave::初始化兽魂数据() { initialise("cwdata.cgf"); }
void AutoSave::初始化关卡数据() { initialise("level.cfg"); }
void AutoSave::初始化货币() { initialise("Rambs.cfg"); }
void AutoSave::初始化影王数据() { initialise("ywcd.cfg"); }
void AutoSave::初始化锁定洗练英雄属性() { initialise("upbuttons.cfg"); }
void AutoSave::初始化幻灵剑主数据() { initialise("hljz.cfg"); }
void AutoSave::初始化羁绊数据() { initialise("ywcdss.cfg"); }
void AutoSave::初始化兽魂升星的数据() { initialise("shatasup.cfg"); }

// If the file cannot be loaded, the membership flag keeps the value the state already had.
void AutoSave::读取会员档() {
    eng::SettingsFile file;
    if (!folder_.load(kMembershipFile, file)) return;
    FieldReader in(file);
    in.boolean("huiys", "datas", state_.HeroData.开通会员);
}

// While the folder gathers, this only sets a flag, so several requests in one frame lead to one
// save at its end. Otherwise the save happens within this call.
void AutoSave::开始存档() {
    // Both sets at once: one set's files written without the other's would put a later start
    // between two moments (the second set's load overwrites the fields they share).
    if (folder_.gathering())
        due_ = true;
    else
        saveEverything();
}

void AutoSave::stateChanged() {
    // While gathering, Auto's own countdown looks at both sets: one look every half second.
    if (!folder_.gathering()) saveEverything();
}

std::optional<std::filesystem::file_time_type> AutoSave::foundAt(std::string_view file) const {
    for (const auto& [name, t] : found_)
        if (name == file) return t;
    return std::nullopt;
}

// Held as a Ref, and saveEverything checks it each time, so a second set that has left the tree is
// simply passed over.
void AutoSave::setSecondSet(SecondSave* s) { secondSet_ = eng::Ref<eng::Node>(s); }

void AutoSave::saveEverything(std::vector<SaveFolder::Entry> extra) {
    // Both calls add to the list that already holds the caller's entries, which is how a reward's
    // marker ends up in the same commit as the state. The second set joins only while it is in the
    // tree, since its fields are maintained there.
    stageChanged(folder_, state_, kFiles, extra);
    if (secondSet_.get() && secondSet_.get()->tree()) stageChanged(folder_, state_, secondSaveFiles(), extra);
    folder_.commit(std::move(extra));
    // Must follow the commit: in a gathering folder, commits wait until they are handed over.
    folder_.handOver();
}

void AutoSave::persist() {
    // Before the load the state holds only initial values, and saving those would replace the
    // player's files.
    if (!loaded_) return;
    saveEverything();
    folder_.flush();
}

// Looks for a direct child of the root under the name the constructor gives. A node of another
// type with that name yields nullptr.
AutoSave* findAutoSave(eng::SceneTree& tree) { return dynamic_cast<AutoSave*>(tree.root().child("Auto")); }

void commitWithState(eng::SceneTree* tree, SaveFolder& folder, std::vector<SaveFolder::Entry> files) {
    AutoSave* a = tree ? findAutoSave(*tree) : nullptr;
    // Folders are compared by address, so a second SaveFolder object on the same directory does
    // not count as Auto's. With no tree, no Auto or a different folder, the given files are
    // committed alone.
    if (a && &a->folder() == &folder && !folder.gathering())
        a->saveEverything(std::move(files));
    else
        folder.commit(std::move(files));  // gathered: the frame's end adds both sets
}

}  // namespace game
