// The whole save in one file: made from a folder, checked, summarised, and put into another
// folder as one commit after a backup; every damaged or foreign file refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <set>

#include "game/battle/hero_skills.h"
#include "game/panels/daily_welfare.h"
#include "game/panels/gift_codes.h"
#include "game/panels/offline_idle.h"
#include "game/save/auto_save.h"
#include "game/save/save_archive.h"
#include "game/save/second_save.h"
#include "game/shell/login.h"
#include "game/stages/first_steps.h"
#include "support.h"

namespace fs = std::filesystem;
using game::ArchiveRefusal;
using game::SaveArchive;

namespace {

// A save of both sets where the second set's currencies differ from Auto's, as after a reward the
// second set wrote first: the summary must read them as a start does, the second set last.
void writeSave(game::SaveFolder& folder, int64_t rubies, int64_t gold, int level) {
    game::GameState s;
    s.HeroLattice.GetHeroIcon = {game::Icon::hero(1), game::Icon::hero(0)};
    (*s.Hero.record(1))->set("Lv", game::Number(int64_t(level)));
    (*s.Hero.record(0))->set("Lv", game::Number(int64_t(3)));
    s.EnemyState.关卡信息 = {"起源之地", "无尽沙海（5级）", "幽暗密林（10级）"};
    s.HeroData.红宝石数量 = 1;
    s.HeroData.金石 = 2;
    for (const game::SaveFile& f : game::autoSaveFiles()) game::writeSaveFile(folder, s, f);
    s.HeroData.红宝石数量 = rubies;
    s.HeroData.金石 = gold;
    for (const game::SaveFile& f : game::secondSaveFiles()) game::writeSaveFile(folder, s, f);
    eng::SettingsFile login;
    login.set("taptap", "dl", true);
    folder.write(game::LoginScreen::kFile, login);
    folder.flush();
}

std::string fileText(game::SaveFolder& folder, const std::string& name) {
    eng::SettingsFile f;
    if (!folder.load(name, f)) return "(missing)";
    return f.saveToString().value_or("(unwritable)");
}

}  // namespace

TEST(SaveArchive, RoundTripReplacesTheSaveAfterABackup) {
    const fs::path from = game::test::freshDataDir("archive-from"), into = game::test::freshDataDir("archive-into");
    std::string text;
    {
        game::SaveFolder a(from);
        writeSave(a, 555, 666, 7);
        text = game::archiveText(game::collectSave(a));
    }
    SaveArchive got;
    ASSERT_EQ(game::readArchive(text, got), ArchiveRefusal::None);
    EXPECT_EQ(got.files.size(), 20u);  // both sets and the sign-in flag

    const game::SaveSummary s = game::summarise(got);
    ASSERT_EQ(s.heroes.size(), 2u);
    EXPECT_EQ(s.heroes[0].name, "托尔斯");
    EXPECT_EQ(s.heroes[0].level, "7");
    EXPECT_EQ(s.heroes[1].name, "赛博夜影");
    EXPECT_EQ(s.heroes[1].level, "3");
    EXPECT_EQ(s.rubies, 555);
    EXPECT_EQ(s.goldStones, 666);
    EXPECT_EQ(s.stage, "幽暗密林（10级）");
    EXPECT_EQ(s.stagesOpen, 3);
    EXPECT_NE(game::describe(s).find("托尔斯 7级"), std::string::npos);

    std::string before;
    {
        game::SaveFolder b(into);
        writeSave(b, 9, 9, 2);
        before = fileText(b, "herobaos.cfg");
        ASSERT_TRUE(game::importArchive(b, got));
    }
    game::SaveFolder a(from), b(into);
    for (const auto& [name, t] : got.files) EXPECT_EQ(fileText(b, name), fileText(a, name)) << name;
    // The save it replaced is the newest backup, whole.
    const auto backups = b.backups();
    ASSERT_EQ(backups.size(), 1u);
    eng::SettingsFile old;
    ASSERT_TRUE(old.load(backups[0].dir / "herobaos.cfg"));
    EXPECT_EQ(old.saveToString().value_or(""), before);
    EXPECT_EQ(backups[0].files, 20);

    // Exported again from the folder it went into: the same file.
    EXPECT_EQ(game::archiveText(game::collectSave(b)), text);
    fs::remove_all(from);
    fs::remove_all(into);
}

TEST(SaveArchive, DamagedForeignNewerAndIncompleteFilesAreRefused) {
    const fs::path dir = game::test::freshDataDir("archive-refused");
    SaveArchive good;
    {
        game::SaveFolder a(dir);
        writeSave(a, 555, 666, 7);
        good = game::collectSave(a);
    }
    const std::string text = game::archiveText(good);
    using Json = nlohmann::ordered_json;
    auto edited = [&](auto change) {
        Json j = Json::parse(text);
        change(j);
        return j.dump(1);
    };
    auto withFiles = [&](auto change) {  // a well-formed archive of other files, its checksum right
        SaveArchive a = good;
        change(a.files);
        return game::archiveText(a);
    };
    struct Case {
        const char* what;
        std::string text;
        ArchiveRefusal want;
    };
    const Case cases[] = {
        {"empty", "", ArchiveRefusal::NotASave},
        {"plain text", "hello", ArchiveRefusal::NotASave},
        {"another program's JSON", R"({"name": "x", "files": {}})", ArchiveRefusal::NotASave},
        {"cut short", text.substr(0, text.size() / 2), ArchiveRefusal::Damaged},
        {"last byte gone", text.substr(0, text.size() - 3), ArchiveRefusal::Damaged},
        {"a value changed", edited([](Json& j) {
             std::string& t = j["files"]["herobaos.cfg"].get_ref<std::string&>();
             t.replace(t.find("555"), 3, "999");
         }), ArchiveRefusal::Damaged},
        {"a file left out", edited([](Json& j) { j["files"].erase("herobaos.cfg"); }), ArchiveRefusal::Damaged},
        {"no checksum", edited([](Json& j) { j.erase("checksum"); }), ArchiveRefusal::Damaged},
        {"files not an object", edited([](Json& j) { j["files"] = 3; }), ArchiveRefusal::Damaged},
        {"a newer version", edited([](Json& j) { j["version"] = SaveArchive::kVersion + 1; }), ArchiveRefusal::Newer},
        {"version not a number", edited([](Json& j) { j["version"] = "1"; }), ArchiveRefusal::NotASave},
        {"another format", edited([](Json& j) { j["format"] = "other-save"; }), ArchiveRefusal::NotASave},
        {"a file the game does not write", withFiles([](auto& f) { f["../evil.cfg"] = "{}"; }), ArchiveRefusal::NotASave},
        {"a file that does not read", withFiles([](auto& f) { f["Rambs.cfg"] = "{ramb"; }), ArchiveRefusal::Damaged},
        {"without Auto's hero file", withFiles([](auto& f) { f.erase("HeroData.cfg"); }), ArchiveRefusal::Incomplete},
    };
    for (const Case& c : cases) {
        SaveArchive out;
        out.files["x"] = "left from before";
        EXPECT_EQ(game::readArchive(c.text, out), c.want) << c.what;
        EXPECT_TRUE(out.files.empty()) << c.what;
        EXPECT_FALSE(game::refusalText(c.want).empty()) << c.what;
    }
    fs::remove_all(dir);
}

// Every file the game writes goes into the archive: both sets' and each other file's owner's.
TEST(SaveArchive, HoldsEverySaveFileTheGameWrites) {
    const auto& names = game::saveFileNames();
    EXPECT_EQ(names.size(), 27u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const char* owned : {game::LoginScreen::kFile, game::kClaimsFile, game::kResetDayFile, game::kOfflineTimeFile,
                              game::kGiftCodesFile, game::kMembershipSaveFile, game::kDefenceBonusFile,
                              game::kGuideFile})
        EXPECT_NE(std::find(names.begin(), names.end(), owned), names.end()) << owned;
    for (const auto& f : game::autoSaveFiles())
        EXPECT_NE(std::find(names.begin(), names.end(), f.name), names.end()) << f.name;
    for (const auto& f : game::secondSaveFiles())
        EXPECT_NE(std::find(names.begin(), names.end(), f.name), names.end()) << f.name;
}

// A save from before the main scene was first entered holds no second set: the folder's own would
// load over the imported currencies, so the import writes it from what the archive holds.
TEST(SaveArchive, AnArchiveWithoutTheSecondSetReplacesTheFoldersToo) {
    const fs::path dir = game::test::freshDataDir("archive-second-set");
    SaveArchive a;
    {
        game::SaveFolder f(dir);
        writeSave(f, 555, 666, 7);  // Auto's currencies are 1 and 2
        a = game::collectSave(f);
        writeSave(f, 9, 9, 2);
    }
    for (const auto& f : game::secondSaveFiles()) a.files.erase(std::string(f.name));
    SaveArchive read;
    ASSERT_EQ(game::readArchive(game::archiveText(a), read), ArchiveRefusal::None);
    EXPECT_EQ(game::summarise(read).goldStones, 2);
    {
        game::SaveFolder f(dir);
        ASSERT_TRUE(game::importArchive(f, read));
    }
    game::SaveFolder f(dir);
    SaveArchive now = game::collectSave(f);
    EXPECT_EQ(game::summarise(now).goldStones, 2);
    EXPECT_EQ(game::summarise(now).rubies, 1);
    fs::remove_all(dir);
}
