/*
 * Shows short-lived texts that remove themselves, with two separate ways of ending. A toast counts
 * its own time in update, rising and fading until it frees itself, while a floating text drifts in
 * fixedUpdate and is freed by a child timer. Floating texts compose their string in onEnter
 * through showText, so their fields must be set before the node joins the tree. The two services
 * at the end follow that order: build, fill in, then add to the parent.
 */
#include "game/panels/toast.h"

#include "engine/gfx/renderer.h"

#include <algorithm>

#include "engine/core/scene_tree.h"

namespace game {

// --- Toast ---

Toast::Toast(std::string text) : eng::Label("提示框", std::move(text)) {
    mouse = Mouse::Ignore;  // a passing toast never takes a tap meant for the button under it
}

void Toast::onEnter() {
    if (eng::SceneTree* t = tree()) t->report("toast", text);
}

void Toast::update(double dt) {
    // Guards against an update that still arrives after queueFree, so the toast is freed once.
    if (finished_) return;
    position.y -= kRiseSpeed * static_cast<float>(dt);
    elapsed_ += dt;
    // Stays 0 until kFadeFrom, then climbs evenly to 1 at kDuration. Halfway through the fade,
    // alpha is 0.5 × 255 + 0.5 = 128 and the outline gets 102. The added 0.5 rounds to nearest,
    // since the cast drops the fraction.
    double fade = std::clamp((elapsed_ - kFadeFrom) / (kDuration - kFadeFrom), 0.0, 1.0);
    auto alpha = static_cast<uint8_t>((1.0 - fade) * 255.0 + 0.5);
    color = color.withAlpha(alpha);
    outline = outline.withAlpha(static_cast<uint8_t>(alpha * 0.8));
    // The small tolerance absorbs rounding in the summed dt, which could otherwise end just below
    // kDuration and cost one more frame.
    if (elapsed_ >= kDuration - 1e-9) {
        finished_ = true;
        queueFree();
    }
}

// The plate is sized from the measured text, not from the label's rectangle. A text 200 wide in
// the 720-wide toast gets a plate 256 wide starting at x 232. Its opacity is derived from the
// text's alpha, so both fade together, and it is drawn first to lie under the letters.
void Toast::draw(eng::Renderer& r) {
    eng::Rect g = globalRect();
    eng::Vec2 m = r.measureText(text, fontSize);
    const float padX = 28, padY = 10;
    eng::Rect plate{g.x + (g.w - m.x) / 2 - padX, g.y + (g.h - m.y) / 2 - padY, m.x + 2 * padX, m.y + 2 * padY};
    uint8_t a = color.a;
    r.fillRect(plate, eng::Color::rgb(0x0c1018, static_cast<uint8_t>(a * 0.85)));
    r.strokeRect(plate, eng::theme().frame.withAlpha(static_cast<uint8_t>(a * 0.9)), 2);
    eng::Label::draw(r);
}

std::unique_ptr<Toast> makeToast(std::string text) {
    auto t = std::make_unique<Toast>(std::move(text));
    t->setRect({0, 600, 720, 64});
    t->align = eng::Align::Center;
    t->fontSize = 32;
    t->color = eng::Color::rgb(0xFFF4D6);
    t->outline = eng::Color::rgb(0x000000, 204);
    return t;
}

// --- Floating texts ---

FloatingText::FloatingText(std::string name, eng::Color colour) : eng::Label(std::move(name)) {
    mouse = Mouse::Ignore;
    size = {200, 40};
    align = eng::Align::Center;
    fontSize = 28;
    color = colour;
    outline = eng::Color::rgb(0x000000, 180);
    // A child of the text, so it goes away with it.
    timer_ = make<eng::Timer>("删除计时器", kLifetime, true, true);
    timer_->timeout.connect(life(), [this] { queueFree(); });

    auto& f = fields();
    f.bind("num", num);
    // The setter checks the whole array before assigning, so a refused value leaves the old
    // direction in place.
    f.add("Direction", [this] { return eng::Json::array({double(Direction.x), double(Direction.y)}); },
          [this](const eng::Json& j) {
              if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
              Direction = {j[0].get<float>(), j[1].get<float>()};
              return true;
          });
    // Whole numbers only; a fractional value is refused.
    f.add("Speed", [this] { return eng::Json(Speed); }, [this](const eng::Json& j) {
        if (!j.is_number_integer()) return false;
        Speed = j.get<int64_t>();
        return true;
    });
}

void FloatingText::onEnter() { showText(); }

// Copies num once, on entry. A later change to num does not show until this runs again.
void FloatingText::showText() { text = num; }

// Direction is not normalised, so its length scales the speed. With Direction (0, -1), Speed 60
// and dt 0.5 the text moves up 30.
void FloatingText::fixedUpdate(double dt) {
    position += Direction * static_cast<float>(static_cast<double>(Speed) * dt);
}

std::unique_ptr<FloatingText> make红色飘浮字体() {
    return std::make_unique<FloatingText>("红色飘浮字体", eng::Color::rgb(0xFF3B30));
}

std::unique_ptr<FloatingText> make绿色飘浮字体() {
    return std::make_unique<FloatingText>("绿色飘浮字体", eng::Color::rgb(0x3DDC5A));
}

// --- Skill text ---

SkillText::SkillText() : FloatingText("技能通用颜色字体", eng::Color::rgb(0xFFFFFF)) {
    auto& f = fields();
    f.bind("技能名字", 技能名字);
    f.bind("字体颜色", 字体颜色);
    f.add("字体颜色文件",
          [this] {
              eng::Json out = eng::Json::object();
              for (auto& [name, c] : 字体颜色文件) out[name] = eng::Json::array({c.r, c.g, c.b, c.a});
              return out;
          },
          [this](const eng::Json& j) {
              if (!j.is_object()) return false;
              // Built aside and moved in at the end, so one bad entry leaves the whole previous
              // table unchanged.
              std::vector<std::pair<std::string, ColourF>> table;
              for (auto& [name, c] : j.items()) {
                  if (!c.is_array() || c.size() != 4) return false;
                  for (auto& x : c)
                      if (!x.is_number()) return false;
                  table.emplace_back(name, ColourF{c[0].get<double>(), c[1].get<double>(), c[2].get<double>(),
                                                   c[3].get<double>()});
              }
              字体颜色文件 = std::move(table);
              return true;
          });
}

// The first entry with a matching name wins; an unknown colour name keeps the current colour,
// white from the constructor. The number follows the skill name with no space between.
void SkillText::showText() {
    for (auto& [name, c] : 字体颜色文件)
        if (name == 字体颜色) {
            color = eng::Color::fromFloat(c.r, c.g, c.b, c.a);
            break;
        }
    text = 技能名字 + num;
}

std::unique_ptr<SkillText> make技能通用颜色字体() { return std::make_unique<SkillText>(); }

// --- Makers ---

void CreateTipsService::创建提示框(eng::Node* parent, const std::string& text) const {
    if (!parent) return;
    parent->add(makeToast(text));
}

// All fields are set before the add, because entering the tree is what turns them into text.
// Without a parent nothing is created.
void ShowSkillHurtService::创建提示(const std::string& skillName, Number damage, const std::string& colourName,
                                  eng::Vec2 position, eng::Node* parent) const {
    if (!parent) return;
    auto t = make技能通用颜色字体();
    t->技能名字 = skillName;
    t->num = format(damage);
    t->字体颜色 = colourName;
    t->position = position;
    parent->add(std::move(t));
}

}  // namespace game
