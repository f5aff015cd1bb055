#include "game/shell/login.h"

#include "engine/core/scene_tree.h"
#include "engine/settings/settings_file.h"
#include "engine/ui/controls.h"
#include "game/art/background.h"
#include "game/battle/hero_looks.h"
#include "game/panels/item_bag.h"
#include "game/panels/soul_looks.h"
#include "game/save/save_values.h"
#include "game/shell/main_scene.h"
#include "game/ui/frame_art.h"

namespace game {

namespace {

// The landscape behind the title, painted when it is first drawn: a headless start that takes no
// screenshot never paints it.
class LoginBackdrop : public eng::ImageRect {
public:
    LoginBackdrop() : eng::ImageRect("背景图") {}
    void draw(eng::Renderer& r) override {
        if (!image) {
            const art::BackgroundRecipe look = art::backgroundPreset(12);
            image = tree() ? tree()->images().putNew("backgrounds/tap登录", art::makeBackground(look))
                           : art::makeBackground(look);
        }
        eng::ImageRect::draw(r);
    }
};

// Every hero's, soul's and item's icon is made on the picture store's helper while the player
// signs in, so no grid or panel paints one in a frame.
void prepareIcons(eng::ImageStore& store) {
    prepareHeroPictures(store);
    prepareSoulPictures(store);
    for (int i = 0; i < Icon::kItemCount; ++i) {
        const Icon icon = Icon::item(i);
        store.prepare("icon/" + icon.toString(), [icon](eng::ImageStore& s) {
            const std::string key = "icon/" + icon.toString();
            if (s.has(key)) return;
            eng::ImageStore own;  // itemPicture keeps what it makes; here it is put only if still new
            if (eng::ImagePtr img = itemPicture(own, icon)) s.putNew(key, img);
        });
    }
}

}  // namespace

LoginScreen::LoginScreen(SaveFolder& folder, Store& store)
    : eng::Node("tap登录"), folder_(folder), store_(store) {
    自动登录 = make<eng::Timer>("自动登录", kLoginWait, /*oneShot=*/true);
    自动登录->timeout.connect(life(), [this] { store_.startLogin(); });
    fields().bind("是否第一次登录", 是否第一次登录);
    fields().add("自动登录", [this] { return 自动登录 ? eng::Json(自动登录->path()) : eng::Json(); });
}

void LoginScreen::onEnter() {
    if (tree()) {
        prepareIcons(tree()->images());
        tree()->images().prepare(kMainScreenArtJob, prepareMainScreenArt);
    }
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
    // A generated landscape behind the title; the lower half fades into the night sky.
    auto* art = screen->add(std::make_unique<LoginBackdrop>());
    art->setRect({-408, 0, 1536, 1280});  // covers the screen at the picture's own proportions
    art->keepAspect = false;
    auto* shade = screen->make<Panel>("暗幕", Vec2{720, 1280});
    shade->fill = Color::rgb(0x0a0e16, 120);
    shade->borderWidth = 0;
    auto* band = screen->make<Panel>("光带");
    band->setRect({0, 380, 720, 260});
    band->fill = Color::rgb(0x141b2a, 210);
    band->border = theme().frame;
    band->borderWidth = 2;
    auto* title = screen->make<Label>("游戏名", "苍岚盟誓");
    title->setRect({0, 430, 720, 120});
    title->align = Align::Center;
    title->fontSize = 84;
    title->color = theme().accent;
    title->outline = Color::rgb(0x000000, 180);
    auto* status = screen->make<Label>("登录状态", "正在登录……");
    status->setRect({0, 560, 720, 50});
    status->align = Align::Center;
    status->fontSize = 28;
    status->color = theme().text;
    return screen;
}

}  // namespace game
