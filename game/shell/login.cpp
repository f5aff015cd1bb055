#include "game/shell/login.h"

#include "engine/core/scene_tree.h"
#include "engine/settings/settings_file.h"
#include "engine/ui/controls.h"
#include "game/save/save_values.h"

namespace game {

LoginScreen::LoginScreen(SaveFolder& folder, Store& store)
    : eng::Node("tap登录"), folder_(folder), store_(store) {
    自动登录 = make<eng::Timer>("自动登录", kLoginWait, /*oneShot=*/true);
    自动登录->timeout.connect(life(), [this] { store_.startLogin(); });
}

void LoginScreen::onEnter() {
    store_.loginCall.result.connect(life(), [this](int code, const std::string& data) { 登录回调(code, data); });
    eng::SettingsFile file;
    if (folder_.load(kFile, file)) {
        FieldReader in(file);
        in.boolean("taptap", "dl", 是否第一次登录);
        if (in.damaged()) folder_.markDamaged(kFile);
    } else {
        writeFlag();
    }
    自动登录->start();
}

void LoginScreen::update(double) {
    if (leaving_ || 是否第一次登录) return;
    leaving_ = true;
    tree()->changeScene(kNextScene);
}

void LoginScreen::登录回调(int code, const std::string&) {
    if (code == Store::kLoginSuccess) {
        是否第一次登录 = false;
        writeFlag();
    } else {
        自动登录->start();
    }
}

void LoginScreen::writeFlag() {
    eng::SettingsFile file;
    file.set("taptap", "dl", 是否第一次登录);
    folder_.write(kFile, file);
}

std::unique_ptr<LoginScreen> buildLoginScreen(SaveFolder& folder, Store& store) {
    using namespace eng;
    auto screen = std::make_unique<LoginScreen>(folder, store);
    auto* bg = screen->make<Panel>("背景", Vec2{720, 1280});
    bg->fill = Color::rgb(0x10151f);
    bg->borderWidth = 0;
    auto* band = screen->make<Panel>("光带");
    band->setRect({0, 380, 720, 260});
    band->fill = Color::rgb(0x1c2536);
    band->border = theme().frame;
    band->borderWidth = 2;
    auto* title = screen->make<Label>("游戏名", "苍岚盟誓");
    title->setRect({0, 450, 720, 120});
    title->align = Align::Center;
    title->fontSize = 84;
    title->color = theme().accent;
    title->outline = Color::rgb(0x000000, 180);
    return screen;
}

}  // namespace game
