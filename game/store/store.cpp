#include "game/store/store.h"

#include "engine/core/scene_tree.h"
#include "engine/ui/controls.h"

namespace game {

namespace {

// 登录页: the store's sign-in sheet over whatever screen made the call.
class LoginSheet : public eng::OverlayLayer {
public:
    explicit LoginSheet(Store& store) : eng::OverlayLayer("登录页", 50), store_(store) {
        using namespace eng;
        auto* shade = make<Panel>("遮罩", Vec2{720, 1280});  // takes the taps meant for the screen below
        shade->fill = Color::rgb(0x000000, 150);
        shade->borderWidth = 0;

        auto* sheet = make<Panel>("面板");
        sheet->setRect({60, 420, 600, 420});
        sheet->fill = Color::rgb(0xF7F8FA);
        sheet->border = Color::rgb(0x16C2C2);
        sheet->borderWidth = 3;

        auto* brand = make<Label>("标题", "TapTap 登录");
        brand->setRect({60, 450, 600, 70});
        brand->align = Align::Center;
        brand->fontSize = 40;
        brand->color = Color::rgb(0x16A8A8);

        auto* ask = make<Label>("说明", "苍岚盟誓 请求使用你的 TapTap 账号登录");
        ask->setRect({90, 540, 540, 120});
        ask->align = Align::Center;
        ask->wrap = true;
        ask->fontSize = 28;
        ask->color = Color::rgb(0x333A44);

        auto* agree = make<Button>("同意", "同意");
        agree->setRect({100, 700, 240, 84});
        agree->pressed.connect(life(), [this] { answer(Store::kLoginSuccess); });
        auto* cancel = make<Button>("取消", "取消");
        cancel->setRect({380, 700, 240, 84});
        cancel->pressed.connect(life(), [this] { answer(Store::kLoginCancelled); });
    }

    void onEnter() override { tree()->report("panel", name()); }

private:
    void answer(int code) {
        queueFree();
        store_.deliver(store_.loginCall, code, code == Store::kLoginSuccess ? "taptap-account" : "");
    }

    Store& store_;
};

}  // namespace

Store::Store() : eng::Node("Store") {}

void Store::begin(StoreCall& call) {
    call.waiting = true;
    if (tree()) tree()->report("store", call.event);
}

void Store::startLogin() {
    begin(loginCall);
    if (mode == Mode::Sheet) showLoginSheet();
}

void Store::showLoginSheet() {
    if (sheet_ || !tree()) return;
    // On the screen that made the call, so it goes with that screen.
    eng::Node* host = tree()->currentScene();
    if (!host) host = this;
    sheet_ = host->add(std::make_unique<LoginSheet>(*this));
}

bool Store::deliver(StoreCall& call, int code, const std::string& data) {
    if (!call.waiting) return false;
    call.waiting = false;
    call.result.emit(code, data);
    return true;
}

Store* findStore(eng::SceneTree& tree) { return dynamic_cast<Store*>(tree.root().child("Store")); }

}  // namespace game
