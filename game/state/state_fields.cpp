/*
 * Exposes the game state as named JSON fields that can be read and written while the game runs.
 * Small factory functions tie each field to a Binding: a getter, and a planner that checks a JSON
 * value and queues the assignment. An ObjectCodec gathers the bindings of one global object, and
 * registerStateFields enters nine of them into the field table. A write goes through
 * ObjectCodec::set, which plans the changed fields first and runs the queued steps only when all
 * are accepted. The bindings hold references, so the state and the scene tree must outlive the use
 * of the table.
 */
#include "game/state/state_fields.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "game/state/hero_catalogue.h"
#include "game/state/soul_catalogue.h"

namespace game {

using eng::Json;

// The kind survives the trip: a whole 1 is written as a JSON integer and a real 1.0 as a JSON
// float, which numberFromJson turns back into the same kinds.
Json toJson(Number n) { return n.isInteger() ? Json(n.toInteger()) : Json(n.toReal()); }

Json toJson(const Record& r) {
    Json out = Json::object();
    for (auto& [k, v] : r) {
        if (auto* n = std::get_if<Number>(&v)) out[k] = toJson(*n);
        else out[k] = std::get<std::string>(v);
    }
    return out;
}

std::optional<Number> numberFromJson(const Json& j) {
    // Unsigned values are tested first because they also count as integers below. One past
    // 9223372036854775807 is refused, where a plain conversion to int64_t would turn it negative.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return Number(int64_t(u));
    }
    if (j.is_number_integer()) return Number(j.get<int64_t>());
    if (j.is_number_float()) return Number(j.get<double>());
    return std::nullopt;
}

// Accepts an object whose values are all texts or numbers. A single boolean, null, array or nested
// object refuses the whole record, so a caller never gets a partly filled one.
std::optional<Record> recordFromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    Record r;
    for (auto& [k, v] : j.items()) {
        if (v.is_string()) r.set(k, v.get<std::string>());
        else if (auto n = numberFromJson(v)) r.set(k, *n);
        else return std::nullopt;
    }
    return r;
}

namespace {

// Writes are planned first and made only once every part of the value has been accepted, so a
// refused write changes nothing.
using Plan = std::vector<std::function<void()>>;

// The two closures hold a reference to the field and not its value, so get shows the state at the
// moment of the call. plan returns false to refuse a value and must not touch the field itself; it
// only adds steps to the Plan.
struct Binding {
    std::function<Json()> get;
    std::function<bool(const Json&, Plan&)> plan;  // empty: the field cannot be written
};

// Equal as the game holds values: 1 and 1.0 differ, object keys in order.
bool sameJson(const Json& a, const Json& b) {
    // Numbers come before the type check because JSON has separate types for signed and unsigned
    // integers: a 5 read from text is unsigned while a 5 made from an int64_t is signed, and they
    // must count as equal.
    if (a.is_number() || b.is_number()) {
        if (!a.is_number() || !b.is_number()) return false;
        if (a.is_number_integer() != b.is_number_integer()) return false;
        if (a.is_number_integer()) return a == b;
        return a.get<double>() == b.get<double>();
    }
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        // Both objects are walked in step, so {"a":1,"b":2} and {"b":2,"a":1} differ even though
        // they hold the same pairs.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !sameJson(ia.value(), ib.value())) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameJson(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

// Goes by the kind and not the value: 5 is accepted, while 5.0 is refused although it has no
// fraction.
std::optional<int64_t> integerFromJson(const Json& j) {
    auto n = numberFromJson(j);
    if (!n || !n->isInteger()) return std::nullopt;
    return n->toInteger();
}

// The pattern the other writable bindings follow: the value is converted and checked now, then
// copied into the step, so the step depends neither on the JSON still existing nor on any further
// check.
Binding integer(int64_t& v) {
    return {[&v] { return Json(v); }, [&v](const Json& j, Plan& p) {
                auto x = integerFromJson(j);
                if (!x) return false;
                p.push_back([&v, x = *x] { v = x; });
                return true;
            }};
}

// A count shown beside a list (the enchanted souls' "已附魔 N/7"): writing it counts as a change of
// that list, so what shows the two sees the new count.
template <class List>
Binding integerShownWith(int64_t& v, List& list) {
    // Wraps the plain integer binding and queues the list's edit() behind the assignment, so the
    // count is already new when the change is noted. A refused count queues neither step.
    Binding b = integer(v);
    return {std::move(b.get), [plan = std::move(b.plan), &list](const Json& j, Plan& p) {
                if (!plan(j, p)) return false;
                p.push_back([&list] { list.edit(); });
                return true;
            }};
}

// Takes either kind of number and stores a double, so 5 is accepted as 5.0.
Binding real(double& v) {
    return {[&v] { return Json(v); }, [&v](const Json& j, Plan& p) {
                auto n = numberFromJson(j);
                if (!n) return false;
                p.push_back([&v, x = n->toReal()] { v = x; });
                return true;
            }};
}

// The field takes on the kind found in the JSON: writing 3 over 3.0 makes it a whole number, and
// its later arithmetic with whole numbers then stays whole.
Binding number(Number& v) {
    return {[&v] { return toJson(v); }, [&v](const Json& j, Plan& p) {
                auto n = numberFromJson(j);
                if (!n) return false;
                p.push_back([&v, x = *n] { v = x; });
                return true;
            }};
}

Binding flag(bool& v) {
    return {[&v] { return Json(v); }, [&v](const Json& j, Plan& p) {
                if (!j.is_boolean()) return false;
                p.push_back([&v, x = j.get<bool>()] { v = x; });
                return true;
            }};
}

Binding text(std::string& v) {
    return {[&v] { return Json(v); }, [&v](const Json& j, Plan& p) {
                if (!j.is_string()) return false;
                p.push_back([&v, x = j.get<std::string>()] { v = x; });
                return true;
            }};
}

// Lists whose readers index them by code keep their length.
Binding texts(std::vector<std::string>& v, std::optional<size_t> fixedSize = std::nullopt) {
    return {[&v] { return Json(v); }, [&v, fixedSize](const Json& j, Plan& p) {
                // With a fixed size, a list one entry shorter or longer is refused, which keeps
                // every code that was a valid index before the write valid after it.
                if (!j.is_array() || (fixedSize && j.size() != *fixedSize)) return false;
                std::vector<std::string> out;
                for (auto& e : j) {
                    if (!e.is_string()) return false;
                    out.push_back(e.get<std::string>());
                }
                p.push_back([&v, out = std::move(out)] { v = out; });
                return true;
            }};
}

// A list a grid shows is written through its tracked list, so the grid sees the change.
template <class List>
Binding integers(List& v, std::optional<size_t> fixedSize = std::nullopt) {
    // Read through a const view, since access to a tracked list that is not const could count as a
    // change. The cast then yields the plain vector that JSON can be built from.
    return {[&v] { return Json(static_cast<const std::vector<int64_t>&>(std::as_const(v))); },
            [&v, fixedSize](const Json& j, Plan& p) {
                if (!j.is_array() || (fixedSize && j.size() != *fixedSize)) return false;
                std::vector<int64_t> out;
                for (auto& e : j) {
                    auto x = integerFromJson(e);
                    if (!x) return false;
                    out.push_back(*x);
                }
                p.push_back([&v, out = std::move(out)] { v = out; });
                return true;
            }};
}

Json iconsJson(const std::vector<Icon>& v) {
    Json out = Json::array();
    for (auto& i : v) out.push_back(i.toString());
    return out;
}

template <class List>
Binding icons(List& v, Icon::Kind kind) {
    return {[&v] { return iconsJson(std::as_const(v)); }, [&v, kind](const Json& j, Plan& p) {
                if (!j.is_array()) return false;
                std::vector<Icon> out;
                for (auto& e : j) {
                    auto icon = e.is_string() ? Icon::parse(e.get<std::string>()) : std::nullopt;
                    // The text must parse, which includes an index inside its catalogue, and must
                    // be of the kind this list holds: "hero:1" is a valid icon but is refused for
                    // a list of items.
                    if (!icon || icon->kind != kind) return false;
                    out.push_back(*icon);
                }
                p.push_back([&v, out = std::move(out)] { v = out; });
                return true;
            }};
}

// Leaves plan empty, which ObjectCodec::set takes as a refusal when the value differs. An
// unchanged value passes, so JSON obtained from get can be sent back whole with these fields still
// in it.
Binding readOnly(std::function<Json()> get) { return {std::move(get), {}}; }

// Records are written in place, so every holder of the record sees the new values.
bool planRecord(const RecordPtr& target, const Json& j, Plan& p) {
    auto r = recordFromJson(j);
    // Without a record there is no shared object to write into, so a null target refuses instead
    // of making a new one that other holders would not see.
    if (!r || !target) return false;
    // The step holds its own shared pointer, so the record lives until the step has run. The
    // assignment replaces all entries: keys absent from the JSON disappear, and the record gets a
    // new layout, which tells readers to drop the indices they kept.
    p.push_back([target, r = std::move(*r)] { *target = r; });
    return true;
}

// A missing record reads as null. Null compared with null is equal, so lists with empty places can
// still be written as long as those places stay null.
Json recordJson(const RecordPtr& r) { return r ? toJson(*r) : Json(); }

Binding record(RecordPtr& v) {
    return {[&v] { return recordJson(v); }, [&v](const Json& j, Plan& p) { return planRecord(v, j, p); }};
}

// A list of shared records: same length, changed entries written in place.
Binding records(std::vector<RecordPtr>& v) {
    return {[&v] {
                Json out = Json::array();
                for (auto& r : v) out.push_back(recordJson(r));
                return out;
            },
            [&v](const Json& j, Plan& p) {
                if (!j.is_array() || j.size() != v.size()) return false;
                // Only entries that differ are planned: one changed record in a list of fourteen
                // gives one step. The comparison comes first, so planRecord is not asked about an
                // unchanged null entry, which it would refuse.
                for (size_t i = 0; i < v.size(); ++i)
                    if (!sameJson(j[i], recordJson(v[i])) && !planRecord(v[i], j[i], p)) return false;
                return true;
            }};
}

Binding keyedRecords(std::vector<std::pair<std::string, RecordPtr>>& v) {
    return {[&v] {
                Json out = Json::object();
                for (auto& [k, r] : v) out[k] = recordJson(r);
                return out;
            },
            [&v](const Json& j, Plan& p) {
                // Keys can be neither added nor removed. With unique keys, equal sizes and every
                // held key found leave no room for an unknown one. Entries are matched by name, so
                // their order in the JSON does not matter here.
                if (!j.is_object() || j.size() != v.size()) return false;
                for (auto& [k, r] : v) {
                    auto it = j.find(k);
                    if (it == j.end()) return false;
                    if (!sameJson(*it, recordJson(r)) && !planRecord(r, *it, p)) return false;
                }
                return true;
            }};
}

// Node references are paths from the root, as Node::path() writes them.
eng::Node* resolvePath(eng::SceneTree& tree, const std::string& path) {
    auto parts = eng::splitPath(path, '/');
    eng::Node* n = &tree.root();
    // The first part must name the root itself, and each later part names a child of the node
    // before it. The loop ends at the first missing child, with n null.
    if (parts.empty() || parts[0] != n->name()) return nullptr;
    for (size_t i = 1; i < parts.size() && n; ++i) n = n->child(parts[i]);
    return n;
}

Json pathJson(const eng::Node* n) { return n ? Json(n->path()) : Json(); }

// A JSON reference: null for none, else a path naming a node in the tree.
std::optional<eng::Node*> nodeFromJson(eng::SceneTree& tree, const Json& j) {
    // Two kinds of nothing are kept apart: an optional holding nullptr is a valid reference to no
    // node, while an empty optional means the JSON is not a reference and the write must be
    // refused.
    if (j.is_null()) return nullptr;
    if (!j.is_string()) return std::nullopt;
    eng::Node* n = resolvePath(tree, j.get<std::string>());
    if (!n) return std::nullopt;
    return n;
}

Binding nodeRef(eng::Ref<eng::Node>& v, eng::SceneTree& tree) {
    return {[&v] { return pathJson(v.get()); }, [&v, &tree](const Json& j, Plan& p) {
                auto n = nodeFromJson(tree, j);
                if (!n) return false;
                p.push_back([&v, ref = eng::Ref<eng::Node>(*n)] { v = ref; });
                return true;
            }};
}

// The planner resolves each path and hands the node, or null for a JSON null, to make, which
// builds the list's reference type. An empty optional from make refuses the whole list.
template <class R, class Make>
Binding nodeList(std::vector<R>& v, eng::SceneTree& tree, Make make) {
    return {[&v] {
                Json out = Json::array();
                for (auto& r : v) out.push_back(pathJson(r.node()));
                return out;
            },
            [&v, &tree, make](const Json& j, Plan& p) {
                if (!j.is_array()) return false;
                std::vector<R> out;
                for (auto& e : j) {
                    auto n = nodeFromJson(tree, e);
                    if (!n) return false;
                    auto r = make(*n);
                    if (!r) return false;
                    out.push_back(*r);
                }
                p.push_back([&v, out = std::move(out)] { v = out; });
                return true;
            }};
}

template <class List>
Binding pictures(List& v, eng::SceneTree& tree) {
    return {[&v] {
                Json out = Json::array();
                for (auto& r : std::as_const(v)) out.push_back(pathJson(r.get()));
                return out;
            },
            [&v, &tree](const Json& j, Plan& p) {
                if (!j.is_array()) return false;
                std::vector<eng::Ref<eng::ImageRect>> out;
                for (auto& e : j) {
                    auto n = nodeFromJson(tree, e);
                    if (!n) return false;
                    auto* img = dynamic_cast<eng::ImageRect*>(*n);
                    // The cast gives null both for a null reference and for a node of another
                    // class. Only the second is refused; a null entry stays in the list as an
                    // empty reference, so the positions of the others do not move.
                    if (*n && !img) return false;
                    out.emplace_back(img);
                }
                p.push_back([&v, out = std::move(out)] { v = out; });
                return true;
            }};
}

template <class T>
Binding actors(std::vector<ActorRef<T>>& v, eng::SceneTree& tree) {
    // The actor classes live in the battle code; any node in the tree is taken, and one that is
    // not the right actor reads as none through get().
    return nodeList(v, tree, [](eng::Node* n) { return std::optional<ActorRef<T>>(ActorRef<T>(n)); });
}

// One global object: its fields in order.
class ObjectCodec {
public:
    ObjectCodec& add(std::string name, Binding b) {
        fields_.push_back({std::move(name), std::move(b)});
        return *this;
    }

    Json get() const {
        Json out = Json::object();
        // Each field is read anew on every call, in the order the fields were added.
        for (auto& [name, b] : fields_) out[name] = b.get();
        return out;
    }

    // Writes the fields whose value differs from the current one; missing ones stay as they are.
    bool set(const Json& j) const {
        if (!j.is_object()) return false;
        Plan plan;
        for (auto& [key, value] : j.items()) {
            const Binding* b = find(key);
            // An unknown name refuses the whole write, so a misspelt field cannot go unnoticed
            // while the others are stored.
            if (!b) return false;
            // Compared with the state as it was before any step ran. When two fields hold the same
            // record and only one of them was edited in the JSON, the other's old value therefore
            // equals the current one and plans nothing, so it does not undo the edit.
            if (sameJson(value, b->get())) continue;
            if (!b->plan || !b->plan(value, plan)) return false;
        }
        // Reached only when every field was accepted. Steps run in the order of the JSON, so if
        // two of them write the same record, the later one stays.
        for (auto& step : plan) step();
        return true;
    }

private:
    const Binding* find(const std::string& name) const {
        for (auto& [n, b] : fields_)
            if (n == name) return &b;
        return nullptr;
    }
    std::vector<std::pair<std::string, Binding>> fields_;
};

ObjectCodec heroCodec(HeroGlobal& h, eng::SceneTree& tree) {
    ObjectCodec c;
    // One field per hero code, named after its catalogue row. The binding keeps a reference to the
    // RecordPtr behind the pointer that h.record returns, so a record put in that place later is
    // the one read and written.
    for (int code = 0; code < HeroGlobal::kHeroCount; ++code) c.add(heroCatalogue()[code].name, record(*h.record(code)));
    // The fields differ in what may change size: HeroDatas keeps its current length, Name has
    // exactly one entry per hero code, and 英雄名字 takes any length.
    c.add("HeroDatas", records(h.HeroDatas))
        .add("Name", texts(h.Name, HeroGlobal::kHeroCount))
        .add("已上阵的英雄", actors(h.已上阵的英雄, tree))
        .add("英雄名字", texts(h.英雄名字))
        .add("战斗状态", flag(h.战斗状态))
        .add("SceneUI", nodeRef(h.SceneUI, tree))
        .add("淬炼的零时数据", record(h.淬炼的零时数据))
        .add("赛博夜影的最小属性", record(h.赛博夜影的最小属性))
        .add("赛博夜影的最大属性", record(h.赛博夜影的最大属性))
        .add("托尔斯最小属性", record(h.托尔斯最小属性))
        .add("托尔斯最大属性", record(h.托尔斯最大属性))
        .add("影王的最小属性", record(h.影王的最小属性))
        .add("影王的最大属性", record(h.影王的最大属性))
        .add("幻灵剑主的最小属性", record(h.幻灵剑主的最小属性))
        .add("幻灵剑主的最大属性", record(h.幻灵剑主的最大属性))
        .add("光神的最小属性", record(h.光神的最小属性))
        .add("光神的最大属性", record(h.光神的最大属性))
        .add("虎圣的最小属性", record(h.虎圣的最小属性))
        .add("虎圣的最大属性", record(h.虎圣的最大属性));
    return c;
}

ObjectCodec heroDataCodec(HeroDataGlobal& d) {
    ObjectCodec c;
    c.add("红宝石数量", integer(d.红宝石数量))
        .add("金石", integer(d.金石))
        .add("音效数值", integer(d.音效数值))
        .add("开通会员", flag(d.开通会员))
        .add("锁定淬炼", flag(d.锁定淬炼))
        .add("幻灵剑主羁绊", flag(d.幻灵剑主羁绊))
        .add("光神羁绊", flag(d.光神羁绊))
        .add("HeroIcon", readOnly([&d] { return iconsJson(d.HeroIcon); }))
        // Templates are code: shown as whether each code has one.
        .add("HeroScene", readOnly([&d] {
                 Json out = Json::array();
                 for (auto& t : d.HeroScene) out.push_back(static_cast<bool>(t));
                 return out;
             }));
    return c;
}

ObjectCodec shouhunCodec(ShouhunGlobal& s) {
    ObjectCodec c;
    c.add("兽魂的伤害总和", number(s.兽魂的伤害总和))
        .add("兽魂的最大血量加成总和", number(s.兽魂的最大血量加成总和))
        .add("兽魂的法术伤害加成总和", number(s.兽魂的法术伤害加成总和))
        .add("兽魂的防御值加成总和", number(s.兽魂的防御值加成总和))
        .add("兽魂的暴击加成总和", number(s.兽魂的暴击加成总和))
        .add("已上架的兽魂", icons(s.已上架的兽魂, Icon::Kind::Soul))
        .add("ImageIcon", icons(s.ImageIcon, Icon::Kind::Soul))
        .add("可装备的兽魂数量", integerShownWith(s.可装备的兽魂数量, s.已上架的兽魂))
        .add("兽魂的背包大小", integer(s.兽魂的背包大小))
        .add("图标源文件", readOnly([&s] { return iconsJson(s.图标源文件); }));
    for (int i = 0; i < ShouhunGlobal::kSoulCount; ++i) {
        // A reference into s.souls, not a copy: the bindings made below point at the members of
        // this element and are used long after the loop ends.
        ShouhunGlobal::Soul& soul = s.souls[i];
        SoulNames n = soulCatalogue()[i].names();
        // Each soul adds eleven fields: the current record, six star records, the star list, the
        // prices, the star level and its maximum. Their names come from the catalogue row at the
        // same index, so the catalogue and s.souls must be in the same order.
        c.add(n.current, record(soul.当前));
        for (int star = 0; star < 6; ++star) c.add(n.starRecord[star], record(soul.升星属性[star]));
        c.add(n.starList, records(soul.属性引用))
            .add(n.prices, integers(soul.升级价格))
            .add(n.starLevel, integer(soul.星等))
            .add(n.maxStar, integer(soul.最大星等));
    }
    c.add("所有兽魂的属性", records(s.所有兽魂的属性));
    return c;
}

void enter(eng::FieldTable& table, const std::string& name, ObjectCodec codec) {
    // Both closures share one codec, and it lives as long as either of them, so the table needs no
    // other owner for it.
    auto shared = std::make_shared<ObjectCodec>(std::move(codec));
    table.add(name, [shared] { return shared->get(); }, [shared](const Json& j) { return shared->set(j); });
}

}  // namespace

// Each codec is built once, with references into st and tree. Lists may grow or be replaced
// afterwards, because the bindings refer to the list and look up its elements on each call.
void registerStateFields(eng::FieldTable& table, GameState& st, eng::SceneTree& tree) {
    enter(table, "Hero", heroCodec(st.Hero, tree));
    enter(table, "HeroData", heroDataCodec(st.HeroData));

    ObjectCodec lattice;
    lattice.add("GetHeroIcon", icons(st.HeroLattice.GetHeroIcon, Icon::Kind::Hero))
        .add("size", integer(st.HeroLattice.size));
    enter(table, "HeroLattice", std::move(lattice));

    ObjectCodec up;
    up.add("StateSize", integer(st.UpHero.StateSize))
        .add("ImageIcon", icons(st.UpHero.ImageIcon, Icon::Kind::Hero))
        .add("all_image", pictures(st.UpHero.all_image, tree));
    enter(table, "UpHero", std::move(up));

    ObjectCodec addHp;
    addHp.add("加血百分比", real(st.AddHp.加血百分比));
    enter(table, "AddHp", std::move(addHp));

    ObjectCodec wup;
    // The counts keep kCountSlots entries because 放入背包 finds an item's count by its index and
    // gives nothing past the end. The information records keep their length, so a list not yet
    // filled by 填充物品信息 accepts no records from here.
    wup.add("物品源文件", readOnly([&st] { return iconsJson(st.Wup.物品源文件); }))
        .add("物品背包", icons(st.Wup.物品背包, Icon::Kind::Item))
        .add("物品数量", integers(st.Wup.物品数量, WupGlobal::kCountSlots))
        .add("引用字典物品信息", records(st.Wup.引用字典物品信息));
    enter(table, "Wup", std::move(wup));

    ObjectCodec enemy;
    // 关卡信息 can take any length, but All_Dj keeps its keys: a level's figures can be written only
    // after fillLevelRecords has put its record there.
    enemy.add("敌人对象", actors(st.EnemyState.敌人对象, tree))
        .add("关卡引用", integer(st.EnemyState.关卡引用))
        .add("关卡信息", texts(st.EnemyState.关卡信息))
        .add("当前关卡", text(st.EnemyState.当前关卡))
        .add("All_Dj", keyedRecords(st.EnemyState.All_Dj));
    enter(table, "EnemyState", std::move(enemy));

    enter(table, "Shouhundata", shouhunCodec(st.Shouhundata));

    ObjectCodec skill;
    skill.add("暗夜神技伤害", number(st.ShowSkillHurt.暗夜神技伤害));
    enter(table, "ShowSkillHurt", std::move(skill));
}

}  // namespace game
