// Runs arbitrary bytes as a driver script against a small scene with one control of each kind,
// duplicate names, a name holding '#', overlay layers, state fields and an added command. Whatever
// comes in: run() returns 0, 1 or 2 and throws nothing; a script error is one "error: line N: "
// line naming a line the script has; and the same script on a fresh scene prints the same.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/timer.h"
#include "engine/driver/script_driver.h"
#include "engine/ui/controls.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "driver_script_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Frames a script may run: "frames 1000000000" would otherwise keep one input busy for hours.
constexpr uint64_t kFrameBudget = 600;

class FrameBudget : public eng::Node {
public:
    FrameBudget() : eng::Node("预算") {}
    void update(double) override {
        if (tree()->frameCount() + 1 >= kFrameBudget) tree()->quit();
    }
};

struct Stage {
    eng::SceneTree tree;
    std::ostringstream out, err;
    eng::ScriptDriver driver{tree, out, err};
    long long gold = 10;
    double rate = 0.5;
    eng::Json hero = {{"Lv", 1}, {"名字", "阿狸"}, {"列表", eng::Json::array({1, 2.5})}};
    int hp = 30;

    Stage() {
        tree.setClock(std::make_unique<eng::ManualClock>(1'767'225'600));
        tree.addAutoload(std::make_unique<FrameBudget>());
        auto* layer = tree.addAutoload(std::make_unique<eng::OverlayLayer>("提示层", 5));
        layer->make<eng::Label>("提示内容", "常驻");
        tree.registerScene("场景", [this] { return build(); });
        tree.registerScene("别处", [] { return std::make_unique<eng::Node>("别处"); });

        auto& f = tree.stateFields();
        f.bind("Gold", gold);
        f.bind("Rate", rate);
        f.add(
            "Hero", [this] { return hero; },
            [this](const eng::Json& j) {
                if (!j.is_object()) return false;
                hero = j;
                return true;
            });
        driver.addCommand("login", [this](const std::vector<std::string>& args) -> std::optional<std::string> {
            if (args.size() != 1) return "usage: login CODE";
            tree.report("store", "login " + args[0]);
            return std::nullopt;
        });
        tree.changeSceneNow("场景");
    }

    std::unique_ptr<eng::Node> build() {
        auto scene = std::make_unique<eng::Node>("场景");
        for (int k = 0; k < 2; ++k) {  // two panels of one name
            auto* p = scene->make<eng::Panel>("面板", eng::Vec2{300, 300});
            p->position = {float(k * 320), 100};
            p->make<eng::Button>("确定", "确定")->pressed.connect([this] { tree.report("toast", "确定"); });
            p->make<eng::Button>("close")->pressed.connect([p] { p->queueFree(); });
            p->make<eng::Label>("次数", std::to_string(k));
        }
        scene->make<eng::Label>("关卡#2", "字面");
        auto* hidden = scene->make<eng::Button>("隐藏");
        hidden->visible = false;
        scene->make<eng::Button>("禁用")->disabled = true;
        auto* menu = scene->make<eng::MenuButton>("菜单", "选择");
        for (const char* item : {"甲", "乙"}) menu->addItem(item);
        menu->itemPicked.connect([this](int i) { tree.report("toast", "选了 " + std::to_string(i)); });
        auto* entry = scene->make<eng::TextEntry>("输入框");
        entry->textChanged.connect([this](const std::string& t) { tree.report("toast", t); });
        scene->make<eng::Slider>("滑块")->valueChanged.connect([this](double v) { rate = v; });
        scene->make<eng::SpinBox>("数量");
        auto* scroll = scene->make<eng::ScrollArea>("滚动", eng::Vec2{200, 200});
        scroll->position = {600, 1200};
        scroll->make<eng::Button>("里")->setRect({0, 0, 300, 400});
        auto* timer = scene->make<eng::Timer>("计时", 0.25, false, true);
        timer->timeout.connect([this] { tree.report("log", "滴答"); });
        scene->make<eng::Button>("换场景")->pressed.connect([this] { tree.changeScene("别处"); });
        scene->make<eng::Button>("退出")->pressed.connect([this] { tree.quit(); });
        auto* enemy = scene->make<eng::Node>("敌人");
        enemy->fields().bind("Hp", hp);
        return scene;
    }
};

size_t lineCount(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '\n') ++n;
    return s.empty() || s.back() == '\n' ? n : n + 1;
}

struct Result {
    int status;
    std::string out, err;
};

Result runOnce(const std::string& script) {
    Stage s;
    std::istringstream in(script);
    int status = -1;
    try {
        status = s.driver.run(in);
    } catch (...) {
        fail("run() threw", script);
    }
    return {status, s.out.str(), s.err.str()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;  // long lines only repeat what short ones find, slower
    const std::string script(reinterpret_cast<const char*>(data), size);

    const Result r = runOnce(script);
    if (r.status != 0 && r.status != 1 && r.status != 2) fail("exit status out of range", script);
    if (r.status == 2) {
        // The last line; a message may quote the script, "error: line " included, but never a line break.
        const size_t at = r.err.empty() ? 0 : r.err.rfind('\n', r.err.size() - 2) + 1;
        if (r.err.empty() || r.err.back() != '\n' || r.err.compare(at, 12, "error: line ") != 0)
            fail("no error line at the end", r.err);
        const long line = std::strtol(r.err.c_str() + at + 12, nullptr, 10);
        if (line < 1 || size_t(line) > lineCount(script))
            fail("the error names a line the script does not have", r.err);
    } else {
        // An error is a line of its own; "error: " inside an expect's message quotes the script.
        std::istringstream lines(r.err);
        for (std::string l; std::getline(lines, l);)
            if (l.starts_with("error: ")) fail("an error without exit status 2", r.err);
    }
    if (r.status == 1 && r.err.find("expect failed: line ") == std::string::npos)
        fail("exit 1 without a failed expect", r.err);

    const Result again = runOnce(script);
    if (again.status != r.status || again.out != r.out || again.err != r.err)
        fail("the same script ran differently", script);
    return 0;
}
