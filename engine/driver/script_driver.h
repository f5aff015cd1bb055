#pragma once
// The headless script driver: reads a script line by line, runs frames, plays a player's input on
// controls, reads and writes state fields, checks expectations, and prints every event the tree
// reports as "@FRAME KIND TEXT". Its commands and output are a contract that scenario scripts,
// benchmarks and tools are written against (shared/automation.md).
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"

namespace eng {

class ScriptDriver {
public:
    // Subscribes to the tree's events at once, so what start-up reports is printed and counts for
    // expect-event too. The tree must outlive the driver.
    ScriptDriver(SceneTree& tree, std::ostream& out, std::ostream& err);
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    // Commands from the layers above (the game's `login CODE`, `advert CODE`). The handler gets the
    // arguments after the command word, split at single spaces; it returns an error text (a script
    // error) or nullopt. The built-in commands cannot be replaced.
    using Command = std::function<std::optional<std::string>(const std::vector<std::string>& args)>;
    void addCommand(std::string name, Command handler);

    // `shot FILE`, supplied by the app. Returns false with an error text.
    std::function<bool(const std::string& file, std::string& error)> shot;
    // Called after each frame that `frames` and `seconds` run: a program without threads does
    // there what its helpers would have done meanwhile (the browser's page writes saves and makes
    // pictures).
    std::function<void()> betweenFrames;

    // Runs the script to its end or until the game quits. Exit status: 0 ran to the end (or the
    // game quit), 1 an expect failed, 2 a usage or script error (reported as "error: line N: ..."
    // on err; the run stops at that line).
    int run(std::istream& script);
    // The script given to run() is the whole of it: events no later line can check are not kept.
    bool forgetUncheckedEvents = false;

    static constexpr int kExitOk = 0;
    static constexpr int kExitExpectFailed = 1;
    static constexpr int kExitScriptError = 2;

private:
    struct Event {
        uint64_t frame;
        std::string kind, text;
    };
    struct Args;
    using Builtin = void (ScriptDriver::*)(const Args&);
    struct BuiltinInfo;

    void onEvent(const std::string& kind, const std::string& text);
    void execute(const std::string& line);
    void runFrames(uint64_t n);
    void expectFailed(const std::string& what);

    // Built-in commands.
    void cmdFrames(const Args& a);
    void cmdSeconds(const Args& a);
    void cmdPress(const Args& a);
    void cmdSelect(const Args& a);
    void cmdType(const Args& a);
    void cmdValue(const Args& a);
    void cmdDrag(const Args& a);
    void cmdClock(const Args& a);
    void cmdSet(const Args& a);
    void cmdDump(const Args& a);
    void cmdProps(const Args& a);
    void cmdTree(const Args& a);
    void cmdText(const Args& a);
    void cmdShot(const Args& a);
    void cmdExpect(const Args& a);
    void cmdExpectText(const Args& a);
    void cmdExpectEvent(const Args& a);
    void cmdExpectNoEvent(const Args& a);
    void cmdQuit(const Args& a);
    static const std::vector<BuiltinInfo>& builtins();

    SceneTree& tree_;
    std::ostream& out_;
    std::ostream& err_;
    int subscription_ = 0;
    std::map<std::string, Command> commands_;

    int line_ = 0;
    std::string eventLine_;  // scratch for onEvent
    bool failed_ = false;
    bool quitSeen_ = false;
    bool keepEvents_ = true;  // false once no later line of the script checks events
    // Events since the start or since the last expect-event that matched; older ones are done with.
    std::deque<Event> events_;
    int lastMatchLine_ = 0;
};

}  // namespace eng
