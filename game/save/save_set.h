#pragma once
// What both save sets are made of: save files, each with a writer that sets every key of the file
// from the state, and a reader that copies the keys back into the state. A writer sets its keys
// into a sink: either a fresh container (the file's content) or a byte image of the same fields,
// which tells cheaply whether the file changed since it was last handed to the writer.
#include <algorithm>
#include <cstring>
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

// A byte image of the fields, each with its kind: equal bytes mean equal files. Keys are left
// out, since a file's writer always sets the same keys in the same order, and so are a record's
// keys, which its layout stands for. The image goes into a buffer kept from one cycle to the next
// and is written through a pointer, and each file has its writer made for this sink as well
// (SaveFile::fingerprint), with no virtual call per field: change detection runs for every file
// every half second, and in the browser's build a library call or an indirect call per value cost
// several times what the native build pays.
class ByteSink final : public SaveSink {
public:
    explicit ByteSink(std::string& buffer) : buf_(buffer) {
        if (buf_.size() < kStartSize) buf_.resize(kStartSize);
    }
    std::string_view bytes() const { return {buf_.data(), size_}; }

    void set(std::string_view, std::string_view, int64_t v) override { tagged('i', v); }
    void set(std::string_view, std::string_view, bool v) override { tagged('b', char(v)); }
    void set(std::string_view, std::string_view, double v) override { tagged('r', v); }
    void set(std::string_view, std::string_view, Number v) override { number(v); }
    void set(std::string_view, std::string_view, const Record& r) override {
        // A layout names its keys and their order for good, so the values are all that is left.
        tagged('d', r.layout());
        for (const auto& [key, v] : r) {
            if (const Number* n = std::get_if<Number>(&v))
                number(*n);
            else
                text(std::get<std::string>(v));
        }
    }
    void set(std::string_view, std::string_view, const std::vector<Icon>& v) override {
        tagged('I', v.size());
        for (const Icon& i : v) {
            raw(char(i.kind));
            raw(int32_t(i.index));
        }
    }
    void set(std::string_view, std::string_view, const std::vector<int64_t>& v) override {
        tagged('n', v.size());
        for (int64_t x : v) raw(x);
    }
    void set(std::string_view, std::string_view, const std::vector<std::string>& v) override {
        tagged('s', v.size());
        for (const std::string& t : v) text(t);
    }

private:
    static constexpr size_t kStartSize = 1024;  // more than any file's image

    char* room(size_t n) {
        if (size_ + n > buf_.size()) buf_.resize(std::max(buf_.size() * 2, size_ + n));
        char* p = buf_.data() + size_;
        size_ += n;
        return p;
    }
    template <class T>
    void raw(T v) {
        std::memcpy(room(sizeof(T)), &v, sizeof(T));
    }
    template <class T>
    void tagged(char tag, T v) {
        char* p = room(1 + sizeof(T));
        *p = tag;
        std::memcpy(p + 1, &v, sizeof(T));
    }
    void number(Number n) {
        if (n.isInteger())
            tagged('i', n.toInteger());
        else
            tagged('r', n.toReal());
    }
    void text(std::string_view t) {
        tagged('t', t.size());
        std::memcpy(room(t.size()), t.data(), t.size());
    }

    std::string& buf_;
    size_t size_ = 0;
};

struct SaveFile {
    std::string_view name;
    void (*write)(const GameState& state, SaveSink& out);
    void (*read)(GameState& state, FieldReader& in);
    // The same writer made for ByteSink (none: write is used).
    void (*fingerprint)(const GameState& state, ByteSink& out) = nullptr;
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
