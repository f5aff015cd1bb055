#pragma once
// The whole save in one file the player keeps: every save file of both sets and the others, their
// texts exactly as they are on disk, with the format's version and a checksum over all of them.
// Made from a folder's current files (export) and put back into a folder as one commit, after a
// snapshot of what it replaces (import). A file that is damaged, cut short, from another program
// or from a newer version is refused before anything is touched.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/save/save_folder.h"

namespace game {

// Every save file the game writes: both sets' and the seven other files'.
const std::vector<std::string>& saveFileNames();

struct SaveArchive {
    static constexpr int kVersion = 1;
    static constexpr std::string_view kFormat = "canglan-save";
    static constexpr size_t kMaxBytes = 16u << 20;  // far beyond a real save; more is not read

    std::map<std::string, std::string> files;  // name → the file's text
};

// Why a file was refused; nothing is touched in each case.
enum class ArchiveRefusal {
    None,
    NotASave,    // not this game's save file at all
    Damaged,     // cut short or changed since it was made: the checksum or a file does not read
    Newer,       // made by a newer version of the game
    Incomplete,  // a save of ours, but without the files a game needs
};
// The refusal as the player reads it.
std::string refusalText(ArchiveRefusal r);

// The archive's text from the folder's current content; an archive with no file when the folder
// holds no save.
SaveArchive collectSave(SaveFolder& folder);
std::string archiveText(const SaveArchive& a);
// Checks the text: the archive, or a refusal.
ArchiveRefusal readArchive(std::string_view text, SaveArchive& out);

// What the save holds, read by the save sets' own readers (the second set last, as a start does).
struct SaveSummary {
    struct Hero {
        std::string name;
        std::string level;  // as the game shows it
    };
    std::vector<Hero> heroes;  // owned heroes, in the order they were gained
    int64_t rubies = 0, goldStones = 0;
    std::string stage;  // the highest stage open
    int stagesOpen = 0;
    int files = 0;
};
SaveSummary summarise(const SaveArchive& a);
// A few lines in the game's words: heroes and levels, currencies, stage.
std::string describe(const SaveSummary& s);

// Replaces the folder's save files with the archive's as one commit, once a snapshot holds the
// files as they were (the newest backup then undoes the import). Second-set files the archive
// lacks are written from what it holds; the other files it lacks stay as they are (their absence
// means something to their owners). False when the commit failed.
bool importArchive(SaveFolder& folder, const SaveArchive& a);

}  // namespace game
