/*
 * Ties nine save files to their writers and readers over GameState in one table, and runs that
 * table from a scene node. On entry the node loads the files one by one and then starts its timer.
 * Each tick either tells the AutoSave on the same folder that the state changed or saves this set
 * alone, and leaving the scene saves directly. Loads and single writes find their file by name,
 * whereas saveAll() stages the whole table and commits the result at once.
 */
#include "game/save/second_save.h"

#include "engine/core/scene_tree.h"
#include "game/save/auto_save.h"

namespace game {

namespace {

using eng::SettingsFile;
using Kind = Icon::Kind;

constexpr int k九尾灵狐 = 12, k白羽空灵使 = 2;

template <class Sink>
void writeOwnedHeroes(const GameState& s, Sink& f) {
    f.set("herolattice", "icon", s.HeroLattice.GetHeroIcon);
}
void readOwnedHeroes(GameState& s, FieldReader& in) {
    in.icons("herolattice", "icon", Kind::Hero, s.HeroLattice.GetHeroIcon);
}

template <class Sink>
void writeCounts(const GameState& s, Sink& f) { f.set("wupdata", "num", s.Wup.物品数量); }
void readCounts(GameState& s, FieldReader& in) {
    in.counts("wupdata", "num", s.Wup.物品数量);
    // Runs over the whole list after the read, so a negative count that was already in the state
    // is raised to 0 too, even when the key is absent. This does not mark the file damaged.
    for (int64_t& n : s.Wup.物品数量)
        if (n < 0) n = 0;
}

template <class Sink>
void writeBag(const GameState& s, Sink& f) { f.set("wupdata", "wup", s.Wup.物品背包); }
void readBag(GameState& s, FieldReader& in) { in.icons("wupdata", "wup", Kind::Item, s.Wup.物品背包); }

template <class Sink>
void writeOwnedSouls(const GameState& s, Sink& f) { f.set("shouhun", "res", s.Shouhundata.ImageIcon); }
void readOwnedSouls(GameState& s, FieldReader& in) { in.icons("shouhun", "res", Kind::Soul, s.Shouhundata.ImageIcon); }

template <class Sink>
void writeCurrency(const GameState& s, Sink& f) {
    f.set("baos", "num1", s.HeroData.红宝石数量);
    f.set("baos2", "num2", s.HeroData.金石);
}
void readCurrency(GameState& s, FieldReader& in) {
    in.integer("baos", "num1", s.HeroData.红宝石数量);
    in.integer("baos2", "num2", s.HeroData.金石);
}

template <class Sink>
void writeStages(const GameState& s, Sink& f) { f.set("gq", "names", s.EnemyState.关卡信息); }
void readStages(GameState& s, FieldReader& in) { in.texts("gq", "names", s.EnemyState.关卡信息); }

template <class Sink>
void writeEquipped(const GameState& s, Sink& f) {
    f.set("shouhun", "num", s.Shouhundata.可装备的兽魂数量);
    f.set("shouhun", "icons", s.Shouhundata.已上架的兽魂);
}
void readEquipped(GameState& s, FieldReader& in) {
    in.integer("shouhun", "num", s.Shouhundata.可装备的兽魂数量);
    in.icons("shouhun", "icons", Kind::Soul, s.Shouhundata.已上架的兽魂);
}

template <class Sink>
void writeSoulUpgrades(const GameState& s, Sink& f) {
    const ShouhunGlobal& h = s.Shouhundata;
    f.set("data", "huli", *h.souls[k九尾灵狐].当前);
    f.set("data", "huli2", h.souls[k九尾灵狐].星等);
    f.set("data", "huli3", *h.souls[k白羽空灵使].当前);
    f.set("data", "huli4", h.souls[k白羽空灵使].星等);
}
void readSoulUpgrades(GameState& s, FieldReader& in) {
    // The list of current records is rebuilt around the two records read, so it keeps exactly
    // nineteen entries that are the current records themselves.
    ShouhunGlobal& h = s.Shouhundata;
    h.所有兽魂的属性.clear();
    in.starLevel("data", "huli2", h.souls[k九尾灵狐].星等);
    in.record("data", "huli", h.souls[k九尾灵狐].当前);
    in.record("data", "huli3", h.souls[k白羽空灵使].当前);
    in.starLevel("data", "huli4", h.souls[k白羽空灵使].星等);
    // Must come after both record() calls: each puts a new record in its field, so a list gathered
    // earlier would still hold the replaced ones.
    h.添加兽魂属性();
}

template <class Sink>
void writeHealThreshold(const GameState& s, Sink& f) { f.set("add", "hp", s.AddHp.加血百分比); }
void readHealThreshold(GameState& s, FieldReader& in) { in.real("add", "hp", s.AddHp.加血百分比); }

// The names are also the keys used by load(), write() and kMirrors, so a rename has to be made
// there too. Both writer columns must come from the same template, or the fingerprint would
// describe other fields than the file holds.
constexpr std::array<SaveFile, 9> kFiles{{
    {"herolattice.cfg", writeOwnedHeroes<SaveSink>, readOwnedHeroes, writeOwnedHeroes<ByteSink>},
    {"allwup.cfg", writeCounts<SaveSink>, readCounts, writeCounts<ByteSink>},
    {"allwupicon.cfg", writeBag<SaveSink>, readBag, writeBag<ByteSink>},
    {"allshouhun.cfg", writeOwnedSouls<SaveSink>, readOwnedSouls, writeOwnedSouls<ByteSink>},
    {"herobaos.cfg", writeCurrency<SaveSink>, readCurrency, writeCurrency<ByteSink>},
    {"save_gq.cfg", writeStages<SaveSink>, readStages, writeStages<ByteSink>},
    {"shouhundatas.cfg", writeEquipped<SaveSink>, readEquipped, writeEquipped<ByteSink>},
    {"shouhunj.cfg", writeSoulUpgrades<SaveSink>, readSoulUpgrades, writeSoulUpgrades<ByteSink>},
    {"shouhunssj.cfg", writeHealThreshold<SaveSink>, readHealThreshold, writeHealThreshold<ByteSink>},
}};

}  // namespace

const std::array<SaveFile, 9>& secondSaveFiles() { return kFiles; }

// The pointer leads into the constant table and stays valid for the whole run; an unknown name
// gives null.
const SaveFile* secondSaveFile(std::string_view name) {
    for (const SaveFile& f : kFiles)
        if (f.name == name) return &f;
    return nullptr;
}

SecondSave::SecondSave(GameState& state, SaveFolder& folder)
    : eng::Node("保存对象数据"), state_(state), folder_(folder) {
    // The timer is only created here. onEnter() starts it after the loads, so no tick can save the
    // state before the files have been read into it.
    countdown_ = make<eng::Timer>("Timer", kInterval, /*oneShot=*/false);
    countdown_->timeout.connect(life(), [this] { tick(); });
}

namespace {

// Second-set files whose every field the first set holds too, with that file.
constexpr std::pair<std::string_view, std::string_view> kMirrors[] = {
    {"herolattice.cfg", "HeroData.cfg"}, {"allwup.cfg", "wupdata.cfg"},  {"allwupicon.cfg", "wupdata.cfg"},
    {"allshouhun.cfg", "cwdata.cgf"},    {"herobaos.cfg", "Rambs.cfg"},  {"shouhundatas.cfg", "cwdata.cgf"},
};

}  // namespace

void SecondSave::keepTheNewerSet(const AutoSave& a) {
    // Both sets go out in one commit, so they agree; a folder written when each set had its own
    // commits may hold a first-set file newer than its mirror here, and the older copy must not be
    // loaded over it: the mirror is written from what the first set loaded instead.
    for (const auto& [mine, theirs] : kMirrors) {
        // Writes only when both times are known and the first set's is strictly later: 100 here
        // against 105 there rewrites the mirror, while equal times leave it alone.
        const auto here = a.foundAt(mine), there = a.foundAt(theirs);
        if (here && there && *there > *here) write(mine);
    }
}

void SecondSave::onEnter() {
    // Has to run before the loads below, which then read back the mirrors just written. The folder
    // is compared by address, since times from another folder would say nothing about these files.
    if (eng::SceneTree* t = tree())
        if (AutoSave* a = findAutoSave(*t); a && &a->folder() == &folder_ && a->firstEntryOfSecondSet()) keepTheNewerSet(*a);
    保存背包里的英雄();
    create_gq();  // written first, so the stage list loaded by Auto stands
    保存所有物品数量();
    保存所有物品();
    保存所有的兽魂();
    保存所有的货币();
    保存关卡信息();
    已经上阵的兽魂();
    保存兽的升级数据();
    保存新的加血百分比();
    countdown_->start();
    if (eng::SceneTree* t = tree())
        if (AutoSave* a = findAutoSave(*t)) a->setSecondSet(this);
}

// Goes straight to saveAll() rather than through tick(), so this set is committed here without
// relying on an AutoSave being found.
void SecondSave::onExit() { saveAll(); }

void SecondSave::load(std::string_view file) {
    if (const SaveFile* f = secondSaveFile(file)) initialiseSaveFile(folder_, state_, *f);
}

void SecondSave::write(std::string_view file) {
    if (const SaveFile* f = secondSaveFile(file)) writeSaveFile(folder_, state_, *f);
}

// Each load step and each writer below stands for one table entry. The name must match it exactly,
// because load() and write() silently do nothing for a name they cannot find.
void SecondSave::保存背包里的英雄() { load("herolattice.cfg"); }
void SecondSave::保存所有物品数量() { load("allwup.cfg"); }
void SecondSave::保存所有物品() { load("allwupicon.cfg"); }
void SecondSave::保存所有的兽魂() { load("allshouhun.cfg"); }
void SecondSave::保存所有的货币() { load("herobaos.cfg"); }
void SecondSave::保存关卡信息() { load("save_gq.cfg"); }
void SecondSave::已经上阵的兽魂() { load("shouhundatas.cfg"); }
void SecondSave::保存兽的升级数据() { load("shouhunj.cfg"); }
void SecondSave::保存新的加血百分比() { load("shouhunssj.cfg"); }

void SecondSave::create_herolattice_data() { write("herolattice.cfg"); }
void SecondSave::create_wup_data() { write("allwup.cfg"); }
void SecondSave::create_wup() { write("allwupicon.cfg"); }
void SecondSave::create_shouh() { write("allshouhun.cfg"); }
void SecondSave::create_baos() { write("herobaos.cfg"); }
void SecondSave::create_gq() { write("save_gq.cfg"); }
void SecondSave::保存并且创建兽魂数据() { write("shouhundatas.cfg"); }
void SecondSave::创建并保存升级的数据() { write("shouhunj.cfg"); }
void SecondSave::创建加血百分比() { write("shouhunssj.cfg"); }

void SecondSave::tick() {
    // Outside a tree, or with an AutoSave on a different folder, nobody else would commit these
    // files, so the set saves itself.
    AutoSave* a = tree() ? findAutoSave(*tree()) : nullptr;
    if (a && &a->folder() == &folder_)
        a->stateChanged();
    else
        saveAll();
}

// Collects every changed file first and hands them over in a single commit, so fields that changed
// together in different files are not split between commits.
void SecondSave::saveAll() {
    std::vector<SaveFolder::Entry> changed;
    stageChanged(folder_, state_, kFiles, changed);
    folder_.commit(std::move(changed));
}

}  // namespace game
