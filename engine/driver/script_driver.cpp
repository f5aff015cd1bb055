#include "engine/driver/script_driver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/core/real_text.h"
#include "engine/driver/json_text.h"
#include "engine/driver/node_path.h"
#include "engine/ui/controls.h"

namespace eng {

namespace {

// Stops the run at the current line with exit status 2.
struct ScriptError {
    std::string message;
};

// Limits that keep arithmetic and the clock's calendar conversions well defined; no real script
// comes near them.
constexpr uint64_t kMaxFrames = 1'000'000'000'000ULL;  // some 500 years of game time
constexpr double kMaxClock = kClockRange;
constexpr double kMaxDrag = 1e6;                       // pixels
constexpr size_t kMaxListed = 20;                      // candidates named in one message
constexpr size_t kMaxKeptEvents = 1'000'000;           // a long run without expect-event keeps the newest

std::string jsonQuoted(std::string_view s) { return jsonLine(Json(std::string(s))); }

// An argument echoed in a message, cut short (on a character boundary) when it is long.
std::string echo(std::string_view s) {
    constexpr size_t kMax = 120;
    if (s.size() <= kMax) return std::string(s);
    size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return std::string(s.substr(0, cut)) + "…";
}

long long wholeNumber(const std::string& s, const char* what) {
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc() && p == s.data() + s.size()) return v;
    if (ec == std::errc::result_out_of_range) throw ScriptError{std::string(what) + " out of range: " + echo(s)};
    throw ScriptError{std::string(what) + " must be a whole number, not " + jsonQuoted(echo(s))};
}

double realNumber(const std::string& s, const char* what) {
    double v = 0;
    auto [p, ec] = realFromChars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc() && p == s.data() + s.size() && std::isfinite(v)) return v;
    if (ec == std::errc::result_out_of_range) throw ScriptError{std::string(what) + " out of range: " + echo(s)};
    throw ScriptError{std::string(what) + " must be a number, not " + jsonQuoted(echo(s))};
}

Json parseJson(const std::string& text) {
    std::string why;
    auto j = parseJsonArgument(text, why);
    if (!j) throw ScriptError{echo(why)};
    return std::move(*j);
}

std::string nodeList(const std::vector<Node*>& nodes, bool withType) {
    std::string s;
    for (size_t i = 0; i < nodes.size() && i < kMaxListed; ++i) {
        if (i) s += ", ";
        s += nodes[i]->path();
        if (withType) s += std::string(" (") + nodes[i]->typeName() + ")";
    }
    if (nodes.size() > kMaxListed) s += ", and " + std::to_string(nodes.size() - kMaxListed) + " more";
    return s;
}

// Candidates as a script can name them ("每日福利#1/领取"), each with where it is in the tree.
std::string pickList(const std::vector<PathSegment>& path, const std::vector<Node*>& nodes) {
    std::vector<std::string> forms = pickForms(path, nodes);
    std::string s;
    for (size_t i = 0; i < nodes.size() && i < kMaxListed; ++i) {
        if (i) s += ", ";
        s += echo(forms[i]) + " (at " + nodes[i]->path() + ")";
    }
    if (nodes.size() > kMaxListed) s += ", and " + std::to_string(nodes.size() - kMaxListed) + " more";
    return s;
}

// The one node of kind T at `path` that passes `keep`.
template <class T>
T* resolve(SceneTree& tree, const std::string& path, const std::string& kind,
           const std::function<bool(T&)>& keep = {}) {
    auto segments = parsePath(path, tree.root());
    if (segments.empty()) throw ScriptError{"bad path " + jsonQuoted(echo(path))};
    auto fits = [&](Node& n) {
        auto* t = dynamic_cast<T*>(&n);
        return t && (!keep || keep(*t));
    };
    auto found = nodesAtPath(tree.root(), segments, fits);
    if (found.size() == 1) return dynamic_cast<T*>(found.front());
    if (found.size() > 1)
        throw ScriptError{"more than one " + kind + " at " + echo(path) + ": " + pickList(segments, found)};

    // Name what is there instead, so a script author sees why it did not fit: first what the
    // picks left out, then nodes of other kinds.
    std::string msg = "no " + kind + " at " + echo(path);
    auto unpicked = segments;
    for (auto& s : unpicked) s.pick.reset();
    auto all = nodesAtPath(tree.root(), unpicked, fits);
    if (!all.empty())
        msg += "; there " + std::string(all.size() == 1 ? "is " : "are ") + pickList(unpicked, all);
    else if (auto others = nodesAtPath(tree.root(), unpicked, {}); !others.empty())
        msg += "; there is " + nodeList(others, true);
    throw ScriptError{msg};
}

// A state field: the registered field with the longest name that FIELD starts with, and the keys
// and indices that lead from its value to the part FIELD names.
struct FieldAt {
    const Field* field = nullptr;
    std::vector<std::string> rest;
};

FieldAt findField(const FieldTable& table, const std::string& name) {
    const Field* best = nullptr;
    for (const Field& f : table.all()) {
        bool fits = name == f.name || (name.size() > f.name.size() && name.compare(0, f.name.size(), f.name) == 0 &&
                                       name[f.name.size()] == '.');
        if (fits && (!best || f.name.size() > best->name.size())) best = &f;
    }
    if (!best) throw ScriptError{"no field " + echo(name)};
    FieldAt at{best, {}};
    if (name.size() > best->name.size()) at.rest = splitPath(name.substr(best->name.size() + 1), '.');
    return at;
}

Json valueOf(const Field& f) { return f.get ? f.get() : Json(); }

// A coordinate in canvas pixels, as short as it reads exactly: 12, 12.5.
std::string px(float v) {
    char buf[32];
    auto [p, ec] = realToChars(buf, buf + sizeof buf, v + 0.0f);  // no "-0"
    return std::string(buf, p);
}

// Where taps can reach a node: the canvas, cut by every clipping node above it, as the tree's hit
// test does.
Rect clipAbove(const Node& n, Vec2 canvas) {
    Rect clip{0, 0, canvas.x, canvas.y};
    std::vector<const Node*> chain;
    for (const Node* p = n.parent(); p; p = p->parent()) chain.push_back(p);
    for (size_t i = chain.size(); i-- > 0;)
        if (auto c = chain[i]->childClip()) clip = clip.intersection(*c);
    return clip;
}

void printTree(std::ostream& out, Node& n, int depth, Rect clip) {
    out << std::string(size_t(depth) * 2, ' ') << n.name() << ' ' << n.typeName();
    const Control* c = n.asControl();
    if (c && c->pressable()) out << " pressable";
    const bool shown = n.visibleInTree();
    out << (shown ? " visible" : " hidden");
    if (c && c->disabled) out << " disabled";
    if (c && shown) {
        Rect r = c->globalRect().intersection(clip);
        out << " [" << px(r.x) << ',' << px(r.y) << ',' << px(r.w) << ',' << px(r.h) << ']';
    }
    if (auto text = n.shownText()) out << ' ' << jsonQuoted(*text);
    out << '\n';
    if (auto own = n.childClip()) clip = clip.intersection(*own);
    for (size_t i = 0; i < n.children().size(); ++i) printTree(out, *n.children()[i], depth + 1, clip);
}

}  // namespace

struct ScriptDriver::Args {
    std::vector<std::string> words;  // the arguments before the rest of the line
    std::string rest;                // the rest of the line, verbatim, for commands that take one
};

struct ScriptDriver::BuiltinInfo {
    const char* name;
    size_t minWords, maxWords;
    bool rest;  // the last argument is the rest of the line
    Builtin fn;
    const char* usage;
};

const std::vector<ScriptDriver::BuiltinInfo>& ScriptDriver::builtins() {
    static const std::vector<BuiltinInfo> table = {
        {"frames", 1, 1, false, &ScriptDriver::cmdFrames, "frames N"},
        {"seconds", 1, 1, false, &ScriptDriver::cmdSeconds, "seconds S"},
        {"press", 1, 1, false, &ScriptDriver::cmdPress, "press PATH"},
        {"select", 2, 2, false, &ScriptDriver::cmdSelect, "select PATH INDEX"},
        {"type", 1, 1, true, &ScriptDriver::cmdType, "type PATH TEXT"},
        {"value", 2, 2, false, &ScriptDriver::cmdValue, "value PATH NUMBER"},
        {"drag", 3, 3, false, &ScriptDriver::cmdDrag, "drag PATH DX DY"},
        {"clock", 1, 1, false, &ScriptDriver::cmdClock, "clock +S or clock =T"},
        // JSON may hold spaces, so it is the rest of the line.
        {"set", 1, 1, true, &ScriptDriver::cmdSet, "set FIELD JSON"},
        {"dump", 0, 1, false, &ScriptDriver::cmdDump, "dump [FIELD]"},
        {"props", 1, 1, false, &ScriptDriver::cmdProps, "props PATH"},
        {"tree", 0, 1, false, &ScriptDriver::cmdTree, "tree [PATH]"},
        {"text", 1, 1, false, &ScriptDriver::cmdText, "text PATH"},
        // A file name may hold spaces too.
        {"shot", 0, 0, true, &ScriptDriver::cmdShot, "shot FILE"},
        {"expect", 1, 1, true, &ScriptDriver::cmdExpect, "expect FIELD JSON"},
        {"expect-text", 1, 1, true, &ScriptDriver::cmdExpectText, "expect-text PATH TEXT"},
        {"expect-event", 1, 1, true, &ScriptDriver::cmdExpectEvent, "expect-event KIND TEXT"},
        {"expect-no-event", 1, 1, true, &ScriptDriver::cmdExpectNoEvent, "expect-no-event KIND [TEXT]"},
        {"quit", 0, 0, false, &ScriptDriver::cmdQuit, "quit"},
    };
    return table;
}

ScriptDriver::ScriptDriver(SceneTree& tree, std::ostream& out, std::ostream& err) : tree_(tree), out_(out), err_(err) {
    subscription_ =
        tree_.events.connect([this](const std::string& kind, const std::string& text) { onEvent(kind, text); });
}

ScriptDriver::~ScriptDriver() { tree_.events.disconnect(subscription_); }

void ScriptDriver::addCommand(std::string name, Command handler) { commands_[std::move(name)] = std::move(handler); }

void ScriptDriver::onEvent(const std::string& kind, const std::string& text) {
    // One write a line, the number by to_chars: several events a second in battle, each inside its
    // frame, and a stream's number formatting is dear (in the browser's C++ library, snprintf).
    eventLine_.clear();
    eventLine_ += '@';
    char number[24];
    eventLine_.append(number, std::to_chars(number, number + sizeof number, tree_.frameCount()).ptr);
    eventLine_ += ' ';
    eventLine_ += kind;
    if (!text.empty()) {
        eventLine_ += ' ';
        eventLine_ += text;
    }
    eventLine_ += '\n';
    out_.write(eventLine_.data(), std::streamsize(eventLine_.size()));
    if (kind == "quit") quitSeen_ = true;
    if (!keepEvents_) return;
    events_.push_back({tree_.frameCount(), kind, text});
    if (events_.size() > kMaxKeptEvents) events_.pop_front();
}

namespace {

bool checksEvents(const std::string& line) {
    return line.starts_with("expect-event ") || line.starts_with("expect-no-event ") || line == "expect-event" ||
           line == "expect-no-event";
}

}  // namespace

int ScriptDriver::run(std::istream& script) {
    line_ = 0;
    failed_ = false;
    // A whole run's script that can be read ahead (a file, a text) says where its last event check
    // is; past it, events are only printed, not kept, so a long run's memory stays flat. Standard
    // input is read line by line, and events are kept as before.
    std::vector<std::string> ahead;
    size_t lastCheck = SIZE_MAX;
    const bool seekable = script.tellg() != std::streampos(-1);  // a file or a text, not a pipe
    const bool buffered = forgetUncheckedEvents && seekable;
    if (buffered) {
        for (std::string l; std::getline(script, l);) ahead.push_back(std::move(l));
        if (!ahead.empty() && ahead[0].starts_with("\xEF\xBB\xBF")) ahead[0].erase(0, 3);  // a byte-order mark
        lastCheck = 0;
        for (size_t i = 0; i < ahead.size(); ++i)
            if (checksEvents(ahead[i])) lastCheck = i + 1;
    }
    std::string line;
    size_t next = 0;
    auto nextLine = [&] {
        if (!buffered) return bool(std::getline(script, line));
        if (next >= ahead.size()) return false;
        line = std::move(ahead[next++]);
        return true;
    };
    while (!tree_.quitRequested() && nextLine()) {
        ++line_;
        if (buffered && size_t(line_) > lastCheck && keepEvents_) {
            keepEvents_ = false;
            events_.clear();
        }
        if (line_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);  // a byte-order mark from an editor
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#') continue;
        std::string error;
        try {
            execute(line);
        } catch (const ScriptError& e) {
            error = e.message;
        } catch (const std::exception& e) {
            error = std::string("failed: ") + e.what();
        } catch (...) {
            error = "failed";
        }
        if (!error.empty()) {
            out_.flush();  // keep events and the error in order when both go to one place
            err_ << "error: line " << line_ << ": " << error << '\n';
            err_.flush();
            return kExitScriptError;
        }
        // A quit asked for outside a frame (the quit command, a game command) is reported by the
        // frame that carries it out.
        if (tree_.quitRequested() && !quitSeen_) tree_.frame();
    }
    // A stop signal that ended the wait for a line is carried out by a frame, as in a frame.
    if (SceneTree::quitSignalled() && !quitSeen_) tree_.frame();
    // A check the game quit before is not a check that passed. (Standard input is not read on:
    // whoever feeds it may never close it.)
    const int quitAt = line_;
    while (seekable && tree_.quitRequested() && nextLine()) {
        ++line_;
        if (line.starts_with("expect")) expectFailed("not checked: the game quit at line " + std::to_string(quitAt));
    }
    out_.flush();
    return failed_ ? kExitExpectFailed : kExitOk;
}

void ScriptDriver::execute(const std::string& line) {
    size_t space = line.find(' ');
    std::string word = line.substr(0, space);
    bool hasTail = space != std::string::npos;
    std::string_view tail = hasTail ? std::string_view(line).substr(space + 1) : std::string_view();

    const BuiltinInfo* info = nullptr;
    for (auto& b : builtins())
        if (word == b.name) info = &b;
    auto it = info ? commands_.end() : commands_.find(word);
    if (!info && it == commands_.end()) throw ScriptError{"unknown command " + jsonQuoted(echo(word))};

    Args args;
    if (info && info->rest) {
        for (size_t i = 0; i < info->minWords; ++i) {
            if (!hasTail) throw ScriptError{std::string("usage: ") + info->usage};
            size_t s = tail.find(' ');
            args.words.emplace_back(tail.substr(0, s));
            if (s == std::string_view::npos) {
                hasTail = false;
                tail = {};
            } else {
                tail = tail.substr(s + 1);
            }
        }
        args.rest = std::string(tail);
    } else {
        // Trailing blanks are forgiven here: nothing follows the last argument.
        size_t end = tail.find_last_not_of(" \t");
        tail = end == std::string_view::npos ? std::string_view() : tail.substr(0, end + 1);
        for (size_t start = 0; !tail.empty();) {
            size_t s = tail.find(' ', start);
            args.words.emplace_back(tail.substr(start, s == std::string_view::npos ? s : s - start));
            if (s == std::string_view::npos) break;
            start = s + 1;
        }
    }
    for (auto& w : args.words)
        if (w.empty())
            throw ScriptError{info ? std::string("usage: ") + info->usage
                                   : "empty argument (arguments are separated by one space)"};

    if (!info) {
        if (auto error = it->second(args.words)) throw ScriptError{*error};
        return;
    }
    if (args.words.size() < info->minWords || args.words.size() > info->maxWords)
        throw ScriptError{std::string("usage: ") + info->usage};
    (this->*info->fn)(args);
}

void ScriptDriver::runFrames(uint64_t n) {
    for (uint64_t i = 0; i < n && !tree_.quitRequested(); ++i) {
        tree_.frame();
        if (betweenFrames) betweenFrames();
    }
}

void ScriptDriver::expectFailed(const std::string& what) {
    failed_ = true;
    out_.flush();
    err_ << "expect failed: line " << line_ << ": " << what << '\n';
}

// --- Time ---

void ScriptDriver::cmdFrames(const Args& a) {
    long long n = wholeNumber(a.words[0], "N");
    if (n < 0 || uint64_t(n) > kMaxFrames) throw ScriptError{"N out of range: " + a.words[0]};
    runFrames(uint64_t(n));
}

void ScriptDriver::cmdSeconds(const Args& a) {
    double s = realNumber(a.words[0], "S");
    double frames = std::round(s * 60.0);
    if (s < 0 || frames > double(kMaxFrames)) throw ScriptError{"S out of range: " + a.words[0]};
    runFrames(uint64_t(frames));
}

void ScriptDriver::cmdClock(const Args& a) {
    const std::string& arg = a.words[0];
    if (arg.size() < 2 || (arg[0] != '+' && arg[0] != '=')) throw ScriptError{"usage: clock +S or clock =T"};
    double v = realNumber(arg.substr(1), arg[0] == '+' ? "S" : "T");
    double target = arg[0] == '+' ? tree_.clock().unixTime() + v : v;
    if (std::fabs(target) > kMaxClock) throw ScriptError{"clock out of range: " + arg};
    if (arg[0] == '+')
        tree_.clock().shift(v);
    else
        tree_.clock().set(v);
}

// --- Input ---

namespace {
// What a player cannot touch is refused, visibly, and left as it was.
bool refused(SceneTree& tree, const Control& c, const std::string& path) {
    if (c.visibleInTree() && !c.disabled) return false;
    tree.report("refused", path);
    return true;
}
}  // namespace

void ScriptDriver::cmdPress(const Args& a) {
    const std::string& path = a.words[0];
    auto* c = resolve<Control>(tree_, path, "pressable control", [](Control& c) { return c.pressable(); });
    if (!refused(tree_, *c, path)) c->press();
}

void ScriptDriver::cmdSelect(const Args& a) {
    const std::string& path = a.words[0];
    auto* m = resolve<MenuButton>(tree_, path, "menu button");
    long long index = wholeNumber(a.words[1], "INDEX");
    if (index < 0 || uint64_t(index) >= m->items.size())
        throw ScriptError{"menu button " + echo(path) + " has no entry " + a.words[1] + " (it has " +
                          std::to_string(m->items.size()) + ")"};
    if (!refused(tree_, *m, path)) m->pick(int(index));
}

namespace {
// The length of the UTF-8 sequence at s[i], or 0 where the bytes are not one (overlong forms,
// surrogates and values past U+10FFFF included).
size_t utf8Sequence(std::string_view s, size_t i) {
    auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = at(i);
    if (c < 0x80) return 1;
    size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k)
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    unsigned char c1 = at(i + 1);
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F))
        return 0;
    return len;
}

// What typing TEXT leaves: a keyboard cannot type control characters (C0, DEL, C1), and the entry
// takes characters only up to its length limit.
std::string typedText(const TextEntry& entry, std::string_view text) {
    std::string printable;
    for (size_t i = 0; i < text.size();) {
        size_t len = utf8Sequence(text, i);
        if (len == 0) throw ScriptError{"TEXT is not valid UTF-8"};
        auto c = static_cast<unsigned char>(text[i]);
        bool control = c < 0x20 || c == 0x7F || (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
        if (!control) printable.append(text.substr(i, len));
        i += len;
    }
    // The entry's own rules, on an entry of the same limit, so a script gets what a keyboard gets.
    TextEntry scratch;
    scratch.maxLength = entry.maxLength;
    scratch.insertText(printable);
    return scratch.text;
}
}  // namespace

void ScriptDriver::cmdType(const Args& a) {
    const std::string& path = a.words[0];
    auto* e = resolve<TextEntry>(tree_, path, "text entry");
    std::string text = typedText(*e, a.rest);
    if (!refused(tree_, *e, path)) e->setTextByUser(text);
}

void ScriptDriver::cmdValue(const Args& a) {
    const std::string& path = a.words[0];
    auto* r = resolve<Range>(tree_, path, "slider or spin box", [](Range& r) {
        return dynamic_cast<Slider*>(&r) != nullptr || dynamic_cast<SpinBox*>(&r) != nullptr;
    });
    double v = realNumber(a.words[1], "NUMBER");
    if (!refused(tree_, *r, path)) r->setValueByUser(v);
}

void ScriptDriver::cmdDrag(const Args& a) {
    auto* c = resolve<Control>(tree_, a.words[0], "control");
    double dx = realNumber(a.words[1], "DX"), dy = realNumber(a.words[2], "DY");
    if (std::fabs(dx) > kMaxDrag || std::fabs(dy) > kMaxDrag) throw ScriptError{"drag out of range"};
    // Through the tree's pointer input, as a finger would: what is on top there takes it.
    Rect g = c->globalRect();
    Vec2 from{g.x + g.w / 2, g.y + g.h / 2};
    Vec2 by{float(dx), float(dy)};
    constexpr int kSteps = 10;
    tree_.pointerDown(from);
    for (int i = 1; i <= kSteps; ++i) tree_.pointerMove(from + by * (float(i) / kSteps));
    tree_.pointerUp(from + by);
}

// --- State ---

void ScriptDriver::cmdSet(const Args& a) {
    const std::string& name = a.words[0];
    FieldAt at = findField(tree_.stateFields(), name);
    Json value = parseJson(a.rest);
    if (!at.field->set) throw ScriptError{"field " + echo(name) + " cannot be set"};
    if (at.rest.empty()) {
        if (!at.field->set(value)) throw ScriptError{"bad value for " + echo(name)};
        return;
    }
    // Only the named part changes: the rest of the object goes back as it was read.
    Json whole = valueOf(*at.field);
    Json* part = jsonAt(whole, at.rest);
    if (!part) throw ScriptError{"no field " + echo(name)};
    *part = std::move(value);
    if (!at.field->set(whole)) throw ScriptError{"bad value for " + echo(name)};
}

void ScriptDriver::cmdDump(const Args& a) {
    if (a.words.empty()) {
        out_ << jsonLine(tree_.stateFields().toJson()) << '\n';
        return;
    }
    const std::string& name = a.words[0];
    FieldAt at = findField(tree_.stateFields(), name);
    Json whole = valueOf(*at.field);
    const Json* part = jsonAt(whole, at.rest);
    if (!part) throw ScriptError{"no field " + echo(name)};
    out_ << jsonLine(*part) << '\n';
}

void ScriptDriver::cmdProps(const Args& a) {
    auto* n = resolve<Node>(tree_, a.words[0], "node with fields",
                            [](Node& n) { return n.fieldsIfAny() && !n.fieldsIfAny()->empty(); });
    out_ << jsonLine(n->fieldsIfAny()->toJson()) << '\n';
}

void ScriptDriver::cmdTree(const Args& a) {
    Node* from = a.words.empty() ? &tree_.root() : resolve<Node>(tree_, a.words[0], "node");
    printTree(out_, *from, 0, clipAbove(*from, tree_.canvasSize()));
}

void ScriptDriver::cmdText(const Args& a) {
    auto* n = resolve<Node>(tree_, a.words[0], "node with text", [](Node& n) { return n.shownText().has_value(); });
    out_ << *n->shownText() << '\n';
}

void ScriptDriver::cmdShot(const Args& a) {
    if (a.rest.empty()) throw ScriptError{"usage: shot FILE"};
    if (!shot) throw ScriptError{"shot is not available here"};
    std::string error;
    if (!shot(a.rest, error)) throw ScriptError{"shot " + echo(a.rest) + ": " + (error.empty() ? "failed" : error)};
}

// --- Expectations ---

void ScriptDriver::cmdExpect(const Args& a) {
    const std::string& name = a.words[0];
    FieldAt at = findField(tree_.stateFields(), name);
    Json expected = parseJson(a.rest);
    Json whole = valueOf(*at.field);
    const Json* found = jsonAt(whole, at.rest);
    if (!found)
        expectFailed(echo(name) + " is absent, expected " + jsonLine(expected));
    else if (!jsonEqual(*found, expected))
        expectFailed(echo(name) + " is " + jsonLine(*found) + ", expected " + jsonLine(expected));
}

void ScriptDriver::cmdExpectText(const Args& a) {
    const std::string& path = a.words[0];
    auto* n = resolve<Node>(tree_, path, "node with text", [](Node& n) { return n.shownText().has_value(); });
    std::string shown = *n->shownText();
    if (shown != a.rest) expectFailed(echo(path) + " shows " + jsonQuoted(shown) + ", expected " + jsonQuoted(a.rest));
}

namespace {
std::string eventName(const std::string& kind, const std::string& text) {
    return text.empty() ? kind : kind + " " + jsonQuoted(text);
}
}  // namespace

void ScriptDriver::cmdExpectEvent(const Args& a) {
    const std::string& kind = a.words[0];
    for (auto it = events_.begin(); it != events_.end(); ++it)
        if (it->kind == kind && it->text == a.rest) {
            // Later expectations look only at what came after this event, so two events of one
            // frame can be expected one after the other.
            events_.erase(events_.begin(), it + 1);
            lastMatchLine_ = line_;
            return;
        }
    std::string since = lastMatchLine_ ? "line " + std::to_string(lastMatchLine_) : "the start";
    std::string seen;
    size_t count = 0;
    for (auto& e : events_)
        if (e.kind == kind) {
            if (count < kMaxListed) seen += std::string(count ? ", " : "") + jsonQuoted(e.text);
            ++count;
        }
    if (count > kMaxListed) seen += ", and " + std::to_string(count - kMaxListed) + " more";
    expectFailed("no event " + eventName(kind, a.rest) + " since " + since + "; " +
                 (count ? kind + " events since then: " + seen : "no " + kind + " events since then"));
}

void ScriptDriver::cmdExpectNoEvent(const Args& a) {
    const std::string& kind = a.words[0];
    // With no text, any event of the kind breaks it: a line meant as "no toast at all" must not
    // pass over every toast that has words.
    for (auto& e : events_)
        if (e.kind == kind && (a.rest.empty() || e.text == a.rest)) {
            std::string since = lastMatchLine_ ? "line " + std::to_string(lastMatchLine_) : "the start";
            expectFailed("event " + eventName(kind, e.text) + " happened at frame " + std::to_string(e.frame) +
                         " (looking since " + since + ")");
            return;
        }
}

void ScriptDriver::cmdQuit(const Args&) { tree_.quit(); }

}  // namespace eng
