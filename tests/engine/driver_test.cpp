/*
 * Plays short driver scripts against a small scene and checks what comes back: the exit status,
 * the printed output, the error text, the frame count and what the controls received. Each test
 * builds a Stage, whose constructor sets the clock, binds the state fields and enters the scene;
 * Stage::run then feeds the script to the driver as a stream. Most tests are tables with a fresh
 * Stage for each case, so no press, event or field value carries over from one case to the next.
 * Status 0 means a clean run, 1 a failed check, after which the script goes on, and 2 a script
 * error, which ends it. The last tests check the JSON printing and comparison by themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/timer.h"
#include "engine/driver/json_text.h"
#include "engine/driver/script_driver.h"
#include "engine/ui/controls.h"

namespace eng {
namespace {

// A control that keeps the pointer input it gets.
class Probe : public Control {
public:
    using Control::Control;
    // Events in the order they arrive, which lets the drag test read the whole gesture back from
    // Down to Up.
    std::vector<PointerEvent> seen;
    void pointer(const PointerEvent& e) override { seen.push_back(e); }
};

// A small scene with one of everything the driver works on, and state fields of each kind.
struct Stage {
    // The tree and both streams stand before the driver because it is built from them, and members
    // are initialised in declaration order.
    SceneTree tree;
    std::ostringstream out, err;
    ScriptDriver driver{tree, out, err};

    // One counter for each kind of button, so a test can tell a press that was refused from one
    // that reached the wrong control.
    int okPresses = 0, hiddenPresses = 0, disabledPresses = 0, innerPresses = 0;
    // These lists keep each signal's value in order. A second, unwanted emission shows up as an
    // extra entry, which comparing just the final state would not reveal.
    std::vector<int> picks;
    std::vector<std::string> typed;
    std::vector<double> values;
    std::vector<int> claims;  // which 福利 panel's 领取 was pressed
    // Set by build() and owned by the scene, not by the Stage. They are valid as soon as the
    // constructor ends, because changeSceneNow has run build() by then.
    Probe* probe = nullptr;
    TextEntry* entry = nullptr;

    // An integer field next to a real one: "set Gold 1.5" is refused, while "set Rate 3" is taken
    // and dumps as 3.0.
    long long gold = 10;
    double rate = 2.0;
    // Larger than a 64-bit integer can hold (about 1.8e19 unsigned), so a script that writes it
    // out as 1 and twenty zeros must still compare equal to this real.
    double big = 1e20;
    // The dumps expect the keys in the order written here, Lv, Hp, 名字, while comparisons accept
    // them in any order.
    Json hero = {{"Lv", 1}, {"Hp", 2.5}, {"名字", "阿狸"}};
    Json thor = {{"Lv", 3}};  // registered under a dotted name of its own
    Json list = Json::array({1, 2.0, "三"});
    int enemyHp = 30;
    std::string enemyState = "idle";

    // The order matters at the end: the scene must be registered before the change to it, and the
    // output is emptied last. The lambdas hold this, so a Stage must stay where it was built.
    Stage() {
        // A clock that starts at 1000, so "clock +60" must give exactly 1060 whatever the time of
        // the machine.
        tree.setClock(std::make_unique<ManualClock>(1000));
        auto* layer = tree.addAutoload(std::make_unique<OverlayLayer>("提示层", 5));
        layer->make<Label>("提示内容", "常驻");
        tree.registerScene("测试场景", [this] { return build(); });

        // The order of these calls is the order in which dump prints the fields: Gold, Rate, Hero,
        // Hero.托尔斯, List, Big.
        auto& f = tree.stateFields();
        f.bind("Gold", gold);
        f.bind("Rate", rate);
        // The getter hands out a copy and the setter takes a whole object. "set Hero.Lv 5"
        // therefore has to arrive as the complete hero with Lv changed; a bare 5 would be refused.
        f.add(
            "Hero", [this] { return hero; }, objectSetter(hero));
        // The dotted name could also be read as a member 托尔斯 of Hero, which the hero object does
        // not have. The tests use it to see that the longest registered name is tried before a
        // shorter one.
        f.add(
            "Hero.托尔斯", [this] { return thor; }, objectSetter(thor));
        f.add(
            "List", [this] { return list; },
            [this](const Json& j) {
                // Returning false refuses the value before anything is assigned, so the old list
                // stays.
                if (!j.is_array()) return false;
                list = j;
                return true;
            });
        f.bind("Big", big);

        tree.changeSceneNow("测试场景");
        // Empties just the printed text. The scene event itself still counts, which is why a
        // script can begin with "expect-event scene 测试场景" and find it.
        out.str("");  // the scene's entry was printed; each test reads what its script adds
    }

    // The closure keeps a reference to target, so target has to live as long as the field. A value
    // that is not an object returns false with target untouched; the driver then ends the script
    // with status 2.
    std::function<bool(const Json&)> objectSetter(Json& target) {
        return [&target](const Json& j) {
            if (!j.is_object()) return false;
            target = j;
            return true;
        };
    }

    // Builds the scene on each entry. Several names repeat on purpose, within one kind and across
    // kinds, because most path rules show only when a name has more than one owner.
    std::unique_ptr<Node> build() {
        // Made without a name: the tree gives the scene root the name it is registered under, so
        // paths read root/测试场景.
        auto scene = std::make_unique<Node>();
        auto* panel = scene->make<Panel>("面板");
        panel->make<Button>("确定", "确定")->pressed.connect([this] {
            // Counts and reports, so the same button serves the tests of presses and those of
            // events.
            ++okPresses;
            tree.report("toast", "按了 确定");
        });
        // Hidden and disabled buttons are still found by path. Pressing them is a refusal with
        // status 0, unlike a path that leads nowhere, which is a script error.
        auto* hidden = panel->make<Button>("隐藏");
        hidden->visible = false;
        hidden->pressed.connect([this] { ++hiddenPresses; });
        auto* disabled = panel->make<Button>("禁用", "禁用");
        disabled->disabled = true;
        disabled->pressed.connect([this] { ++disabledPresses; });

        // The button inside keeps its own visible flag; only the parent is hidden. A check of the
        // control's own flag alone would let the press through.
        auto* hiddenLayer = scene->make<Node>("隐藏层");
        hiddenLayer->visible = false;
        hiddenLayer->make<Button>("内部")->pressed.connect([this] { ++innerPresses; });

        // Two labels of one name under different parents: 名字 alone is ambiguous, 左/名字 and 右/名字 are
        // not.
        scene->make<Node>("左")->make<Label>("名字", "左边");
        scene->make<Node>("右")->make<Label>("名字", "右边");
        scene->make<Label>("确定", "标题");  // shares its name with the button, not its kind

        auto* menu = scene->make<MenuButton>("菜单", "选择");
        // Three entries, so select takes 0 to 2 and must refuse 3 and -1.
        for (const char* item : {"甲", "乙", "丙"}) menu->addItem(item);
        menu->itemPicked.connect([this](int i) { picks.push_back(i); });
        entry = scene->make<TextEntry>("输入框");
        entry->textChanged.connect([this](const std::string& t) { typed.push_back(t); });
        auto* slider = scene->make<Slider>("滑块");
        slider->valueChanged.connect([this](double v) { values.push_back(v); });
        probe = scene->make<Probe>("拖动", Vec2{50, 50});
        // At (100, 200) with a size of 50 by 50 its centre is (125, 225), where the drag begins.
        probe->position = {100, 200};

        // One shot and running from the start: 0.5 s at 60 frames a second is 30 frames. Frames
        // are counted from 0, so its toast comes at @29.
        auto* timer = scene->make<Timer>("计时", 0.5, true, true);
        timer->timeout.connect([this] { tree.report("toast", "时间到"); });
        // An event with an empty text, which prints as its kind alone, with no blank after it.
        scene->make<Button>("空")->pressed.connect([this] { tree.report("ping", ""); });
        // Quits between frames, from inside the press; the timer below quits in the middle of a
        // frame. The driver has to end the script in both cases.
        scene->make<Button>("退出")->pressed.connect([this] { tree.quit(); });
        auto* quitTimer = scene->make<Timer>("退出计时", 0.1, true);  // quits inside a frame
        quitTimer->timeout.connect([this] { tree.quit(); });
        scene->make<Button>("稍后退出")->pressed.connect([quitTimer] { quitTimer->start(); });
        // Queues the panel instead of freeing it at once, so the controls inside can still be
        // reached until a frame has ended.
        scene->make<Button>("关闭面板")->pressed.connect([panel] { panel->queueFree(); });

        // Panels of one name side by side, as two opened welfare panels are; the menu's button
        // of that name and a panel without the control are counted out by the paths below.
        auto* welfare = scene->make<Node>("福利层");
        welfare->make<Node>("菜单面板")->make<Button>("福利", "福利");
        // Three different texts, so the printed one tells which panel a path reached.
        const char* counters[] = {"甲", "丙", "乙"};
        for (int k = 0; k < 3; ++k) {
            auto* p = welfare->make<Panel>("福利");
            // The middle panel gets no 领取. Of the panels 0, 1 and 2 only 0 and 2 can match 福利/领取,
            // so the pick #1 there means panel 2, and claims receives 2.
            if (k != 1) p->make<Button>("领取")->pressed.connect([this, k] { claims.push_back(k); });
            p->make<Label>("次数", counters[k]);
        }
        // Two parents of one name, the first with two labels 项 and the second with one. Some
        // labels need a pick at the parent, some at the label and some at both: 一 is 行#0/项#0, 二 is
        // 行#0/项#1, 三 is 行#1/项.
        auto* rows = scene->make<Node>("列表");
        auto* first = rows->make<Node>("行");
        first->make<Label>("项", "一");
        first->make<Label>("项", "二");
        rows->make<Node>("行")->make<Label>("项", "三");
        scene->make<Label>("关卡#2", "字面");  // a name that holds '#' itself

        auto* scroll = scene->make<ScrollArea>("滚动", Vec2{100, 100});
        scroll->position = {600, 1200};  // its lower part is off the canvas
        // The button starts at (610.5, 1250). The scroll area ends at x 700 and the canvas at y
        // 1280, so of its 200 by 100 only 89.5 by 30 can be touched.
        scroll->make<Button>("里", "里")->setRect({10.5f, 50, 200, 100});

        auto* enemy = scene->make<Node>("敌人");
        // Bound to the node and not to the tree's state, so these are read with props and do not
        // appear in dump.
        enemy->fields().bind("Hp", enemyHp);
        enemy->fields().bind("AnimatedState", enemyState);
        return scene;
    }

    // Can be called more than once on a Stage. Line numbers begin again at 1 each time, while the
    // tree keeps its state and both streams keep growing until a test empties them.
    int run(const std::string& script) {
        std::istringstream in(script);
        return driver.run(in);
    }
};

// --- Exit status and script errors ---

TEST(DriverScript, CleanScriptsExitZeroAfterTheirFrames) {
    // A new Stage has played no frame, so the tree's count is what the script alone ran.
    struct Case {
        std::string script;
        uint64_t frames;
    };
    // Seconds become whole frames, rounded to the nearest at 60 a second: 0.5 gives 30, while
    // 0.008 is 0.48 of a frame and gives none.
    const std::vector<Case> cases = {
        {"frames 1", 1},
        {"frames 0", 0},
        {"frames 3   ", 3},  // trailing blanks after the last argument
        {"seconds 0.5", 30},
        {"seconds 0.01", 1},  // 0.6 frames rounds up
        {"seconds 0.008", 0},
        {"# a comment\n\n   \nframes 2\n# frames 100", 2},
        {"\xEF\xBB\xBF"
         "frames 1\r\nexpect-text 左/名字 左边\r\n\r\n",
         1},  // an editor's BOM and CRLF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Stage s;
        EXPECT_EQ(s.run(c.script), 0);
        EXPECT_EQ(s.err.str(), "");
        EXPECT_EQ(s.tree.frameCount(), c.frames);
    }
}

TEST(DriverScript, ScriptErrorsExitTwoNamingTheLine) {
    struct Case {
        std::string script;
        int line;
        std::string message;  // what follows "error: line N: "
    };
    // The brackets are balanced, so the text is well-formed JSON and can be refused for its depth
    // alone, not as bad syntax.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    // The blank cases show that one blank separates arguments: a leading blank gives an empty
    // command name, and two blanks give an empty extra argument, hence the usage message. Number
    // cases separate what is no number (x, nan, inf) from a number too large or too small for the
    // command (1e999, -1).
    const std::vector<Case> cases = {
        {"bogus", 1, "unknown command \"bogus\""},
        {"# note\n\nframes 1\nfrm 2", 4, "unknown command \"frm\""},
        {" frames 1", 1, "unknown command \"\""},
        {"\xFF\xFE 1", 1, "unknown command"},
        {"frames", 1, "usage: frames N"},
        {"frames 1 2", 1, "usage: frames N"},
        {"frames  1", 1, "usage: frames N"},
        {"frames x", 1, "N must be a whole number, not \"x\""},
        {"frames 1.5", 1, "N must be a whole number"},
        {"frames -1", 1, "N out of range"},
        {"frames 99999999999999999999999", 1, "N out of range"},
        {"seconds nan", 1, "S must be a number"},
        {"seconds inf", 1, "S must be a number"},
        {"seconds 1e999", 1, "S out of range"},
        {"seconds -0.5", 1, "S out of range"},
        {"quit now", 1, "usage: quit"},
        {"press 没有", 1, "no pressable control at 没有"},
        {"press 名字", 1,
         "no pressable control at 名字; there is root/测试场景/左/名字 (Label), root/测试场景/右/名字 (Label)"},
        {"press a//b", 1, "bad path \"a//b\""},
        {"press /面板", 1, "bad path"},
        {"select 菜单 3", 1, "menu button 菜单 has no entry 3 (it has 3)"},
        {"select 菜单 -1", 1, "has no entry -1"},
        {"select 确定 0", 1, "no menu button at 确定"},
        {"value 滑块 abc", 1, "NUMBER must be a number"},
        {"value 滑块 nan", 1, "NUMBER must be a number"},
        {"value 输入框 3", 1, "no slider or spin box at 输入框"},
        {"type", 1, "usage: type PATH TEXT"},
        {"drag 拖动 1", 1, "usage: drag PATH DX DY"},
        {"drag 拖动 1e9 0", 1, "drag out of range"},
        {"clock 5", 1, "usage: clock +S or clock =T"},
        {"clock +", 1, "usage: clock +S or clock =T"},
        {"clock +x", 1, "S must be a number"},
        {"clock =1e300", 1, "clock out of range"},
        {"set Gold {", 1, "bad JSON: {"},
        {"set Gold", 1, "missing JSON"},
        {"set Gold 1.5", 1, "bad value for Gold"},
        {"set Nope 1", 1, "no field Nope"},
        {"set Hero.Missing 1", 1, "no field Hero.Missing"},
        {"set List.9 1", 1, "no field List.9"},
        {"set Gold " + deep, 1, "JSON nested deeper than"},
        {"dump Gold.x", 1, "no field Gold.x"},
        {"dump Gold Rate", 1, "usage: dump [FIELD]"},
        {"expect Nope 1", 1, "no field Nope"},
        {"expect Gold", 1, "missing JSON"},
        {"expect Gold NaN", 1, "bad JSON"},
        {"expect-event", 1, "usage: expect-event KIND TEXT"},
        {"expect-text 字 x", 1, "no node with text at 字"},  // a suffix of a name is not a name
        {"expect-text 测试场景/名字 x", 1, "no node with text at 测试场景/名字"},
        {"text 名字", 1,
         "more than one node with text at 名字: 名字#0 (at root/测试场景/左/名字), 名字#1 (at root/测试场景/右/名字)"},
        {"type 输入框 \xFF", 1, "TEXT is not valid UTF-8"},
        {"type 输入框 a\xE5\xAD", 1, "TEXT is not valid UTF-8"},     // cut inside a character
        {"type 输入框 \xC0\x80", 1, "TEXT is not valid UTF-8"},      // overlong
        {"type 输入框 \xED\xA0\x80", 1, "TEXT is not valid UTF-8"},  // a surrogate
        {"props 面板", 1, "no node with fields at 面板"},
        {"tree 没有", 1, "no node at 没有"},
        {"shot", 1, "usage: shot FILE"},
        {"shot a.png", 1, "shot is not available here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Stage s;
        EXPECT_EQ(s.run(c.script), 2);
        std::string prefix = "error: line " + std::to_string(c.line) + ": ";
        const std::string err = s.err.str();
        // Searching backwards from position 0 can only match at the very start, so this tests that
        // the text begins with the prefix.
        EXPECT_EQ(err.rfind(prefix, 0), 0u) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // One newline means one message: nothing may follow the error, not even a second complaint
        // about the same line.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST(DriverScript, ScriptErrorStopsAtItsLine) {
    Stage s;
    EXPECT_EQ(s.run("frames 2\nexpect Gold 0\nbogus\nframes 5"), 2);
    EXPECT_EQ(s.tree.frameCount(), 2u);
    EXPECT_EQ(s.err.str(),
              "expect failed: line 2: Gold is 10, expected 0\n"
              "error: line 3: unknown command \"bogus\"\n");
}

// Whatever a line holds, the run ends with a status and, on a script error, a message: never a
// crash or an exception out of run().
TEST(DriverScript, AnyLineGetsAClearOutcome) {
    // The built-in commands and one, login, that no one has added in this test, so it must come
    // out as unknown.
    const std::vector<std::string> words = {
        "frames", "seconds",     "press",        "select",          "type", "value", "drag",
        "clock",  "set",         "dump",         "props",           "tree", "text",  "shot",
        "expect", "expect-text", "expect-event", "expect-no-event", "quit", "login"};
    // Arguments that are valid for some commands and nonsense for others: numbers at the edges,
    // bytes that are not UTF-8, broken paths and JSON, and real names from the Stage. Twenty
    // commands with every pair of the 22 pieces make 9680 lines.
    const std::vector<std::string> pieces = {
        "",        "x",    "-1", "0",   "1.5",     "nan",    "1e999", "+",    "=1",   "\xFF\xFE", "名字",
        "左/名字", "a//b", "{",  "[1,", "Hero.Lv", "List.0", "菜单",  "滑块", "拖动", "输入框",   "Gold"};
    for (const auto& w : words)
        for (const auto& a : pieces)
            for (const auto& b : pieces) {
                // An empty piece leaves doubled or trailing blanks, so those forms are covered for
                // each command too.
                std::string line = w + " " + a + " " + b;
                Stage s;
                // Not a status the driver may return, so it cannot pass for a result.
                int status = -1;
                ASSERT_NO_THROW(status = s.run(line)) << line;
                ASSERT_TRUE(status == 0 || status == 1 || status == 2) << line;
                if (status == 2) {
                    ASSERT_EQ(s.err.str().rfind("error: line 1: ", 0), 0u) << line;
                }
            }
}

// --- Paths ---

TEST(DriverScript, PathsMatchNameByNameAndByKind) {
    struct Case {
        std::string script, out;
    };
    // A path may start at any depth, but its names must follow each other without a gap: 测试场景/右/名字
    // matches, while 测试场景/名字 is refused in the error table because 左 or 右 lies between.
    const std::vector<Case> cases = {
        {"text 左/名字", "左边\n"},
        {"text 测试场景/右/名字", "右边\n"},
        {"text root/测试场景/左/名字", "左边\n"},
        {"text 面板/确定", "确定\n"},  // the label named 确定 is not under 面板
        {"text 提示内容", "常驻\n"},   // autoloads and overlay layers are searched too
        {"tree 左", "左 Node visible\n  名字 Label visible [0,0,0,0] \"左边\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Stage s;
        EXPECT_EQ(s.run(c.script), 0) << s.err.str();
        EXPECT_EQ(s.out.str(), c.out);
    }

    // A button and a label of one name do not clash for press.
    Stage s;
    // The label 确定 cannot be pressed, so the bare name leaves one candidate and needs no parent or
    // pick.
    EXPECT_EQ(s.run("press 确定"), 0) << s.err.str();
    EXPECT_EQ(s.okPresses, 1);
}

// "NAME#N": the N-th, in tree order, of the nodes at that place that lead to a match of the whole
// path and of the command's kind.
TEST(DriverScript, PicksChooseAmongNodesOfOneName) {
    struct Case {
        std::string script;
        std::string out;               // printed, when the script runs clean
        // Holds the k from build(), not the pick. The default lets cases that only print leave it
        // out.
        std::vector<int> claims = {};  // the 福利 panels whose 领取 was pressed
    };
    // A pick is counted among the nodes that complete the path, so the same panel can have
    // different numbers: panel 2 is 福利#1 before 领取 but 福利#2 before 次数. In 关卡#2#0 only the last
    // part is a pick; the name is 关卡#2.
    const std::vector<Case> cases = {
        // The menu's 福利 button and the 福利 panel without a 领取 do not count.
        {"press 福利#0/领取\npress 福利#1/领取\npress 福利#1/领取", "", {0, 2, 2}},
        {"press 领取#1", "", {2}},
        {"press 福利层/福利#1/领取#0", "", {2}},
        {"text 福利#1/次数", "丙\n"},  // all three panels have a 次数
        {"text 福利#2/次数\ntext 福利#0/次数", "乙\n甲\n"},
        {"text 行#0/项#1\ntext 行#1/项\ntext 行#1/项#0", "二\n三\n三\n"},
        {"text 行/项#2", "三\n"},       // a pick at the end counts every match
        {"text 提示内容#0", "常驻\n"},  // a pick of the only match
        {"text 关卡#2", "字面\n"},      // a node's own name wins over a pick
        {"text 关卡#2#0", "字面\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Stage s;
        EXPECT_EQ(s.run(c.script), 0) << s.err.str();
        EXPECT_EQ(s.out.str(), c.out);
        EXPECT_EQ(s.claims, c.claims);
    }

    struct Error {
        std::string script, message;
    };
    // Both buttons have the same plain path because their panels share a name, so only the picked
    // form in front of it tells them apart.
    const std::string at1 = " (at root/测试场景/福利层/福利/领取)";
    // A pick past the last match is an error that lists the forms that do exist, and a number too
    // long for any integer type must end the same way, not wrap round to a valid pick.
    const std::vector<Error> errors = {
        {"press 福利/领取", "more than one pressable control at 福利/领取: 福利#0/领取" + at1 + ", 福利#1/领取" + at1},
        {"press 领取", "more than one pressable control at 领取: 领取#0" + at1 + ", 领取#1" + at1},
        {"text 行/项",
         "more than one node with text at 行/项: 行#0/项#0 (at root/测试场景/列表/行/项), 行#0/项#1 (at "
         "root/测试场景/列表/行/项), 行#1/项 (at root/测试场景/列表/行/项)"},
        // Still more than one after the picks: the forms keep the picks that were given.
        {"text 行#0/项", "more than one node with text at 行#0/项: 行#0/项#0 (at root/测试场景/列表/行/项), 行#0/项#1"},
        {"press 福利#2/领取",
         "no pressable control at 福利#2/领取; there are 福利#0/领取" + at1 + ", 福利#1/领取" + at1},
        {"text 行#1/项#1", "no node with text at 行#1/项#1; there are 行#0/项#0"},
        {"press 确定#1", "no pressable control at 确定#1; there is 确定 (at root/测试场景/面板/确定)"},
        {"press 确定#99999999999999999999999", "no pressable control at 确定#99999999999999999999999; there is 确定"},
        {"press 确定#x", "no pressable control at 确定#x"},  // no digits: a name
        {"press 确定#-1", "no pressable control at 确定#-1"},
        {"press #1", "no pressable control at #1"},
        {"text 关卡#3", "no node with text at 关卡#3"},
    };
    for (const auto& e : errors) {
        SCOPED_TRACE(e.script);
        Stage s;
        EXPECT_EQ(s.run(e.script), 2);
        // Compares only the beginning, so a case may stop before the end of a long list of
        // candidates.
        EXPECT_EQ(s.err.str().rfind("error: line 1: " + e.message, 0), 0u) << s.err.str();
        // An ambiguous or unmatched press must reach no button at all, not the first candidate.
        EXPECT_TRUE(s.claims.empty());
    }
}

// Every candidate that a "more than one" error names can be copied into the script and names
// exactly that node.
TEST(DriverScript, CandidatesOfAnAmbiguousPathCanBeCopied) {
    struct Case {
        std::string command, path;
    };
    const std::vector<Case> cases = {{"press", "领取"}, {"press", "福利/领取"}, {"text", "行/项"},
                                     {"text", "项"},    {"text", "次数"},       {"text", "福利/次数"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + " " + c.path);
        Stage s;
        ASSERT_EQ(s.run(c.command + " " + c.path), 2);
        std::string listed = s.err.str();
        listed = listed.substr(listed.find(": ", listed.find(" at ")) + 2);
        std::vector<std::string> forms;
        // Each entry reads "FORM (at PATH)" and entries are joined by ", ". The form ends at " (at
        // ", and the next one starts after the following comma. The last entry has no comma, which
        // moves start to the end and stops the loop.
        for (size_t start = 0; start < listed.size();) {
            size_t end = listed.find(" (at ", start);
            ASSERT_NE(end, std::string::npos) << listed;
            forms.push_back(listed.substr(start, end - start));
            start = listed.find(", ", end);
            start = start == std::string::npos ? listed.size() : start + 2;
        }
        ASSERT_GE(forms.size(), 2u);
        std::set<std::string> seen;
        for (const auto& form : forms) {
            // A new Stage for each form, so claims holds at most the press of this one.
            Stage t;
            ASSERT_EQ(t.run(c.command + " " + form), 0) << form << ": " << t.err.str();
            // A key for the node that was reached: text prints its label, and press prints nothing
            // but leaves the panel's number. 福利#1/领取 gives "2"; a text form gives its label and
            // -1.
            seen.insert(t.out.str() + std::to_string(t.claims.empty() ? -1 : t.claims.front()));
        }
        // A set drops duplicates, so two forms that reached the same node would make it smaller
        // than the list.
        EXPECT_EQ(seen.size(), forms.size()) << "each form names a node of its own";
    }
}

TEST(DriverScript, NodesQueuedForRemovalCountUntilTheFrameEnds) {
    Stage s;
    EXPECT_EQ(s.run("press 关闭面板\npress 确定\nframes 1\npress 确定"), 2);
    EXPECT_EQ(s.okPresses, 1);
    EXPECT_EQ(s.err.str(), "error: line 4: no pressable control at 确定; there is root/测试场景/确定 (Label)\n");
}

// --- Input ---

TEST(DriverScript, InputOnHiddenOrDisabledControlsIsRefused) {
    struct Case {
        std::string line, path;
        // Left empty where build() already hides or disables the control. It must be tested before
        // the call, because calling an empty std::function throws.
        std::function<void(Stage&)> setup;
    };
    const std::vector<Case> cases = {
        {"press 隐藏", "隐藏", {}},
        {"press 禁用", "禁用", {}},
        {"press 内部", "内部", {}},  // hidden through its parent
        {"type 输入框 abc", "输入框", [](Stage& s) { s.entry->disabled = true; }},
        {"type 输入框 abc", "输入框", [](Stage& s) { s.entry->visible = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Stage s;
        if (c.setup) c.setup(s);
        // A refusal is something the game may do, not a mistake in the script: the status stays 0
        // and the output says which path was refused and at which frame.
        EXPECT_EQ(s.run(c.line), 0) << s.err.str();
        EXPECT_EQ(s.out.str(), "@0 refused " + c.path + "\n");
        EXPECT_EQ(s.hiddenPresses + s.disabledPresses + s.innerPresses, 0);
        EXPECT_TRUE(s.typed.empty());
        EXPECT_EQ(s.entry->text, "");
    }
}

TEST(DriverScript, ControlsTakeInputAsAPlayerWould) {
    Stage s;
    // The text for type keeps its two inner blanks and the one at the end, so it cannot be split
    // into arguments like the other lines.
    EXPECT_EQ(s.run("select 菜单 1\n"
                    "type 输入框 a  b \n"
                    "value 滑块 42.4\n"
                    "drag 拖动 10 -20\n"
                    "clock +60"),
              0)
        << s.err.str();
    EXPECT_EQ(s.picks, std::vector<int>{1});
    EXPECT_EQ(s.typed, std::vector<std::string>{"a  b "});  // the rest of the line, verbatim
    EXPECT_EQ(s.values, std::vector<double>{42});           // the slider keeps to its step
    EXPECT_EQ(s.tree.clock().unixTime(), 1060);
    EXPECT_EQ(s.tree.frameCount(), 0u);  // input takes no frames

    // Down at the centre, ten even steps, up where the last step ended.
    const auto& seen = s.probe->seen;
    // One Down, ten Moves and one Up. Ten steps of (1, -2) from (125, 225) end at (135, 205),
    // where the Up must come.
    ASSERT_EQ(seen.size(), 12u);
    EXPECT_EQ(seen.front().kind, PointerEvent::Kind::Down);
    EXPECT_EQ(seen.front().pos, (Vec2{125, 225}));
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(seen[i].kind, PointerEvent::Kind::Move);
        // Compared with a small tolerance, since the steps between the two ends are computed in
        // floats.
        EXPECT_FLOAT_EQ(seen[i].pos.x, 125 + i);
        EXPECT_FLOAT_EQ(seen[i].pos.y, 225 - 2 * i);
    }
    EXPECT_EQ(seen.back().kind, PointerEvent::Kind::Up);
    EXPECT_EQ(seen.back().pos, (Vec2{135, 205}));

    // An absolute time replaces the 1060 from before instead of adding to it, and an empty text
    // replaces what was typed earlier, so type overwrites and does not append.
    EXPECT_EQ(s.run("clock =5000\ntype 输入框 "), 0) << s.err.str();
    EXPECT_EQ(s.tree.clock().unixTime(), 5000);
    EXPECT_EQ(s.entry->text, "");
}

// What typing would leave: no control characters, no more characters than the entry takes.
TEST(DriverScript, TypeKeepsToTheEntrysLimits) {
    struct Case {
        std::string text;
        size_t maxLength;
        std::string typed;
    };
    // Each 字 takes three bytes in UTF-8, so this is 192 bytes. A limit counted in bytes would cut
    // it after 21 characters.
    std::string chars64;
    for (int i = 0; i < 64; ++i) chars64 += "字";
    // Control characters go before the length is counted: two of them and 64 y must leave all 64
    // y, where counting first would leave 62. Some literals are split because a hex escape takes
    // every hex digit that follows, so "\x01c" would be one character.
    const std::vector<Case> cases = {
        {"兑换码 🎁 礼包", 64, "兑换码 🎁 礼包"},
        {"a\tb\x01"
         "c\x7f d\x1b",
         64, "abc d"},
        {"a\xC2\x85"
         "b\xC2\x9F"
         "c\xC2\xA0",
         64, "abc\xC2\xA0"},  // C1 controls go, a no-break space stays
        {std::string(70, 'x'), 64, std::string(64, 'x')},
        {chars64 + "多余", 64, chars64},  // characters, not bytes
        {"\x01\x02" + std::string(64, 'y') + "z", 64, std::string(64, 'y')},
        {"abcdef", 5, "abcde"},  // the entry's own limit
        {"\t\x01", 64, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Stage s;
        s.entry->maxLength = c.maxLength;
        EXPECT_EQ(s.run("type 输入框 " + c.text), 0) << s.err.str();
        EXPECT_EQ(s.entry->text, c.typed);
        // Holds also for the last case, where an entry that was empty stays empty and still
        // reports one change.
        EXPECT_EQ(s.typed, std::vector<std::string>{c.typed});  // one change event with what was kept
    }
}

TEST(DriverScript, AddedCommandsAndShots) {
    Stage s;
    std::vector<std::vector<std::string>> calls;
    // A handler gets the arguments without the command's name. It returns nothing on success; a
    // returned text becomes the error message of that line and ends the script with status 2.
    s.driver.addCommand("login", [&](const std::vector<std::string>& args) -> std::optional<std::string> {
        calls.push_back(args);
        if (args.size() != 1) return "usage: login CODE";
        return std::nullopt;
    });
    // Takes the name of a built-in command, which must win. If this handler ran, its "no" would
    // turn the frames line below into an error.
    s.driver.addCommand("frames", [](const std::vector<std::string>&) { return std::optional<std::string>("no"); });
    std::vector<std::string> files;
    // Fills error on success too, to show that the driver goes by the returned value and uses the
    // text only after false. The file name is the rest of the line, so it may hold a blank.
    s.driver.shot = [&](const std::string& file, std::string& error) {
        files.push_back(file);
        error = "disk full";
        return file != "full.png";
    };

    EXPECT_EQ(s.run("login 200\nframes 1\nshot 图 1.png"), 0) << s.err.str();
    EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{{"200"}}));
    EXPECT_EQ(s.tree.frameCount(), 1u);  // the built-in still runs
    EXPECT_EQ(files, std::vector<std::string>{"图 1.png"});

    EXPECT_EQ(s.run("login"), 2);
    EXPECT_EQ(s.err.str(), "error: line 1: usage: login CODE\n");
    // The stream still holds the previous message, and the next comparison is exact.
    s.err.str("");
    EXPECT_EQ(s.run("shot full.png"), 2);
    EXPECT_EQ(s.err.str(), "error: line 1: shot full.png: disk full\n");
}

// --- Quitting ---

TEST(DriverScript, QuitEndsTheScriptAfterOneFrame) {
    struct Case {
        std::string script;
        int status;
        std::string out;
        uint64_t frames;
    };
    // A quit between frames gets one more frame, so two frames and then 退出 make 3. The delayed
    // quit needs no extra one: 0.1 s is 6 frames, and it comes inside the sixth, printed as @5.
    // Later lines are not read as commands, so bogus is no error, and a check that failed before
    // the quit keeps the status at 1.
    const std::vector<Case> cases = {
        {"quit\nbogus", 0, "@0 quit\n", 1},
        {"frames 2\npress 退出\nframes 10\nbogus", 0, "@2 quit\n", 3},
        {"press 稍后退出\nframes 100\nbogus", 0, "@5 quit\n", 6},  // the rest of the frames are not run
        {"expect Gold 1\nquit\nexpect Gold 2", 1, "@0 quit\n", 1},
        {"退\nframes 5", 0, "@0 quit\n", 1},  // a quit from an added command
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Stage s;
        s.driver.addCommand("退", [&s](const std::vector<std::string>&) {
            s.tree.quit();
            return std::optional<std::string>();
        });
        EXPECT_EQ(s.run(c.script), c.status) << s.err.str();
        EXPECT_EQ(s.out.str(), c.out);
        EXPECT_TRUE(s.tree.quitRequested());
        EXPECT_EQ(s.tree.frameCount(), c.frames);
        // A failed check also writes here, so the stream need not be empty; it just must not name
        // a script error.
        EXPECT_EQ(s.err.str().find("error"), std::string::npos);
    }
}

// --- State fields ---

TEST(DriverScript, ExpectFailuresNameWhatWasFoundAndTheRunGoesOn) {
    // List.9 is a failed check because the field List exists and merely has no such entry. A name
    // that belongs to no field, as in the error table, ends the script instead. All three failures
    // are reported and the frames after them still run.
    Stage s;
    EXPECT_EQ(s.run("expect Gold 11\n"
                    "expect-text 左/名字 右边\n"
                    "expect List.9 1\n"
                    "frames 3\n"
                    "expect Gold 10"),
              1);
    EXPECT_EQ(s.tree.frameCount(), 3u);
    EXPECT_EQ(s.err.str(),
              "expect failed: line 1: Gold is 10, expected 11\n"
              "expect failed: line 2: 左/名字 shows \"左边\", expected \"右边\"\n"
              "expect failed: line 3: List.9 is absent, expected 1\n");
}

TEST(DriverScript, ExpectComparesByValue) {
    struct Case {
        std::string line;
        bool holds;
    };
    // Numbers compare by value, so the integer 10 equals 10.0, but a string never equals a number.
    // Objects and arrays must match whole: a part of the keys or a shorter list fails.
    const std::vector<Case> cases = {
        {"expect Gold 10", true},
        {"expect Gold 10.0", true},
        {"expect Rate 2", true},
        {"expect Gold \"10\"", false},
        {"expect Gold -10", false},
        {"expect Hero {\"名字\":\"阿狸\", \"Hp\":2.5, \"Lv\":1}", true},  // any key order
        {"expect Hero {\"Lv\":1,\"Hp\":2.5}", false},
        {"expect Hero.Lv 1.0", true},
        {"expect Hero.托尔斯.Lv 3", true},  // the longest registered name wins
        {"expect Hero.托尔斯 {\"Lv\":3.0}", true},
        {"expect List [1, 2, \"三\"]", true},
        {"expect List [1,2]", false},
        {"expect List.2 \"三\"", true},
        {"expect Big 100000000000000000000", true},
        {"expect Big 1e20", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Stage s;
        // A comparison that does not hold must be status 1 and not 2, so a line refused as a
        // script error cannot pass for an unequal value.
        EXPECT_EQ(s.run(c.line), c.holds ? 0 : 1) << s.err.str();
    }
}

TEST(DriverScript, SetWritesExactlyTheNamedField) {
    struct Case {
        std::string line, dump;
    };
    // Each case dumps the whole state, so a write that touched any other field would show. Setting
    // Hero.托尔斯.Lv leaves Hero as it was, without a new member, and Rate keeps its point when given
    // a bare 3.
    const std::vector<Case> cases = {
        {"set Gold 12",
         R"({"Gold":12,"Rate":2.0,"Hero":{"Lv":1,"Hp":2.5,"名字":"阿狸"},"Hero.托尔斯":{"Lv":3},"List":[1,2.0,"三"],"Big":1.0e+20})"},
        {"set Hero.Lv 5",
         R"({"Gold":10,"Rate":2.0,"Hero":{"Lv":5,"Hp":2.5,"名字":"阿狸"},"Hero.托尔斯":{"Lv":3},"List":[1,2.0,"三"],"Big":1.0e+20})"},
        {"set Hero.托尔斯.Lv 4",
         R"({"Gold":10,"Rate":2.0,"Hero":{"Lv":1,"Hp":2.5,"名字":"阿狸"},"Hero.托尔斯":{"Lv":4},"List":[1,2.0,"三"],"Big":1.0e+20})"},
        {"set List.1 {\"a\": [true, null]}",
         R"({"Gold":10,"Rate":2.0,"Hero":{"Lv":1,"Hp":2.5,"名字":"阿狸"},"Hero.托尔斯":{"Lv":3},"List":[1,{"a":[true,null]},"三"],"Big":1.0e+20})"},
        {"set Rate 3",
         R"({"Gold":10,"Rate":3.0,"Hero":{"Lv":1,"Hp":2.5,"名字":"阿狸"},"Hero.托尔斯":{"Lv":3},"List":[1,2.0,"三"],"Big":1.0e+20})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Stage s;
        EXPECT_EQ(s.run(c.line + "\ndump"), 0) << s.err.str();
        EXPECT_EQ(s.out.str(), c.dump + "\n");
    }

    // A value the field refuses leaves it as it was.
    Stage s;
    EXPECT_EQ(s.run("set Hero.Lv 5\nset Hero 7"), 2);
    EXPECT_EQ(s.hero["Lv"], 5);
}

TEST(DriverScript, DumpAndPropsPrintOneLineOfJson) {
    struct Case {
        std::string line, out;
    };
    // A real keeps its point even when it is whole, so 2.0 and 10 show which field is an integer.
    // The fields of a node come out in the order they were bound.
    const std::vector<Case> cases = {
        {"dump Rate", "2.0\n"},
        {"dump Big", "1.0e+20\n"},
        {"dump Gold", "10\n"},
        {"dump Hero.名字", "\"阿狸\"\n"},
        {"dump List", "[1,2.0,\"三\"]\n"},
        {"props 敌人", "{\"Hp\":30,\"AnimatedState\":\"idle\"}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Stage s;
        EXPECT_EQ(s.run(c.line), 0) << s.err.str();
        EXPECT_EQ(s.out.str(), c.out);
    }
}

TEST(DriverScript, TreePrintsOneNodeALine) {
    struct Case {
        std::string script, out;
    };
    // A line holds the name, the kind, the flags, then the touch rectangle and the quoted text.
    // Hidden nodes end after the flags, and each level is indented by two blanks from the node
    // that was asked for.
    const std::vector<Case> cases = {
        {"tree 面板\ntree 隐藏层",
         "面板 Panel visible [0,0,0,0]\n"
         "  确定 Button pressable visible [0,0,160,64] \"确定\"\n"
         "  隐藏 Button pressable hidden\n"
         "  禁用 Button pressable visible disabled [0,0,160,64] \"禁用\"\n"
         "隐藏层 Node hidden\n"
         "  内部 Button pressable hidden\n"},
        // Controls that take no presses; an entry shows its (empty) text.
        {"tree 滑块\ntree 输入框\ntree 菜单",
         "滑块 Slider visible [0,0,300,40]\n"
         "输入框 TextEntry visible [0,0,400,60] \"\"\n"
         "菜单 MenuButton pressable visible [0,0,160,64] \"选择\"\n"},
        // The touch rectangle is what the canvas and the clipping scroll area leave of the control,
        // also when the listing starts below the scroll area.
        {"tree 滚动",
         "滚动 ScrollArea visible [600,1200,100,80]\n"
         "  里 Button pressable visible [610.5,1250,89.5,30] \"里\"\n"},
        {"tree 里", "里 Button pressable visible [610.5,1250,89.5,30] \"里\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Stage s;
        EXPECT_EQ(s.run(c.script), 0) << s.err.str();
        EXPECT_EQ(s.out.str(), c.out);
    }

    // A control moved out of the canvas has nothing left to touch.
    Stage moved;
    // Of its 50 by 50, the right edge at x 720 leaves 20, and lying wholly above the top leaves no
    // height. The kind reads Control although the node is a Probe, a class made for this test.
    moved.probe->position = {700, -100};
    EXPECT_EQ(moved.run("tree 拖动"), 0);
    EXPECT_EQ(moved.out.str(), "拖动 Control visible [700,0,20,0]\n");

    // The whole tree starts at the root, autoloads before the scene.
    Stage whole;
    // Only the beginning is compared, so controls can be added to the scene without changing this
    // text.
    EXPECT_EQ(whole.run("tree"), 0);
    EXPECT_EQ(whole.out.str().rfind("root Node visible\n  提示层 OverlayLayer visible\n"
                                    "    提示内容 Label visible [0,0,0,0] \"常驻\"\n"
                                    "  测试场景 Node visible\n",
                                    0),
              0u)
        << whole.out.str();
}

// --- Events ---

TEST(DriverScript, EventsArePrintedAndExpectedFromACursor) {
    Stage s;
    EXPECT_EQ(s.run("expect-event scene 测试场景\n"   // 1: reported before the script began
                    "expect-event scene 测试场景\n"   // 2: that one is used up
                    "frames 30\n"                     // 3: the timer reports in the 30th frame
                    "expect-no-event toast 时间到\n"  // 4
                    "press 确定\n"                    // 5
                    "expect-event toast 时间到\n"     // 6: moves the cursor past that event only,
                    "expect-event toast 按了 确定\n"  // 7: so a later toast of the same frame still counts
                    "press 确定\n"                    // 8
                    "expect-event toast 按了 确定\n"  // 9: the text holds a space
                    "expect-no-event toast 时间到\n"  // 10: before the last match
                    "press 空\n"                      // 11
                    "expect-event ping\n"             // 12: an empty text
                    "expect-event toast 按了\n"),     // 13: texts match whole
              1);
    EXPECT_EQ(s.out.str(),
              "@29 toast 时间到\n"
              "@30 toast 按了 确定\n"
              "@30 toast 按了 确定\n"
              "@30 ping\n");
    EXPECT_EQ(s.err.str(),
              "expect failed: line 2: no event scene \"测试场景\" since line 1; no scene events since then\n"
              "expect failed: line 4: event toast \"时间到\" happened at frame 29 (looking since line 1)\n"
              "expect failed: line 13: no event toast \"按了\" since line 12; no toast events since then\n");
}

// Each check fails when what it rules out happens: with no text, expect-no-event rules out every
// event of its kind, and a check the game quit before counts as failed, never as passed.
TEST(DriverScript, ChecksFailWhenWhatTheyRuleOutHappens) {
    struct Case {
        std::string script;
        int status;
        std::string err;
    };
    // The entry into the scene counts although it came before the script, so ruling out scene
    // events fails at once. After two presses, one match uses up the first and the second still
    // breaks the check; after one press nothing is left and it passes. In the quit case the
    // comment and the frames line are passed over, while both checks count as failed.
    const std::vector<Case> cases = {
        {"frames 1\nexpect-no-event toast", 0, ""},
        {"press 确定\nexpect-no-event toast",
         1, "expect failed: line 2: event toast \"按了 确定\" happened at frame 0 (looking since the start)\n"},
        {"frames 30\nexpect-no-event toast",
         1, "expect failed: line 2: event toast \"时间到\" happened at frame 29 (looking since the start)\n"},
        {"press 空\nexpect-no-event ping", 1, "expect failed: line 2: event ping happened at frame 0 (looking since the start)\n"},
        {"expect-no-event scene",
         1, "expect failed: line 1: event scene \"测试场景\" happened at frame 0 (looking since the start)\n"},
        {"press 确定\npress 确定\nexpect-event toast 按了 确定\nexpect-no-event toast",
         1, "expect failed: line 4: event toast \"按了 确定\" happened at frame 0 (looking since line 3)\n"},
        {"press 确定\nexpect-event toast 按了 确定\nexpect-no-event toast", 0, ""},
        {"quit\n# the rest is never played\nexpect-text 标题 x\nframes 1\nexpect-no-event toast",
         1, "expect failed: line 3: not checked: the game quit at line 1\n"
            "expect failed: line 5: not checked: the game quit at line 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Stage s;
        EXPECT_EQ(s.run(c.script), c.status);
        EXPECT_EQ(s.err.str(), c.err);
    }
}

// The text is only the first part of the event's text, so it must not match. The message lists the
// toasts since the cursor in the order they came and leaves out the scene event, which is of
// another kind.
TEST(DriverScript, FailedExpectEventListsWhatCameOfThatKind) {
    Stage s;
    EXPECT_EQ(s.run("press 确定\nframes 30\nexpect-event toast 按了"), 1);
    EXPECT_EQ(s.err.str(),
              "expect failed: line 3: no event toast \"按了\" since the start; toast events since then: "
              "\"按了 确定\", \"时间到\"\n");
}

// --- JSON as scripts see it ---

TEST(DriverJson, RealsAlwaysCarryAPoint) {
    struct Case {
        Json value;
        std::string text;
    };
    // The exponent forms get a point as well, so 1e20 prints as 1.0e+20, and a negative zero keeps
    // its sign. JSON has no way to write NaN or infinity, hence null.
    const std::vector<Case> cases = {
        {Json(1.0), "1.0"},
        {Json(1), "1"},
        {Json(-0.0), "-0.0"},
        {Json(0.1), "0.1"},
        {Json(1e20), "1.0e+20"},
        {Json(1e-7), "1.0e-07"},
        {Json(1.5e300), "1.5e+300"},
        {Json(std::numeric_limits<double>::quiet_NaN()), "null"},
        {Json(std::numeric_limits<double>::infinity()), "null"},
        {Json::parse(R"({"名字":[1.0,2,{"x":3.0}]})"), R"({"名字":[1.0,2,{"x":3.0}]})"},
        {Json("\xFF"), "\"\xEF\xBF\xBD\""},  // bad UTF-8 is replaced, not thrown
    };
    for (const auto& c : cases) EXPECT_EQ(jsonLine(c.value), c.text);
}

TEST(DriverJson, EqualByValue) {
    struct Case {
        const char *a, *b;
        bool equal;
    };
    // 18446744073709551615 is the largest unsigned 64-bit integer. Its bits read as a signed
    // number are -1, so the pair with -1 catches a comparison that casts one side. Booleans, null
    // and strings equal no number, even where C++ would convert them.
    const std::vector<Case> cases = {
        {"1", "1.0", true},
        {"[1,{\"a\":2}]", "[1.0,{\"a\":2.0}]", true},
        {"{\"a\":1,\"b\":2}", "{\"b\":2,\"a\":1}", true},
        {"18446744073709551615", "18446744073709551615", true},
        {"{\"a\":1}", "{\"a\":1,\"b\":2}", false},
        {"{\"a\":1}", "{\"b\":1}", false},
        {"18446744073709551615", "-1", false},
        {"true", "1", false},
        {"null", "0", false},
        {"\"1\"", "1", false},
        {"[1,2]", "[2,1]", false},
        {"1.5", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(jsonEqual(Json::parse(c.a), Json::parse(c.b)), c.equal);
        // Compared both ways round because a one-sided check of keys would find {"a":1} inside
        // {"a":1,"b":2} and call them equal in one order only.
        EXPECT_EQ(jsonEqual(Json::parse(c.b), Json::parse(c.a)), c.equal);
    }
}

}  // namespace
}  // namespace eng
