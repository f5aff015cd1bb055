// Save files written on the writer thread: the last write wins, loads see what is on its way,
// and a failed write is tried again by the next one.
#include <gtest/gtest.h>

#include <atomic>

#include <filesystem>
#include <sstream>

#include "game/save/save_folder.h"
#include "tests/game/support.h"

namespace {

namespace fs = std::filesystem;

fs::path freshDir(const char* tag) { return game::test::freshDataDir(std::string("save_folder_test_") + tag); }

eng::SettingsFile withGold(int64_t gold) {
    eng::SettingsFile f;
    f.set("ramb", "j", gold);
    return f;
}

// The value -1 stands for a file that does not load and for a missing or unusable number alike.
// The tests here write positive amounts, so it cannot pass for a real one.
int64_t goldOnDisk(const fs::path& file) {
    eng::SettingsFile f;
    if (!f.load(file)) return -1;
    return f.get<int64_t>("ramb", "j").value_or(-1);
}

TEST(BackgroundSaves, TheLastOfManyWritesIsOnDiskAndLoadsSeeIt) {
    fs::path dir = freshDir("last");
    {
        game::SaveFolder folder(dir, nullptr, /*background=*/true);
        for (int64_t g = 1; g <= 50; ++g) EXPECT_TRUE(folder.write("Rambs.cfg", withGold(g)));
        eng::SettingsFile loaded;
        ASSERT_TRUE(folder.load("Rambs.cfg", loaded));
        EXPECT_EQ(loaded.get<int64_t>("ramb", "j"), 50);
        // Queued just before the folder goes out of scope, so the value 51 reaches the disk only
        // if the destructor finishes pending writes. The check then reads the file directly, not
        // through the folder.
        EXPECT_TRUE(folder.write("Rambs.cfg", withGold(51)));
    }
    EXPECT_EQ(goldOnDisk(dir / "Rambs.cfg"), 51) << "the destructor waits for the queue";
    for (auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename(), "Rambs.cfg") << "no temporary left";
    fs::remove_all(dir);
}

TEST(BackgroundSaves, AFailedWriteIsReportedOnceAndRetriedByTheNextWrite) {
    fs::path dir = freshDir("fail");
    std::ostringstream err;
    game::SaveFolder folder(dir, &err, /*background=*/true);
    // Atomic because the hook may read it on the writer thread while the test changes it.
    std::atomic<bool> full{true};
    folder.refuseWrite = [&](std::string_view) { return full.load(); };
    folder.write("Rambs.cfg", withGold(5));
    // The first attempt must have failed before equal content is handed over again; otherwise the
    // second write would not test the retry.
    folder.flush();
    folder.write("Rambs.cfg", withGold(5));
    // No flush comes before this, so the counts must already take in the write just queued.
    auto s = folder.stats();
    EXPECT_EQ(s.written, 0u);
    EXPECT_EQ(s.failed, 2u) << "the same content is not skipped after a failure";
    EXPECT_NE(err.str().find("Rambs.cfg"), std::string::npos);
    EXPECT_EQ(err.str().find("Rambs.cfg", err.str().find("Rambs.cfg") + 1), std::string::npos) << "said once";

    full = false;
    folder.write("Rambs.cfg", withGold(5));
    EXPECT_EQ(folder.stats().written, 1u);
    EXPECT_EQ(goldOnDisk(dir / "Rambs.cfg"), 5);
    fs::remove_all(dir);
}

}  // namespace
