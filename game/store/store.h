#pragma once
// Stand-in for the phone store's SDK (TapTap), which this build does not have: the same calls
// and result codes, and nothing sent anywhere. A call is made, reported as the event `store KIND`,
// and waits for its result code. In the window the stand-in's own sheet asks the player and says
// what it is (the sign-in sheet 登录页: agree gives 200, cancel another code); headless the script
// delivers the code (`login CODE`). The game tells only 200 from every other code.
//
// Reward videos go the same way: advert set-up and reward-video set-up are reported (`store
// advert-setup`, `store reward-setup`) and answer nothing; showing the video (`store advert-show`)
// waits for its code, in the window from the full-screen page 广告页 (its countdown running out gives
// 203, closed early another code), headless from `advert CODE`.
//
// A build with the real SDK keeps this class's calls and result signals and makes them talk to
// the SDK instead of the sheets; nothing above game/store/ changes.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace eng {
class SceneTree;
}

namespace game {

// One kind of store call that waits for a result code: made by the game, answered by the
// stand-in's sheet or by the script. Reward-video adverts are calls of the same shape.
struct StoreCall {
    explicit StoreCall(std::string event) : event(std::move(event)) {}
    const std::string event;  // the text of the `store` event when the call is made
    bool waiting = false;
    uint64_t made = 0;  // calls made so far: a caller that keeps its number knows whether the result is its own
    // The result: code, then a data text (not used by the game).
    eng::Signal<int, const std::string&> result;
};

class Store : public eng::Node {
public:
    static constexpr int kLoginSuccess = 200;
    static constexpr int kLoginCancelled = 499;  // the sheet's cancel

    // Sheet: the stand-in's sheets answer (the window). Scripted: the script answers.
    enum class Mode { Sheet, Scripted };

    Store();
    Mode mode = Mode::Sheet;

    // The account login call, without arguments; its result comes through loginCall.result.
    void startLogin();
    StoreCall loginCall{"login"};

    // The reward-video advert. Only 203 earns the reward.
    static constexpr int kRewardEarned = 203;
    static constexpr int kAdvertClosedEarly = 499;
    static constexpr double kAdvertSeconds = 5;  // the advert's countdown in the window

    void setupAdvert(int64_t mediaId, const std::string& mediaName, const std::string& mediaKey);
    void setupRewardVideo(int64_t slotId, const std::string& rewardName, const std::string& extra,
                          const std::string& userId);
    // Shows the reward video; its result comes through advertCall.result.
    void showRewardVideo();
    StoreCall advertCall{"advert-show"};

    // What the last set-up calls were given (the store keeps them; nothing shows them).
    struct AdvertSetup {
        int64_t mediaId = 0;
        std::string mediaName, mediaKey;
        int64_t slotId = 0;
        std::string rewardName, extra, userId;
    };
    const AdvertSetup& advertSetup() const { return advertSetup_; }

    // Hands a waiting call its result. False when no such call is waiting.
    bool deliver(StoreCall& call, int code, const std::string& data = "");

    const char* typeName() const override { return "Store"; }

private:
    void begin(StoreCall& call);
    void showLoginSheet();
    void showAdvertPage();

    eng::Ref<eng::Node> sheet_;
    eng::Ref<eng::Node> advertPage_;
    AdvertSetup advertSetup_;
};

// The store in the tree (an autoload), or nullptr.
Store* findStore(eng::SceneTree& tree);

}  // namespace game
