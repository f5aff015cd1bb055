/*
 * Stacks a message on a bare panel, one label per line, with a button under the last of them and a
 * one-shot timer beside it. Button and timer share one callback, which looks up the tree when it
 * runs and asks it to quit.
 */
#include "app/busy_notice.h"

#include <string>

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/ui/controls.h"

namespace app {

std::unique_ptr<eng::Node> buildBusyNotice(const std::string& message) {
    auto root = std::make_unique<eng::Panel>("存档占用", eng::Vec2{720, 1280});
    root->fill = {16, 20, 34, 255};
    root->borderWidth = 0;
    // A line a label, each centred: the message is written with its breaks where they read well.
    float y = 470;
    // `from` ends one past the size, so an empty message still makes one blank label. Three lines
    // sit at 470, 550 and 606, which puts the button at 722.
    size_t from = 0;
    for (int i = 0; from <= message.size(); ++i) {
        size_t to = message.find('\n', from);
        if (to == std::string::npos) to = message.size();
        auto* line = root->make<eng::Label>("提示内容" + std::to_string(i), message.substr(from, to - from));
        line->setRect({40, y, 640, 56});
        line->align = eng::Align::Center;
        line->fontSize = i == 0 ? 40 : 32;
        y += i == 0 ? 80 : 56;
        from = to + 1;
    }
    auto* ok = root->make<eng::Button>("close", "知道了");
    ok->setRect({240, y + 60, 240, 104});
    ok->fontSize = 34;
    eng::Node* self = root.get();
    auto quit = [self] {
        if (eng::SceneTree* t = self->tree()) t->quit();
    };
    ok->pressed.connect(quit);
    auto* timeout = root->make<eng::Timer>("关闭", kBusyNoticeSeconds, /*oneShot=*/true, /*autostart=*/true);
    timeout->timeout.connect(quit);
    return root;
}

}  // namespace app
