#pragma once
// 兽魂商城: the beast-soul shop. Five buttons (to_1 ... to_5) each open a confirm panel
// 兽魂商城提示小面板 on the UI root for one offer, one confirm panel at a time; to_6 and to_7 only
// tell where two more souls come from. The confirm panel's buy button pays the price and adds the
// soul to the owned list, unless the currency falls short or the soul is already owned.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/controls.h"
#include "game/state/game_state.h"

namespace game {

struct SoulOffer {
    const char* button;  // to_1 ... to_5
    int soulIndex;
    const char* name;
    int64_t price;
    Currency currency;
    const char* confirm;  // the question the confirm panel asks
    const char* owned;    // the toast when the soul is already owned
};
// By offer code 0-4.
const std::vector<SoulOffer>& soulOffers();

// The two buttons that only tell where a soul comes from.
struct SoulHint {
    const char* button;
    int soulIndex;        // the soul pictured
    const char* name;     // its name, under the picture
    const char* caption;  // the line under the name
    const char* toast;
};
const std::vector<SoulHint>& soulHints();

class SoulShopConfirm : public eng::Panel {
public:
    explicit SoulShopConfirm(GameState& state);

    int code = 0;  // the offer shown; set before the panel enters play
    std::vector<int64_t> 兽魂价格;
    std::vector<std::string> 兽魂名字;
    std::vector<std::string> 兽魂介绍;

    eng::Label* title = nullptr;
    eng::Label* 物品功效 = nullptr;
    eng::ImageRect* 图标 = nullptr;
    eng::Button* 购买 = nullptr;
    eng::Button* close = nullptr;

    void 显示();
    void _on_购买_pressed();
    void _on_close_pressed() { queueFree(); }

    const char* typeName() const override { return "兽魂商城提示小面板"; }
    void onEnter() override;
    void update(double dt) override;

private:
    const SoulOffer* offer() const;
    GameState& state_;
};

class SoulShop : public eng::Panel {
public:
    explicit SoulShop(GameState& state);

    eng::Ref<SoulShopConfirm> ui;  // the confirm panel this shop has open, or none
    eng::Button* close = nullptr;

    // Opens the confirm panel of offer `code` on SceneUI, unless one of this shop's is open.
    void 创建2次面板(int code);
    // A press on to_6 or to_7.
    void 获取途径(const std::string& button);
    void _on_close_pressed() { queueFree(); }

    const char* typeName() const override { return "兽魂商城"; }
    void onEnter() override;

private:
    GameState& state_;
};

std::unique_ptr<SoulShop> build兽魂商城(GameState& state);
std::unique_ptr<SoulShopConfirm> build兽魂商城提示小面板(GameState& state, int code);

}  // namespace game
