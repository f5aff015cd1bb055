/*
 * Carries game state to and from settings files through each SaveFile's callbacks. Going out, a
 * ByteSink first yields bytes to compare with the last commit, and a settings file is built
 * through FileSink only when they differ. Staged entries are left for the caller to commit
 * together. Coming in, the folder's current content passes through a FieldReader into the state.
 */
#include "game/save/save_set.h"

namespace game {

namespace {

class FileSink final : public SaveSink {
public:
    explicit FileSink(eng::SettingsFile& f) : f_(f) {}
    void set(std::string_view s, std::string_view k, int64_t v) override { f_.set(s, k, v); }
    void set(std::string_view s, std::string_view k, bool v) override { f_.set(s, k, v); }
    void set(std::string_view s, std::string_view k, double v) override { f_.set(s, k, v); }
    void set(std::string_view s, std::string_view k, Number v) override { f_.set(s, k, toValue(v)); }
    void set(std::string_view s, std::string_view k, const Record& v) override { f_.set(s, k, toValue(v)); }
    void set(std::string_view s, std::string_view k, const std::vector<Icon>& v) override { f_.set(s, k, toValue(v)); }
    void set(std::string_view s, std::string_view k, const std::vector<int64_t>& v) override {
        f_.set(s, k, toValue(v));
    }
    void set(std::string_view s, std::string_view k, const std::vector<std::string>& v) override {
        f_.set(s, k, toValue(v));
    }

private:
    eng::SettingsFile& f_;
};

}  // namespace

eng::SettingsFile contentOf(const GameState& state, const SaveFile& f) {
    eng::SettingsFile file;
    FileSink sink(file);
    f.write(state, sink);
    return file;
}

void stageChanged(SaveFolder& folder, const GameState& state, std::span<const SaveFile> files,
                  std::vector<SaveFolder::Entry>& out) {
    // One per thread: the balance simulator plays several games at once.
    static thread_local std::string buffer;
    for (const SaveFile& f : files) {
        ByteSink sink(buffer);
        // Without a cheaper fingerprint callback, the bytes of the full write serve as the
        // fingerprint.
        if (f.fingerprint)
            f.fingerprint(state, sink);
        else
            f.write(state, sink);
        if (folder.unchanged(f.name, sink.bytes())) {
            folder.countUnchanged();
            continue;
        }
        // The bytes are copied because the next file reuses the buffer.
        out.push_back(SaveFolder::Entry{std::string(f.name), contentOf(state, f), std::string(sink.bytes())});
    }
}

// Commits without asking unchanged(), and the empty fingerprint means the entry carries none.
bool writeSaveFile(SaveFolder& folder, const GameState& state, const SaveFile& f) {
    std::vector<SaveFolder::Entry> one;
    one.push_back(SaveFolder::Entry{std::string(f.name), contentOf(state, f), {}});
    return folder.commit(std::move(one));
}

bool readSaveFile(SaveFolder& folder, GameState& state, const SaveFile& f) {
    eng::SettingsFile file;
    if (!folder.load(f.name, file)) return false;
    FieldReader in(file);
    f.read(state, in);
    // Unusable values still count as a successful read, so initialiseSaveFile() does not write the
    // file again; the mark keeps the old file aside before its next write.
    if (in.damaged()) folder.markDamaged(f.name);
    return true;
}

void initialiseSaveFile(SaveFolder& folder, GameState& state, const SaveFile& f) {
    if (!readSaveFile(folder, state, f)) writeSaveFile(folder, state, f);
}

}  // namespace game
