#pragma once
// Short-lived texts: the toast (提示框) that tells the outcome of an action, the red and green
// floating numbers over fighters, and the coloured skill text; and their two makers, CreateTips
// and ShowSkillHurt. None keeps state beyond its own life.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/timer.h"
#include "engine/ui/controls.h"
#include "game/state/number.h"
#include "game/state/services.h"

namespace game {

// 提示框: rises 120 px/s through the field from just above the battle log, on a translucent
// plate, and removes itself when its animation has played once. The animation lasts as long as its
// text takes to read. Toasts alive at once on one layer stack: each plate is drawn clear above the
// plates of the toasts made after it, the newest lowest, so a flood stays readable; a plate that
// would reach the row of 探索 and 停止探索 fades out before it gets there, so the controls and the
// currencies above the field are never covered.
class Toast : public eng::Label {
public:
    static constexpr float kRiseSpeed = 120;   // px per second of frame time
    static constexpr float kStartTop = 700;    // the plate's top when it is made, on the canvas
    static constexpr float kPlateHeight = 56;
    static constexpr float kPitch = 62;        // from one stacked plate to the next
    static constexpr float kFadeTop = 196;     // below the 探索 row: a plate is gone by here
    static constexpr float kFadeBand = 56;     // it fades over this much rise before it
    static constexpr double kFadeIn = 0.12, kFadeOut = 0.5;
    static constexpr double kShortest = 2.5, kLongest = 4.2;

    // How long a toast of that text lives: a glance plus a beat per character.
    static double lifeFor(const std::string& text);

    explicit Toast(std::string text = "");
    double elapsed() const { return elapsed_; }
    double life() const { return life_; }
    // The plate as drawn now (canvas pixels), lifted above the younger toasts of its layer, and
    // how opaque it is (0 to 1).
    eng::Rect plateRect(eng::Renderer& r) const;
    float shownAlpha() const;

    void onEnter() override;
    void update(double dt) override;
    void draw(eng::Renderer& r) override;

private:
    float naturalTop() const;  // the plate's top, unstacked
    float stackedTop() const;
    double life_ = kShortest;
    double elapsed_ = 0;
    bool finished_ = false;
};
std::unique_ptr<Toast> makeToast(std::string text);  // the toast template, in the toast band

// 红色飘浮字体 / 绿色飘浮字体: shows `num`, moves by Direction × Speed in fixed updates, and
// removes itself when its delete timer runs out. Its creator places it as the top-left corner of
// a 200×40 box centred where the text belongs; the template draws the text in its actor's lane:
// a box kLaneHeight tall and as wide as the lane, lifted clear of the actor's name label, the type
// shrunk to fit a long number. A text that would start on top of another of the same actor starts
// beside it in the lane, or higher (at most kMaxStagger up): at the lowest place clear of the
// others, so successive numbers stay readable.
class FloatingText : public eng::Label {
public:
    static constexpr double kLifetime = 0.45;     // the delete timer: 90 px of rise
    static constexpr eng::Vec2 kAnchor{100, 20};  // the given position to the text's centre
    static constexpr float kLift = 6;             // the centre sits this much above the anchor
    static constexpr float kLaneHeight = 32;
    static constexpr float kLine = 30;            // one line: the type's ink is under 24 px tall
    static constexpr float kMaxStagger = 110;
    static constexpr float kStaggerStep = 6;
    static constexpr float kHeroLane = 100;   // a hero's column (its layer is UI图层)
    static constexpr float kEnemyLane = 68;   // an enemy's or a boss's

    explicit FloatingText(std::string name, eng::Color colour);

    std::string num = "80";
    eng::Vec2 Direction{0, -1};
    int64_t Speed = 200;

    // A hit that lands on the frame after this text's last one is summed into it instead of
    // starting another text: a strike that hurts every frame reads as one growing figure, held
    // where it started until the strike ends. Returns false when the text is too old to take it.
    bool feed(Number more);
    Number total() const { return total_; }
    void setTotal(Number n) { total_ = n; }

    eng::Timer* deleteTimer() const { return timer_; }
    eng::Vec2 stagger() const { return stagger_; }  // where it started, from its lane's first place
    // Where the text is drawn now, in canvas pixels.
    eng::Rect shownRect() const;

    void onEnter() override;
    void fixedUpdate(double dt) override;
    void draw(eng::Renderer& r) override;

protected:
    virtual void showText();  // what entering play shows
    void describeFields() override;

private:
    void takeLane();
    eng::Vec2 centreAt(eng::Vec2 stagger) const;  // in the parent's coordinates
    float textWidth() const;                       // about as wide as it will be drawn
    eng::Timer* timer_ = nullptr;
    eng::Vec2 stagger_;
    eng::Vec2 start_;
    Number total_ = 0;
    uint64_t fedFrame_ = 0;
};
std::unique_ptr<FloatingText> make红色飘浮字体();
std::unique_ptr<FloatingText> make绿色飘浮字体();

struct ColourF {
    double r = 1, g = 1, b = 1, a = 1;
    bool operator==(const ColourF&) const = default;
};

// 技能通用颜色字体: a floating text that shows 技能名字 then num, lettered in the colour its
// table gives for 字体颜色 (an unknown colour name keeps the template's lettering). On the field
// the name is drawn over the figure, both at the size every name keeps, on a plate: a lane is too
// narrow for the two on one line, and the skill's green must read over sand and snow alike.
class SkillText : public FloatingText {
public:
    SkillText();
    std::string 技能名字;
    std::string 字体颜色 = "青色";
    std::vector<std::pair<std::string, ColourF>> 字体颜色文件{{"青色", {0.777, 0.988, 0.023, 1}}};
    static constexpr int kNameSize = 20;
    static constexpr int kFigureSize = 22;

    // Where the two lines are drawn, in canvas pixels: the name's box, then the figure's.
    std::pair<eng::Rect, eng::Rect> lineRects(eng::Renderer& r) const;
    void draw(eng::Renderer& r) override;

protected:
    void showText() override;
    void describeFields() override;
};
std::unique_ptr<SkillText> make技能通用颜色字体();

}  // namespace game
