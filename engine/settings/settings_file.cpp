/*
 * Moves settings between memory, text and disk. Loading reads the whole file, parses it and hands
 * the result to adopt, which lets it into root_ only if it is a Dict of Dicts; a failure on the
 * way clears root_. Saving serialises root_, writes and syncs a temporary beside the target, then
 * renames it over the target, so other processes find either the old file or the new one. The
 * lookups and set depend on that shape of root_.
 */
#include "engine/settings/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

// Owns one descriptor and closes it on every way out, exceptions included. Copying is deleted
// because two owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { close(); }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Reports whether closing succeeded, since a write error can surface only here. The number is
    // forgotten even on failure, so the destructor cannot close it again after the system has
    // reused it.
    bool close() {
        if (fd_ < 0) return true;
        const bool closed = ::close(fd_) == 0;
        fd_ = -1;
        return closed;
    }

private:
    int fd_;
};

bool readFile(const fs::path& file, std::string& out) {
    // Never blocks: a FIFO or device in a file's place is refused below, not waited on.
    Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.ok()) return false;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (static_cast<unsigned long long>(st.st_size) > SettingsFile::kMaxFileBytes) return false;
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    // One read may return less than asked, so it continues from got. An empty file skips the loop
    // and succeeds with empty text, which the parser then rejects.
    while (got < out.size()) {
        const ssize_t n = ::read(fd.get(), out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // error, or the file shrank while reading
        got += static_cast<size_t>(n);
    }
    return true;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Creates a new, empty temporary beside target and names it in temporary
// (left alone on failure).  The pid keeps processes
// apart, the counter keeps saves apart, O_EXCL steps over leftovers.
int createTemporary(const fs::path& target, fs::path& temporary) {
    static std::atomic<unsigned> counter{0};
    const std::string base = target.filename().string() + ".tmp." + std::to_string(::getpid()) + ".";
    // Only a name that already exists earns another try, with the next counter value; other errors
    // return at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target.parent_path() / (base + std::to_string(counter.fetch_add(1)));
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) temporary = std::move(candidate);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool isSectionMap(const Value& root) {
    const Dict* sections = root.get_if<Dict>();
    if (!sections) return false;
    for (const auto& [_, s] : *sections)
        if (!s.is<Dict>()) return false;
    return true;
}

}  // namespace

// Checks the shape before touching root_: {} is accepted, {"a": 1} is refused because 1 is not a
// section.
bool SettingsFile::adopt(std::optional<Value> parsed) noexcept {
    if (!parsed || !isSectionMap(*parsed)) {
        clear();
        return false;
    }
    root_ = std::move(*parsed);
    return true;
}

bool SettingsFile::load(const fs::path& file) noexcept {
    try {
        std::string text;
        if (readFile(file, text)) return loadFromString(text);
    } catch (...) {
    }
    // Reached when reading failed or something threw; loadFromString does its own clearing.
    clear();
    return false;
}

bool SettingsFile::loadFromString(std::string_view text) noexcept { return adopt(parseValue(text)); }

std::optional<std::string> SettingsFile::saveToString() const noexcept { return dumpValue(root_, 2); }

bool SettingsFile::save(const fs::path& file) const noexcept { return save(file, nullptr); }

bool SettingsFile::save(const fs::path& file, const BeforeRename& beforeRename) const noexcept {
    try {
        std::optional<std::string> text = saveToString();
        return text && writeText(file, *text, beforeRename);
    } catch (...) {
        return false;
    }
}

bool SettingsFile::writeTemporary(const fs::path& file, std::string_view content, fs::path& temporary) noexcept {
    // An empty path tells the caller that there is no temporary to remove.
    temporary.clear();
    try {
        if (file.filename().empty()) return false;
        std::string text(content);
        text.push_back('\n');
        fs::path made;
        Fd fd(createTemporary(file, made));
        if (!fd.ok()) return false;
        // The sync must come before the caller's rename, or a power cut could leave the new name
        // on incomplete data.
        bool ok = writeAll(fd.get(), text) && ::fsync(fd.get()) == 0;
        // close() stands first so that it runs even when writing failed.
        ok = fd.close() && ok;
        if (!ok) {
            std::error_code ec;
            fs::remove(made, ec);
            return false;
        }
        temporary = std::move(made);
        return true;
    } catch (...) {
        return false;
    }
}

// Works from the end: "a.json.tmp.12.3" loses "3", ".", "12" and ".tmp.", leaving "a.json". target
// is written only on success.
bool SettingsFile::isTemporaryName(std::string_view name, std::string* target) {
    // NAME.tmp.PID.N, with PID and N in digits
    auto digitsBack = [&](std::string_view& s) {
        size_t n = 0;
        while (n < s.size() && s[s.size() - 1 - n] >= '0' && s[s.size() - 1 - n] <= '9') ++n;
        // Refusing a name that is all digits also keeps s non-empty for the back() call below.
        if (n == 0 || n == s.size()) return false;
        s.remove_suffix(n);
        return true;
    };
    std::string_view s = name;
    if (!digitsBack(s) || s.back() != '.') return false;
    s.remove_suffix(1);
    if (!digitsBack(s) || !s.ends_with(".tmp.")) return false;
    s.remove_suffix(5);
    if (s.empty() || s.find('/') != std::string_view::npos) return false;
    if (target) *target = std::string(s);
    return true;
}

bool SettingsFile::syncDirectory(const fs::path& dir) noexcept {
    Fd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.ok() && ::fsync(fd.get()) == 0;
}

bool SettingsFile::writeText(const fs::path& file, std::string_view content, const BeforeRename& beforeRename) noexcept {
    fs::path temporary;
    try {
        if (!writeTemporary(file, content, temporary)) return false;
        bool ok = !beforeRename || beforeRename(temporary);
        if (ok) {
            std::error_code ec;
            fs::rename(temporary, file, ec);
            ok = !ec;
        }
        if (!ok) {
            std::error_code ec;
            fs::remove(temporary, ec);
            return false;
        }
        // The directory is not synced: after a power cut the rename may be
        // lost, but then the old file is there whole.  Syncing it too would
        // cost about a third more per save on a phone-class disk.
        return true;
    } catch (...) {
        // The path is set only once writeTemporary has succeeded, so this removes the temporary
        // when beforeRename throws.
        if (!temporary.empty()) {
            std::error_code ec;
            fs::remove(temporary, ec);
        }
        return false;
    }
}

// The pointer leads into root_ and may dangle after a later set, load or clear.
const Value* SettingsFile::read(std::string_view section, std::string_view key) const noexcept {
    const Dict* s = this->section(section);
    return s ? dictFind(*s, key) : nullptr;
}

// A stored nil counts as present and is returned instead of the fallback.
Value SettingsFile::read(std::string_view section, std::string_view key, Value fallback) const noexcept {
    try {
        if (const Value* v = read(section, key)) return *v;
    } catch (...) {  // out of memory copying the value
    }
    return fallback;
}

bool SettingsFile::set(std::string_view section, std::string_view key, Value value) noexcept {
    try {
        Dict& sections = root_.as<Dict>();
        Value* s = dictFind(sections, section);
        // If memory runs out after this append, set returns false but the new empty section stays.
        if (!s) s = &sections.emplace_back(std::string(section), Dict{}).second;
        dictSet(s->as<Dict>(), key, std::move(value));
        return true;
    } catch (...) {
        return false;
    }
}

// Empties the Dict but keeps root_ holding one, which as<Dict>() needs in the noexcept methods.
void SettingsFile::clear() noexcept { root_.as<Dict>().clear(); }

bool SettingsFile::empty() const noexcept { return root_.as<Dict>().empty(); }

std::vector<std::string> SettingsFile::sections() const {
    std::vector<std::string> names;
    for (const auto& [name, _] : root_.as<Dict>()) names.push_back(name);
    return names;
}

const Dict* SettingsFile::section(std::string_view name) const noexcept {
    const Value* s = dictFind(root_.as<Dict>(), name);
    return s ? s->get_if<Dict>() : nullptr;
}

}  // namespace eng
