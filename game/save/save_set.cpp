#include "game/save/save_set.h"

#include <cstring>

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

// The fields as raw bytes, each with its kind: equal bytes mean equal files. Keys are left out,
// since a file's writer always sets the same keys in the same order, and so are a record's keys,
// which its layout stands for.
class ByteSink final : public SaveSink {
public:
    explicit ByteSink(std::string& out) : out_(out) {}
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
    template <class T>
    void raw(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out_.append(b, sizeof(T));
    }
    template <class T>
    void tagged(char tag, T v) {
        out_.push_back(tag);
        raw(v);
    }
    void number(Number n) {
        if (n.isInteger())
            tagged('i', n.toInteger());
        else
            tagged('r', n.toReal());
    }
    void text(std::string_view t) {
        tagged('t', t.size());
        out_.append(t);
    }
    std::string& out_;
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
    std::string bytes;
    for (const SaveFile& f : files) {
        bytes.clear();
        ByteSink sink(bytes);
        f.write(state, sink);
        if (folder.unchanged(f.name, bytes)) {
            folder.countUnchanged();
            continue;
        }
        out.push_back(SaveFolder::Entry{std::string(f.name), contentOf(state, f), bytes});
    }
}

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
    if (in.damaged()) folder.markDamaged(f.name);
    return true;
}

void initialiseSaveFile(SaveFolder& folder, GameState& state, const SaveFile& f) {
    if (!readSaveFile(folder, state, f)) writeSaveFile(folder, state, f);
}

}  // namespace game
