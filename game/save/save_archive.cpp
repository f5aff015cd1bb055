#include "game/save/save_archive.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

#include "game/save/auto_save.h"
#include "game/save/save_values.h"
#include "game/save/second_save.h"
#include "game/state/number.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// The files other parts of the game own, each written where its change happens; their owners
// name them too (a test holds the two lists together).
constexpr std::string_view kOtherFiles[] = {"tapdlu.cfg",    "data_num.cfg",  "timerfile.cfg", "duihuanmcd.cfg",
                                            "huiydatas.cfg", "gametimer.cfg", "ywcdww.cfg",    "guide.cfg"};

// FNV-1a over the version and every file with its name and length, in name order: a file cut
// short, a byte changed or a file left out all change it. A guard against damage, not a seal.
std::string checksum(int version, const std::map<std::string, std::string>& files) {
    uint64_t h = 0xcbf29ce484222325ull;
    auto feed = [&h](std::string_view s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 0x100000001b3ull;
        }
    };
    feed(std::to_string(version));
    for (const auto& [name, text] : files) {
        feed("\n" + name + "\n" + std::to_string(text.size()) + "\n");
        feed(text);
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "fnv1a64:%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// A save file's text is UTF-8 (its reader takes nothing else); anything else is written with
// replacement characters, and the checksum is over what is written.
std::string validUtf8(const std::string& s) {
    return Json::parse(Json(s).dump(-1, ' ', false, Json::error_handler_t::replace)).get<std::string>();
}

bool known(std::string_view name) {
    const auto& all = saveFileNames();
    return std::find(all.begin(), all.end(), name) != all.end();
}

}  // namespace

const std::vector<std::string>& saveFileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const SaveFile& f : autoSaveFiles()) out.emplace_back(f.name);
        for (const SaveFile& f : secondSaveFiles()) out.emplace_back(f.name);
        for (std::string_view n : kOtherFiles) out.emplace_back(n);
        return out;
    }();
    return names;
}

std::string refusalText(ArchiveRefusal r) {
    switch (r) {
        case ArchiveRefusal::None: return "";
        case ArchiveRefusal::NotASave: return "这不是苍岚盟誓的存档文件，当前存档没有改动。";
        case ArchiveRefusal::Damaged: return "存档文件已损坏（不完整或被改动过），当前存档没有改动。";
        case ArchiveRefusal::Newer: return "这个存档来自更新版本的游戏，请先更新游戏再导入。当前存档没有改动。";
        case ArchiveRefusal::Incomplete: return "存档文件缺少必需的数据，无法导入，当前存档没有改动。";
    }
    return "";
}

SaveArchive collectSave(SaveFolder& folder) {
    SaveArchive a;
    for (const std::string& name : saveFileNames()) {
        eng::SettingsFile file;
        if (!folder.load(name, file)) continue;
        if (std::optional<std::string> text = file.saveToString()) a.files.emplace(name, std::move(*text));
    }
    return a;
}

std::string archiveText(const SaveArchive& a) {
    std::map<std::string, std::string> written;
    for (const auto& [name, text] : a.files) written[validUtf8(name)] = validUtf8(text);
    Json j;
    j["format"] = SaveArchive::kFormat;
    j["version"] = SaveArchive::kVersion;
    Json files = Json::object();
    for (const auto& [name, text] : written) files[name] = text;
    j["files"] = std::move(files);
    j["checksum"] = checksum(SaveArchive::kVersion, written);
    return j.dump(1) + "\n";
}

ArchiveRefusal readArchive(std::string_view text, SaveArchive& out) {
    out = {};
    if (text.size() > SaveArchive::kMaxBytes) return ArchiveRefusal::NotASave;
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        // Ours, cut short or garbled, or something else altogether.
        const bool ours = text.find(std::string("\"") + std::string(SaveArchive::kFormat) + "\"") != std::string_view::npos;
        return ours ? ArchiveRefusal::Damaged : ArchiveRefusal::NotASave;
    }
    if (!j.is_object() || !j.contains("format") || j["format"] != SaveArchive::kFormat)
        return ArchiveRefusal::NotASave;
    const Json& v = j["version"];
    if (!v.is_number_integer() || v.get<int64_t>() < 1) return ArchiveRefusal::NotASave;
    if (v.get<int64_t>() > SaveArchive::kVersion) return ArchiveRefusal::Newer;
    if (!j.contains("files") || !j["files"].is_object() || !j.contains("checksum") || !j["checksum"].is_string())
        return ArchiveRefusal::Damaged;
    SaveArchive a;
    for (const auto& [name, t] : j["files"].items()) {
        if (!t.is_string()) return ArchiveRefusal::Damaged;
        a.files[name] = t.get<std::string>();
    }
    if (j["checksum"].get<std::string>() != checksum(int(v.get<int64_t>()), a.files)) return ArchiveRefusal::Damaged;
    for (const auto& [name, t] : a.files) {
        if (!known(name)) return ArchiveRefusal::NotASave;
        eng::SettingsFile check;
        if (!check.loadFromString(t)) return ArchiveRefusal::Damaged;
    }
    for (const SaveFile& f : autoSaveFiles())
        if (!a.files.count(std::string(f.name))) return ArchiveRefusal::Incomplete;
    out = std::move(a);
    return ArchiveRefusal::None;
}

namespace {

// The state the archive's save sets hold, read by their own readers, the second set last as the
// main scene's entry reads it over the shared fields.
void readSets(const SaveArchive& a, GameState& state) {
    auto readAll = [&](const auto& table) {
        for (const SaveFile& f : table) {
            auto it = a.files.find(std::string(f.name));
            if (it == a.files.end()) continue;
            eng::SettingsFile file;
            if (!file.loadFromString(it->second)) continue;
            FieldReader in(file);
            f.read(state, in);
        }
    };
    readAll(autoSaveFiles());
    readAll(secondSaveFiles());
}

}  // namespace

SaveSummary summarise(const SaveArchive& a) {
    GameState state;
    readSets(a, state);
    SaveSummary s;
    s.files = int(a.files.size());
    for (const Icon& icon : state.HeroLattice.GetHeroIcon) {
        const int code = int(icon.index);
        RecordPtr* r = state.Hero.record(code);
        if (!r || !*r || code < 0 || size_t(code) >= state.Hero.Name.size()) continue;
        s.heroes.push_back({state.Hero.Name[size_t(code)], format((*r)->num("Lv"))});
    }
    s.rubies = state.HeroData.红宝石数量;
    s.goldStones = state.HeroData.金石;
    s.stagesOpen = int(state.EnemyState.关卡信息.size());
    if (!state.EnemyState.关卡信息.empty()) s.stage = state.EnemyState.关卡信息.back();
    return s;
}

std::string describe(const SaveSummary& s) {
    std::string heroes;
    for (const auto& h : s.heroes) heroes += (heroes.empty() ? "" : "、") + h.name + " " + h.level + "级";
    return "英雄：" + (heroes.empty() ? std::string("无") : heroes) + "\n" +
           "红宝石：" + std::to_string(s.rubies) + "　金石：" + std::to_string(s.goldStones) + "\n" +
           "已开放关卡：" + std::to_string(s.stagesOpen) + "个，最高：" + s.stage;
}

bool importArchive(SaveFolder& folder, const SaveArchive& a) {
    std::vector<SaveFolder::Entry> files;
    for (const auto& [name, text] : a.files) {
        SaveFolder::Entry e{name, {}, {}};
        if (!e.file.loadFromString(text)) return false;  // checked by readArchive
        files.push_back(std::move(e));
    }
    // A save made before the main scene was ever entered has no second set: the one in the folder
    // would load over the imported currencies and lists, so it is written from what the archive
    // holds, as that first entry would have written it.
    GameState state;
    readSets(a, state);
    for (const SaveFile& f : secondSaveFiles())
        if (!a.files.count(std::string(f.name))) files.push_back({std::string(f.name), contentOf(state, f), {}});
    folder.snapshot();  // the save as it was: the newest backup undoes the import
    folder.flush();
    const bool ok = folder.commit(std::move(files));
    folder.flush();
    return ok;
}

}  // namespace game
