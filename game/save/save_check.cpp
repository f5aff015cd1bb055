#include "game/save/save_check.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "game/save/auto_save.h"
#include "game/save/second_save.h"

namespace game {

namespace fs = std::filesystem;

namespace {

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// A set's file is usable when its reader takes every value and it holds at least one of the keys
// its writer sets (a key left out leaves its field as it is; a file with none holds nothing).
bool setFileUsable(const SaveFile& f, const eng::SettingsFile& in) {
    GameState scratch;
    FieldReader reader(in);
    f.read(scratch, reader);
    if (reader.damaged()) return false;
    const eng::SettingsFile keys = contentOf(scratch, f);
    for (const std::string& section : keys.sections())
        for (const auto& entry : *keys.section(section))
            if (in.read(section, entry.first)) return true;
    return false;
}

std::optional<double> numberAt(const eng::SettingsFile& f, const char* section, const char* key) {
    if (auto i = f.get<int64_t>(section, key)) return double(*i);
    if (auto d = f.get<double>(section, key); d && std::isfinite(*d)) return *d;
    return std::nullopt;
}

bool wholeCount(const eng::SettingsFile& f, const char* section, const char* key) {
    auto n = numberAt(f, section, key);
    return n && *n >= 0 && *n < 1e18;
}

bool claimsUsable(const eng::SettingsFile& f) { return wholeCount(f, "datanum", "num"); }
bool dayUsable(const eng::SettingsFile& f) { return wholeCount(f, "timerfile", "timer"); }
bool offlineTimeUsable(const eng::SettingsFile& f) {
    auto t = numberAt(f, "game", "timer");
    return t && std::fabs(*t) <= 1e15;
}
bool codesUsable(const eng::SettingsFile& f) {
    auto list = f.get<eng::Array>("duihuanm", "key");
    if (!list) return false;
    for (const eng::Value& v : *list)
        if (!v.get_if<std::string>()) return false;
    return true;
}
bool membershipUsable(const eng::SettingsFile& f) { return f.get<bool>("huiys", "datas").has_value(); }
bool bonusUsable(const eng::SettingsFile& f) { return wholeCount(f, "heros", "yw"); }

}  // namespace

bool usable(const SaveFileCheck& c, const eng::SettingsFile& file) {
    return c.set ? setFileUsable(*c.set, file) : c.usable(file);
}

const std::vector<SaveFileCheck>& saveFileChecks() {
    static const std::vector<SaveFileCheck> all = [] {
        std::vector<SaveFileCheck> v;
        for (const SaveFile& f : autoSaveFiles()) v.push_back({f.name, &f});
        for (const SaveFile& f : secondSaveFiles()) v.push_back({f.name, &f});
        v.push_back({"data_num.cfg", nullptr, claimsUsable});
        v.push_back({"timerfile.cfg", nullptr, dayUsable});
        v.push_back({"gametimer.cfg", nullptr, offlineTimeUsable});
        v.push_back({"duihuanmcd.cfg", nullptr, codesUsable});
        v.push_back({"huiydatas.cfg", nullptr, membershipUsable});
        v.push_back({"ywcdww.cfg", nullptr, bonusUsable});
        return v;
    }();
    return all;
}

namespace {

const SaveFileCheck* checkOf(std::string_view name) {
    for (const SaveFileCheck& c : saveFileChecks())
        if (c.name == name) return &c;
    return nullptr;
}

constexpr const char* kUnusable = "holds values the game cannot use";
constexpr std::string_view kRewrittenFirst = "save_gq.cfg";

// Why the file cannot stand, or nullptr when it can.
const char* fault(const fs::path& p, const SaveFileCheck& c) {
    eng::SettingsFile f;
    if (!f.load(p)) {
        std::error_code ec;
        return fs::is_regular_file(fs::symlink_status(p, ec)) ? "cannot be read" : "is not a file";
    }
    return usable(c, f) ? nullptr : kUnusable;
}

struct Bad {
    std::string name;
    const char* why;
    bool present;
};

// The backup's files when every one of them loads and can be used, and it holds every bad file.
std::optional<std::vector<SaveFolder::Entry>> wholeBackup(const fs::path& dir, const std::vector<Bad>& bad) {
    for (const Bad& b : bad)
        if (!present(dir / b.name)) return std::nullopt;
    std::vector<SaveFolder::Entry> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        eng::SettingsFile f;
        if (!f.load(it->path())) return std::nullopt;
        if (const SaveFileCheck* c = checkOf(name); c && !usable(*c, f)) return std::nullopt;
        files.push_back({name, std::move(f), {}});
    }
    if (ec || files.empty()) return std::nullopt;
    return files;
}

}  // namespace

void restoreConsistentPoint(SaveFolder& folder, std::ostream& err) {
    if (!folder.hasDirectory()) return;
    bool any = false;
    for (const SaveFileCheck& c : saveFileChecks()) any = any || present(folder.pathOf(c.name));
    if (!any) return;  // a first launch
    const std::vector<SaveFolder::Backup> backups = folder.backups();
    std::vector<Bad> bad;
    for (const SaveFileCheck& c : saveFileChecks()) {
        const fs::path p = folder.pathOf(c.name);
        if (c.name == kRewrittenFirst) {
            // Written from the stage list before it is read: what it held is never used. Only
            // what is not a file there is set aside, so the write can take its place.
            const char* why = present(p) ? fault(p, c) : nullptr;
            if (why && why != kUnusable) {
                folder.setAside(std::string(c.name));
                err << "canglan: " << c.name << " in " << folder.dir().string() << " " << why
                    << "; it is written again from the stage list (the damaged file is kept as " << c.name
                    << SaveFolder::kAsideSuffix << ")\n";
            }
            continue;
        }
        if (!present(p)) {
            // Gone since the newest backup: it was there, and without it a spent marker or an
            // earned record would start again from the defaults.
            if (!backups.empty() && present(backups.front().dir / std::string(c.name)))
                bad.push_back({std::string(c.name), "is missing", false});
        } else if (const char* why = fault(p, c)) {
            bad.push_back({std::string(c.name), why, true});
        }
    }
    if (bad.empty()) return;

    const std::string where = folder.dir().string();
    // A damaged file no backup holds cannot take part in a restore, nor keep one from the rest.
    std::vector<Bad> orphans;
    std::erase_if(bad, [&](const Bad& x) {
        const bool held = std::any_of(backups.begin(), backups.end(),
                                      [&](const SaveFolder::Backup& b) { return present(b.dir / x.name); });
        if (!held) orphans.push_back(x);
        return !held;
    });
    for (const SaveFolder::Backup& b : backups) {
        if (bad.empty()) break;
        auto files = wholeBackup(b.dir, bad);
        if (!files) continue;
        for (const Bad& x : orphans) {
            folder.setAside(x.name);
            err << "canglan: " << x.name << " in " << where << " " << x.why << "; no backup holds it (it is kept as "
                << x.name << SaveFolder::kAsideSuffix << ")\n";
        }
        std::vector<std::string> aside, gone;
        for (const Bad& x : bad)
            if (x.present) aside.push_back(x.name);
        for (const SaveFileCheck& c : saveFileChecks()) {
            const bool held = std::any_of(files->begin(), files->end(), [&](auto& e) { return e.name == c.name; });
            if (!held && present(folder.pathOf(c.name))) gone.emplace_back(c.name);
        }
        const std::string from = b.dir.filename().string();
        folder.snapshot();  // the undo: the files as they are now become the newest backup
        std::string error;
        if (!folder.restoreFrom(std::move(*files), aside, gone, error)) {
            err << "canglan: cannot put back backup " << from << " in " << where << " (" << error
                << "); the game goes on with the files as they are\n";
            return;
        }
        for (const Bad& x : bad)
            err << "canglan: " << x.name << " in " << where << " " << x.why << "; every save file went back to backup "
                << from << " together, so what was spent stays with what it bought (the files as they were are backup 1"
                << " now, for --restore-backup 1" << (x.present ? "; the damaged file is kept as " + x.name + ".bad" : std::string())
                << ")\n";
        return;
    }
    bad.insert(bad.end(), orphans.begin(), orphans.end());
    for (const Bad& x : bad) {
        if (!x.present) continue;  // missing with nothing to bring it back: as on a first launch
        const std::string aside = x.name + std::string(SaveFolder::kAsideSuffix);
        if (x.why == kUnusable) {
            // What can be read of it is kept: its reader takes the values it can use, and a copy
            // as it was stands beside it.
            std::error_code ec;
            fs::copy_file(folder.pathOf(x.name), folder.pathOf(aside), fs::copy_options::overwrite_existing, ec);
            err << "canglan: " << x.name << " in " << where << " " << x.why
                << " and no backup holds a whole save with it; what can be read of it is kept (the file as it was is kept as "
                << aside << ")\n";
            continue;
        }
        folder.setAside(x.name);
        err << "canglan: " << x.name << " in " << where << " " << x.why
            << " and no backup holds a whole save with it; it starts again from the defaults (the damaged file is kept as "
            << aside << ")\n";
    }
}

}  // namespace game
