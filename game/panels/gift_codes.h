#pragma once
// 兑换码: the player types a gift code and redeems it. The built-in codes (a build setting, slots
// 0-30) each work once per device: a redeemed code leaves the list, and the list left is kept in
// duihuanmcd.cfg. The reward belongs to the code's built-in slot, whatever its place in the list.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/controls.h"
#include "game/save/save_folder.h"
#include "game/state/game_state.h"

namespace game {

inline constexpr const char* kGiftCodesFile = "duihuanmcd.cfg";
inline constexpr const char* kMembershipSaveFile = "huiydatas.cfg";
inline constexpr const char* kUnknownCodeToast = "无当前兑换码或者已使用";
inline constexpr const char* kEmptyCodeToast = "请输入兑换码";

// The built-in codes in slot order, from the build settings (texts only; anything else is left out).
std::vector<std::string> builtInGiftCodes();

// What one built-in slot grants, in the order granted.
struct GiftReward {
    int slot;
    const char* step;                              // the reward step's name
    std::vector<int> heroes;                       // hero codes
    std::vector<int> souls;                        // soul indices
    std::vector<std::pair<int, int64_t>> items;    // item index, count
    int64_t gold = 0;                              // gold stones
    bool membership = false;
    const char* toast;
};
const std::vector<GiftReward>& giftRewards();
const GiftReward* giftReward(int slot);  // nullptr for a slot without reward

class GiftCodePanel : public eng::Panel {
public:
    // folder nullptr: Auto's, when there is one.
    explicit GiftCodePanel(GameState& state, SaveFolder* folder = nullptr);

    std::vector<std::string> 兑换码;  // the codes not yet used
    bool is_pressed = false;
    std::string 输入的兑换码;

    eng::TextEntry* 输入框 = nullptr;
    eng::Button* 兑换 = nullptr;
    eng::Button* close = nullptr;

    void 初始化礼包码存档();
    void 读取存档礼包码(const eng::SettingsFile& file);
    void 创建兑换码并且保存();
    void 创建会员存档();

    void _on_输入框_text_changed(const std::string& text);
    void _on_兑换_pressed();
    void _on_close_pressed();

    const char* typeName() const override { return "兑换码"; }
    void onEnter() override;
    void update(double dt) override;

private:
    void redeem();  // the pending press, once there is a code to submit
    SaveFolder::Entry codesEntry() const;
    SaveFolder::Entry membershipEntry() const;
    void grantReward(const GiftReward& r);

    GameState& state_;
    SaveFolder* folder_;
    std::vector<std::string> builtIn_;
};

std::unique_ptr<GiftCodePanel> build兑换码(GameState& state, SaveFolder* folder = nullptr);

}  // namespace game
