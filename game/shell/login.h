#pragma once
// tap登录: the login screen, the first scene. Until a store login has succeeded once on this
// device (tapdlu.cfg holds the flag), it asks for one after every countdown; once the flag is
// false, the next frame goes on to the main game scene. A returning player passes at the first
// frame, before the countdown ends, so no login call is made.
#include <memory>

#include "engine/core/node.h"
#include "engine/core/timer.h"
#include "game/save/save_folder.h"
#include "game/store/store.h"

namespace game {

class LoginScreen : public eng::Node {
public:
    static constexpr double kLoginWait = 1.0;  // 自动登录: longer than a frame, so a returning player skips the call
    static constexpr const char* kFile = "tapdlu.cfg";
    static constexpr const char* kNextScene = "主游戏场景";

    LoginScreen(SaveFolder& folder, Store& store);

    bool 是否第一次登录 = true;
    eng::Timer* 自动登录 = nullptr;

    // The login result: 200 clears the flag and writes it at once; any other code tries again
    // after the next countdown. Nothing is shown either way.
    void 登录回调(int code, const std::string& data);

    void onEnter() override;
    void update(double dt) override;

private:
    void writeFlag();

    SaveFolder& folder_;
    Store& store_;
    bool leaving_ = false;
};

// The scene as the game shows it: a backdrop, the game's name, and the login element.
std::unique_ptr<LoginScreen> buildLoginScreen(SaveFolder& folder, Store& store);

}  // namespace game
