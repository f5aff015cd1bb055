#pragma once
// What both save sets are made of: save files, each with a writer that sets every key of the file
// from the state, and a reader that copies the keys back into the state. A writer sets its keys
// into a sink: either a fresh container (the file's content) or a byte image of the same fields,
// which tells cheaply whether the file changed since it was last handed to the writer.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings/settings_file.h"
#include "game/save/save_folder.h"
#include "game/save/save_values.h"
#include "game/state/game_state.h"

namespace game {

class SaveSink {
public:
    virtual ~SaveSink() = default;
    virtual void set(std::string_view section, std::string_view key, int64_t v) = 0;
    virtual void set(std::string_view section, std::string_view key, bool v) = 0;
    virtual void set(std::string_view section, std::string_view key, double v) = 0;
    virtual void set(std::string_view section, std::string_view key, Number v) = 0;
    virtual void set(std::string_view section, std::string_view key, const Record& v) = 0;
    virtual void set(std::string_view section, std::string_view key, const std::vector<Icon>& v) = 0;
    virtual void set(std::string_view section, std::string_view key, const std::vector<int64_t>& v) = 0;
    virtual void set(std::string_view section, std::string_view key, const std::vector<std::string>& v) = 0;
};

struct SaveFile {
    std::string_view name;
    void (*write)(const GameState& state, SaveSink& out);
    void (*read)(GameState& state, FieldReader& in);
};

// The file's content from the current state: a fresh container holding exactly its keys.
eng::SettingsFile contentOf(const GameState& state, const SaveFile& f);

// Adds to `out` each of `files` whose fields changed since it was last committed.
void stageChanged(SaveFolder& folder, const GameState& state, std::span<const SaveFile> files,
                  std::vector<SaveFolder::Entry>& out);

// Writes the file from the current state.
bool writeSaveFile(SaveFolder& folder, const GameState& state, const SaveFile& f);
// Loads the file and reads it into the state; false when it is missing or unreadable.
bool readSaveFile(SaveFolder& folder, GameState& state, const SaveFile& f);
// The initialiser: read the file when it loads, else write it at once from the current state.
void initialiseSaveFile(SaveFolder& folder, GameState& state, const SaveFile& f);

}  // namespace game
