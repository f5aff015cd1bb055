#include "app/busy_notice.h"

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/ui/controls.h"

namespace app {

std::unique_ptr<eng::Node> buildBusyNotice(const std::string& message) {
    auto root = std::make_unique<eng::Panel>("存档占用", eng::Vec2{720, 1280});
    root->fill = {16, 20, 34, 255};
    root->borderWidth = 0;
    auto* text = root->make<eng::Label>("提示内容", message);
    text->setRect({80, 460, 560, 220});
    text->wrap = true;
    text->align = eng::Align::Center;
    text->fontSize = 34;
    auto* ok = root->make<eng::Button>("close", "知道了");
    ok->setRect({240, 760, 240, 104});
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
