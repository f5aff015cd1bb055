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

// 广告页: the store's full-screen reward video. It counts down; at the end the reward is earned
// (203), and its close button stops it early (another code).
class AdvertPage : public eng::OverlayLayer {
public:
    explicit AdvertPage(Store& store) : eng::OverlayLayer("广告页", 60), store_(store) {
        using namespace eng;
        auto* back = make<Panel>("画面", Vec2{720, 1280});
        back->fill = Color::rgb(0x101820);
        back->borderWidth = 0;

        auto* poster = make<Panel>("海报");
        poster->setRect({80, 300, 560, 560});
        poster->fill = Color::rgb(0x1f3b5a);
        poster->border = Color::rgb(0x16C2C2);
        poster->borderWidth = 4;

        auto* brand = make<Label>("标题", "TapTap 广告");
        brand->setRect({80, 420, 560, 90});
        brand->align = Align::Center;
        brand->fontSize = 52;
        brand->color = Color::rgb(0x16C2C2);

        auto* ask = make<Label>("说明", "看完广告即可获得奖励");
        ask->setRect({80, 540, 560, 80});
        ask->align = Align::Center;
        ask->fontSize = 30;
        ask->color = Color::rgb(0xE8ECF2);

        countdown_ = make<Label>("倒计时");
        countdown_->setRect({440, 60, 240, 60});
        countdown_->align = Align::Center;
        countdown_->fontSize = 28;
        countdown_->color = Color::rgb(0xFFFFFF);

        auto* close = make<Button>("关闭", "关闭广告");
        close->setRect({40, 60, 200, 60});
        close->pressed.connect(life(), [this] { answer(Store::kAdvertClosedEarly); });
        showLeft();
    }

    void onEnter() override { tree()->report("panel", name()); }
    void update(double dt) override {
        if (done_) return;
        left_ -= dt;
        if (left_ <= 0) return answer(Store::kRewardEarned);
        showLeft();
    }

private:
    void showLeft() { countdown_->text = std::to_string(int(left_ + 0.999)) + " 秒后获得奖励"; }
    void answer(int code) {
        if (done_) return;
        done_ = true;
        queueFree();
        store_.deliver(store_.advertCall, code);
    }

    Store& store_;
    eng::Label* countdown_ = nullptr;
    double left_ = Store::kAdvertSeconds;
    bool done_ = false;
};

}  // namespace

Store::Store() : eng::Node("Store") {}

void Store::begin(StoreCall& call) {
    call.waiting = true;
    ++call.made;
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

void Store::setupAdvert(int64_t mediaId, const std::string& mediaName, const std::string& mediaKey) {
    advertSetup_.mediaId = mediaId;
    advertSetup_.mediaName = mediaName;
    advertSetup_.mediaKey = mediaKey;
    if (tree()) tree()->report("store", "advert-setup");
}

void Store::setupRewardVideo(int64_t slotId, const std::string& rewardName, const std::string& extra,
                             const std::string& userId) {
    advertSetup_.slotId = slotId;
    advertSetup_.rewardName = rewardName;
    advertSetup_.extra = extra;
    advertSetup_.userId = userId;
    if (tree()) tree()->report("store", "reward-setup");
}

void Store::showRewardVideo() {
    begin(advertCall);
    if (mode == Mode::Sheet) showAdvertPage();
}

void Store::showAdvertPage() {
    if (advertPage_ || !tree()) return;  // one advert at a time
    eng::Node* host = tree()->currentScene();
    if (!host) host = this;
    advertPage_ = host->add(std::make_unique<AdvertPage>(*this));
}

bool Store::deliver(StoreCall& call, int code, const std::string& data) {
    if (!call.waiting) return false;
    call.waiting = false;
    call.result.emit(code, data);
    return true;
}

Store* findStore(eng::SceneTree& tree) { return dynamic_cast<Store*>(tree.root().child("Store")); }

}  // namespace game
