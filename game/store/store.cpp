/*
 * Runs login and reward-video calls as a request that stays open until a result code arrives.
 * startLogin() and showRewardVideo() open their StoreCall through begin(), and in Sheet mode also
 * put an overlay on the current scene. The overlay's buttons, or the advert's countdown, lead to
 * its answer(), which hands a code to deliver(); in Scripted mode deliver() has to be called from
 * elsewhere. The waiting flag in the StoreCall is what both sides share: begin() sets it, and
 * deliver() emits a result only while it is set. The set-up calls just store their values and open
 * no request.
 */
#include "game/store/store.h"

#include "engine/core/scene_tree.h"
#include "engine/ui/controls.h"

namespace game {

namespace {

// 登录页: the stand-in's sign-in sheet over whatever screen made the call. It is drawn in the
// game's own colours and says what it is: this build has no store SDK, so no account is asked for
// and nothing leaves the device.
class LoginSheet : public eng::OverlayLayer {
public:
    explicit LoginSheet(Store& store) : eng::OverlayLayer("登录页", 50), store_(store) {
        using namespace eng;
        auto* shade = make<Panel>("遮罩", Vec2{720, 1280});  // takes the taps meant for the screen below
        shade->fill = Color::rgb(0x000000, 150);
        shade->borderWidth = 0;

        auto* sheet = make<Panel>("面板");
        sheet->setRect({60, 400, 600, 500});
        sheet->fill = Color::rgb(0x1E2740);
        sheet->border = theme().frame;
        sheet->borderWidth = 3;

        auto* title = make<Label>("标题", "离线登录");
        title->setRect({60, 430, 600, 70});
        title->align = Align::Center;
        title->fontSize = 40;
        title->color = theme().accent;

        auto* about = make<Label>("说明",
                                  "本版本没有接入应用商店的登录，\n这一页是它的离线替身：\n"
                                  "不使用任何账号，\n也不会有数据离开本机。");
        about->setRect({100, 510, 520, 170});
        about->align = Align::Center;
        about->wrap = true;
        about->fontSize = 28;

        auto* hint = make<Label>("提示", "点“同意”进入游戏");
        hint->setRect({100, 690, 520, 50});
        hint->align = Align::Center;
        hint->fontSize = 24;
        hint->color = theme().textDim;

        auto* agree = make<Button>("同意", "同意");
        agree->setRect({100, 770, 240, 96});
        agree->pressed.connect(life(), [this] { answer(Store::kLoginSuccess); });
        auto* cancel = make<Button>("取消", "取消");
        cancel->setRect({380, 770, 240, 96});
        cancel->pressed.connect(life(), [this] { answer(Store::kLoginCancelled); });
    }

    // Reported here and not in the constructor, which runs before the sheet is added to a tree.
    void onEnter() override { tree()->report("panel", name()); }

private:
    void answer(int code) {
        queueFree();
        // A second press finds the call no longer waiting, so deliver() returns false and emits
        // nothing, unless the login was started again in between.
        store_.deliver(store_.loginCall, code);  // no account, so no account data either
    }

    // Held by reference and used when a button is pressed, so the store must outlive the sheet.
    Store& store_;
};

// 广告页: the stand-in's full-screen reward video. There is no video: it says so and counts down;
// at the end the reward is earned (203), and its close button stops it early (another code).
class AdvertPage : public eng::OverlayLayer {
public:
    explicit AdvertPage(Store& store) : eng::OverlayLayer("广告页", 60), store_(store) {
        using namespace eng;
        auto* back = make<Panel>("画面", Vec2{720, 1280});
        back->fill = Color::rgb(0x101820);
        back->borderWidth = 0;

        auto* poster = make<Panel>("海报");
        poster->setRect({80, 320, 560, 520});
        poster->fill = Color::rgb(0x1E2740);
        poster->border = theme().frame;
        poster->borderWidth = 4;

        auto* title = make<Label>("标题", "奖励视频");
        title->setRect({80, 360, 560, 90});
        title->align = Align::Center;
        title->fontSize = 52;
        title->color = theme().accent;

        auto* about = make<Label>("说明",
                                  "本版本没有接入应用商店的广告，\n这一页是奖励视频的离线替身：\n"
                                  "不播放真实广告，\n也不会有数据离开本机。");
        about->setRect({100, 470, 520, 190});
        about->align = Align::Center;
        about->wrap = true;
        about->fontSize = 28;

        auto* hint = make<Label>("提示", "倒计时结束即可获得奖励");
        hint->setRect({80, 690, 560, 70});
        hint->align = Align::Center;
        hint->fontSize = 30;
        hint->color = Color::rgb(0xE8ECF2);

        // Has to exist before showLeft() runs at the end of the constructor, since that writes
        // through this pointer.
        countdown_ = make<Label>("倒计时");
        countdown_->setRect({440, 60, 240, 88});
        countdown_->align = Align::Center;
        countdown_->fontSize = 28;
        countdown_->color = Color::rgb(0xFFFFFF);

        auto* close = make<Button>("关闭", "关闭广告");
        close->setRect({40, 60, 200, 88});
        close->pressed.connect(life(), [this] { answer(Store::kAdvertClosedEarly); });
        showLeft();
    }

    void onEnter() override { tree()->report("panel", name()); }
    void update(double dt) override {
        // The page may still be updated after queueFree(), so the countdown stops once an answer
        // is given.
        if (done_) return;
        left_ -= dt;
        if (left_ <= 0) return answer(Store::kRewardEarned);
        showLeft();
    }

private:
    // Rounds up to whole seconds: 5.0 shows 5, 4.2 gives int(5.199) and still shows 5, and 4.0
    // shows 4.
    void showLeft() { countdown_->text = std::to_string(int(left_ + 0.999)) + " 秒后获得奖励"; }
    void answer(int code) {
        // The close button and the countdown both end here, and only the first counts. Without the
        // flag, a late second answer could close a new advert call that a result listener had just
        // opened.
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

// Marks the call as open before reporting it, so whatever reacts to the event can already deliver
// a result. Calls do not queue: two made before an answer leave made at 2, and one deliver()
// settles both.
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
    // A sheet still on screen is kept, and its answer then serves the repeated call too.
    if (sheet_ || !tree()) return;
    // On the screen that made the call, so it goes with that screen.
    eng::Node* host = tree()->currentScene();
    if (!host) host = this;
    // The host owns the sheet; sheet_ only refers to it, to tell whether one is already open.
    sheet_ = host->add(std::make_unique<LoginSheet>(*this));
}

// Fills only the media half of advertSetup_; setupRewardVideo() fills the rest, so either may run
// first and a repeated call overwrites its own half. The values are kept even when there is no
// tree to report to.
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
    // Cleared before the signal goes out, so a listener may make the same call again from its
    // handler; clearing it afterwards would wipe that new request.
    call.waiting = false;
    call.result.emit(code, data);
    return true;
}

// Relies on the store being a child of the root under the name its constructor passes on. A node
// of another type with that name also gives nullptr.
Store* findStore(eng::SceneTree& tree) { return dynamic_cast<Store*>(tree.root().child("Store")); }

}  // namespace game
