/*
 * Shows short texts that rise and then remove themselves: toasts, floating numbers and skill hits.
 * A maker fills in a text and adds it to a parent; entering play then fixes its lifetime or its
 * lane. Toasts move on frame updates and work out their stacking afresh from their siblings
 * whenever they are drawn. Floating texts move on fixed updates, choose a place once on entry, and
 * end by a timer that a repeated hit restarts.
 */
#include "game/ui/toast.h"

#include "engine/gfx/renderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/scene_tree.h"
#include "game/ui/screen_layout.h"

namespace game {

// --- Toast ---

namespace {
constexpr float kToastPad = 24;  // from the screen's sides to the widest plate

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx) and spaces, so four Chinese
// characters held in twelve bytes count as 4.
size_t glyphs(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80 && c != ' ') ++n;
    return n;
}
}  // namespace

// Ten characters or fewer give the shortest life (1.0 + 1.5 = 2.5 s), twenty give 4.0 s, and 22 or
// more stop at 4.2 s.
double Toast::lifeFor(const std::string& text) {
    return std::clamp(1.0 + 0.15 * double(glyphs(text)), kShortest, kLongest);
}

Toast::Toast(std::string text) : eng::Label("提示框", std::move(text)) {
    mouse = Mouse::Ignore;  // a passing toast never takes a tap meant for the button under it
}

void Toast::onEnter() {
    life_ = lifeFor(text);
    // The start is a place on the screen, whatever layer or panel the toast was made on.
    const float top = kStartTop - (size.y - kPlateHeight) / 2;
    if (eng::Node* p = parent()) position = eng::Vec2{position.x, top} - eng::Vec2{0, p->globalPosition().y};
    if (eng::SceneTree* t = tree()) t->report("toast", text);
}

void Toast::update(double dt) {
    if (finished_) return;
    position.y -= kRiseSpeed * static_cast<float>(dt);
    elapsed_ += dt;
    // The small allowance ends the toast on the frame where summed steps reach its life but
    // rounding leaves them a hair short. finished_ then keeps it from being queued for removal
    // twice.
    if (elapsed_ >= life_ - 1e-9) {
        finished_ = true;
        queueFree();
    }
}

float Toast::naturalTop() const { return globalRect().y + (size.y - kPlateHeight) / 2; }

float Toast::stackedTop() const {
    // Newest first: each older plate keeps a pitch above the one made after it.
    const eng::Node* p = parent();
    if (!p) return naturalTop();
    const auto& kids = p->children();
    float top = 1e9f;
    // Relies on children being in the order they were added. With natural tops of 700, 690 and 500
    // from newest to oldest, the plates land at 700, 638 and 500: the second is pushed up by the
    // pitch, the third is already clear. Finished toasts hold no place, and the walk stops at this
    // toast because older ones cannot move it.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* t = dynamic_cast<const Toast*>(it->get());
        if (!t || t->finished_ || t->isQueuedForRemoval()) {
            if (it->get() == this) break;
            continue;
        }
        top = std::min(t->naturalTop(), top - kPitch);
        if (t == this) break;
    }
    return top;
}

// The lowest of three ramps wins: time since entry, time left, and height. A plate whose top is at
// 224 is at most half opaque, (224 - 196) / 56, however much life it has left. The height is the
// stacked one, so a toast pushed up by younger ones fades early.
float Toast::shownAlpha() const {
    double in = kFadeIn > 0 ? elapsed_ / kFadeIn : 1;
    double out = (life_ - elapsed_) / kFadeOut;
    double high = (stackedTop() - kFadeTop) / kFadeBand;
    return static_cast<float>(std::clamp(std::min({in, out, high}), 0.0, 1.0));
}

eng::Rect Toast::plateRect(eng::Renderer& r) const {
    eng::Rect g = globalRect();
    eng::Vec2 m = r.measureText(text, fittedFontSize(r));
    // 28 px of margin on each side of the text, but never wider than the box: a 200 px text gets a
    // 256 px plate.
    const float w = std::min(g.w, m.x + 56);
    return {g.x + (g.w - w) / 2, stackedTop(), w, kPlateHeight};
}

void Toast::draw(eng::Renderer& r) {
    const float a = shownAlpha();
    if (a <= 0) return;
    eng::Rect plate = plateRect(r);
    r.fillRect(plate, eng::Color::rgb(0x0c1018, static_cast<uint8_t>(a * 225)));
    r.strokeRect(plate, eng::theme().frame.withAlpha(static_cast<uint8_t>(a * 230)), 2);
    const int at = fittedFontSize(r);
    eng::Vec2 m = r.measureText(text, at);
    eng::Vec2 at0{std::round(plate.x + (plate.w - m.x) / 2), std::round(plate.y + (plate.h - m.y) / 2)};
    // The shadow's own alpha is scaled by the fade, so at half opacity 220 becomes 110 and shadow
    // and lettering vanish together.
    r.drawText(text, at0 + eng::Vec2{2, 2}, at, outline.withAlpha(static_cast<uint8_t>(a * outline.a)));
    r.drawText(text, at0, at, color.withAlpha(static_cast<uint8_t>(a * 255)));
}

std::unique_ptr<Toast> makeToast(std::string text) {
    auto t = std::make_unique<Toast>(std::move(text));
    t->setRect({kToastPad, Toast::kStartTop - 4, 720 - 2 * kToastPad, 64});
    t->align = eng::Align::Center;
    t->fontSize = 30;
    t->fit = true;  // a long message in smaller type, never past its plate
    t->minFontSize = 16;
    t->color = eng::Color::rgb(0xFFF4D6);
    t->outline = eng::Color::rgb(0x000000, 220);
    return t;
}

// --- Floating texts ---

FloatingText::FloatingText(std::string name, eng::Color colour) : eng::Label(std::move(name)) {
    mouse = Mouse::Ignore;
    size = {kEnemyLane, kLaneHeight};
    align = eng::Align::Center;
    fontSize = 26;
    fit = true;
    minFontSize = 20;  // what every text on the field keeps: a long number runs past its box instead
    color = colour;
    outline = eng::Color::rgb(0x000000, 180);
    timer_ = make<eng::Timer>("删除计时器", kLifetime, true, true);
    timer_->timeout.connect(life(), [this] { queueFree(); });
}

void FloatingText::describeFields() {
    auto& f = fields();
    f.bind("num", num);
    // The setter checks the whole value before it writes, so a malformed one leaves the old
    // Direction in place.
    f.add("Direction", [this] { return eng::Json::array({double(Direction.x), double(Direction.y)}); },
          [this](const eng::Json& j) {
              if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
              Direction = {j[0].get<float>(), j[1].get<float>()};
              return true;
          });
    f.add("Speed", [this] { return eng::Json(Speed); }, [this](const eng::Json& j) {
        if (!j.is_number_integer()) return false;
        Speed = j.get<int64_t>();
        return true;
    });
}

// The order matters: takeLane measures the text that showText has just set. start_ is kept so that
// feed can put the figure back where it began.
void FloatingText::onEnter() {
    showText();
    takeLane();
    start_ = position;
    if (eng::SceneTree* t = tree()) fedFrame_ = t->frameCount();
}

// A text last fed in frame 100 takes hits in frames 100 and 101 and refuses one in 102. The sum
// grows from total_, not from num, so the creator must call setTotal with the first amount. The
// stagger is kept, and restarting the timer gives the text a full lifetime from the latest hit.
bool FloatingText::feed(Number more) {
    eng::SceneTree* t = tree();
    if (!t || isQueuedForRemoval() || t->frameCount() > fedFrame_ + 1) return false;
    fedFrame_ = t->frameCount();
    total_ = total_ + more;
    num = format(total_);
    showText();
    position = start_;
    timer_->start();
    return true;
}

void FloatingText::showText() { text = num; }

void FloatingText::fixedUpdate(double dt) {
    position += Direction * static_cast<float>(static_cast<double>(Speed) * dt);
}

eng::Vec2 FloatingText::centreAt(eng::Vec2 stagger) const {
    // For a position of (100, 300) and no stagger the centre is (200, 314): the anchor adds (100,
    // 20) and the lift takes off 6.
    return {position.x + kAnchor.x + stagger.x, position.y + kAnchor.y - kLift + stagger.y};
}

eng::Rect FloatingText::shownRect() const {
    eng::Vec2 c = centreAt(stagger_);
    eng::Vec2 base = parent() ? parent()->globalPosition() : eng::Vec2{};
    return {base.x + c.x - size.x / 2, base.y + c.y - size.y / 2, size.x, size.y};
}

float FloatingText::textWidth() const {
    // A generous estimate (the drawn type is at most this wide); a long text shrinks to the lane.
    return std::min(size.x, eng::estimateText(text, fontSize).x);
}

void FloatingText::takeLane() {
    eng::Node* layer = parent();
    if (!layer) return;
    // The lane's width is chosen by the parent layer's name, so renaming that layer would give
    // heroes the narrower enemy lane.
    size.x = layer->name() == "UI图层" ? kHeroLane : kEnemyLane;
    // The lowest start clear of this actor's other texts, in the middle of the lane or to either
    // side where a short number leaves room; when there is none, the one farthest from them.
    const float w = textWidth(), side = std::max(0.f, (size.x - w) / 2);
    // The others are found once, not once per place tried: a failing dynamic_cast is dear.
    struct Other {
        eng::Vec2 centre;
        float width;
    };
    // The list is kept between calls to reuse its memory, so it must be emptied before each use.
    static thread_local std::vector<Other> others;
    others.clear();
    for (const auto& n : layer->children()) {
        auto* other = dynamic_cast<const FloatingText*>(n.get());
        if (!other || other == this || other->isQueuedForRemoval()) continue;
        others.push_back({other->centreAt(other->stagger_), other->textWidth()});
    }
    eng::Vec2 best{}, tried{};
    float bestGap = -1;
    // Tries heights 0, 6, 12 and so on up to 108, the last step within kMaxStagger, and at each
    // one the middle before the sides. If one 40 px text sits exactly at the first place, a 40 px
    // newcomer overlaps it even when shifted 14 px sideways, so it goes up until the gap is 30.
    for (float up = 0; up <= kMaxStagger; up += kStaggerStep) {
        for (float dx : {0.f, -side, side}) {
            tried = {dx, -up};
            eng::Vec2 c = centreAt(tried);
            float gap = 1e9f;
            for (const Other& o : others) {
                // Texts that do not overlap sideways cannot collide at any height. If none
                // overlaps, gap keeps its huge start value and the place is accepted at once.
                if (std::abs(o.centre.x - c.x) >= (w + o.width) / 2) continue;
                gap = std::min(gap, std::abs(o.centre.y - c.y));
            }
            if (gap >= kLine) {
                stagger_ = tried;
                return;
            }
            // The strict comparison keeps the earlier, lower place when two are equally far from
            // the others.
            if (gap > bestGap) {
                bestGap = gap;
                best = tried;
            }
            if (side <= 0) break;
        }
    }
    stagger_ = best;
}

void FloatingText::draw(eng::Renderer& r) {
    eng::Rect box = shownRect();
    const int at = std::max(fittedFontSize(r), minFontSize);
    eng::Vec2 m = r.measureText(text, at);
    eng::Vec2 topLeft{std::round(box.x + (box.w - m.x) / 2), std::round(box.y + (box.h - m.y) / 2)};
    // A plate under the figure: red on sand or snow does not read by its shadow alone.
    r.fillRect({topLeft.x - 4, topLeft.y, m.x + 8, m.y}, eng::Color::rgb(0x080a12, 190));
    if (outline.a) r.drawText(text, topLeft + eng::Vec2{1, 1}, at, outline);
    r.drawText(text, topLeft, at, color);
}

std::unique_ptr<FloatingText> make红色飘浮字体() {
    return std::make_unique<FloatingText>("红色飘浮字体", eng::Color::rgb(0xFF5A4A));
}

std::unique_ptr<FloatingText> make绿色飘浮字体() {
    return std::make_unique<FloatingText>("绿色飘浮字体", eng::Color::rgb(0x3DDC5A));
}

// --- Skill text ---

SkillText::SkillText() : FloatingText("技能通用颜色字体", eng::Color::rgb(0xFFFFFF)) {}

void SkillText::describeFields() {
    // The base fields are registered first, so num, Direction and Speed stay available beside the
    // skill's own.
    FloatingText::describeFields();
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
              // The new table is built aside and moved in only when every entry has passed, so one
              // bad colour leaves the old table whole.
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

// The first entry with the wanted name wins. The text joins name and figure: takeLane estimates
// its width from it, though draw sets the two on separate lines.
void SkillText::showText() {
    for (auto& [name, c] : 字体颜色文件)
        if (name == 字体颜色) {
            color = eng::Color::fromFloat(c.r, c.g, c.b, c.a);
            break;
        }
    text = 技能名字 + num;
}

std::pair<eng::Rect, eng::Rect> SkillText::lineRects(eng::Renderer& r) const {
    eng::Rect box = shownRect();
    eng::Vec2 name = r.measureText(技能名字, kNameSize), figure = r.measureText(num, kFigureSize);
    // The figure sits where a plain number would; the name stands on it.
    eng::Rect f{std::round(box.x + (box.w - figure.x) / 2), std::round(box.y + (box.h - figure.y) / 2), figure.x,
                figure.y};
    eng::Rect n{std::round(box.x + (box.w - name.x) / 2), f.y - name.y, name.x, name.y};
    return {n, f};
}

void SkillText::draw(eng::Renderer& r) {
    // Without a name there is only the figure, so the plain one-line drawing serves.
    if (技能名字.empty()) return FloatingText::draw(r);
    auto [n, f] = lineRects(r);
    // One plate spans both lines, from the leftmost to the rightmost edge, since either the name
    // or the figure may be the wider.
    const float left = std::min(n.x, f.x), right = std::max(n.x + n.w, f.x + f.w);
    r.fillRect({left - 5, n.y - 1, right - left + 10, f.y + f.h - n.y + 2}, eng::Color::rgb(0x080a12, 150));
    for (auto [line, at, size] : {std::tuple{&技能名字, n, kNameSize}, std::tuple{&num, f, kFigureSize}}) {
        r.drawText(*line, {at.x + 1, at.y + 1}, size, outline);
        r.drawText(*line, {at.x, at.y}, size, color);
    }
}

std::unique_ptr<SkillText> make技能通用颜色字体() { return std::make_unique<SkillText>(); }

// --- Makers ---

void CreateTipsService::创建提示框(eng::Node* parent, const std::string& text) const {
    // Without a parent the message is dropped; otherwise the parent takes ownership.
    if (!parent) return;
    parent->add(makeToast(text));
}

void ShowSkillHurtService::创建提示(const std::string& skillName, Number damage, const std::string& colourName,
                                  eng::Vec2 position, eng::Node* parent) const {
    if (!parent) return;
    // The same skill still striking this actor on the next frame adds to the figure it shows.
    for (const auto& n : parent->children())
        if (auto* shown = dynamic_cast<SkillText*>(n.get()); shown && shown->技能名字 == skillName && shown->feed(damage))
            return;
    auto t = make技能通用颜色字体();
    // All of this is set before add, because entering play reads the name, figure, colour and
    // position. setTotal seeds the sum: 50 here and a later feed of 30 make 80.
    t->技能名字 = skillName;
    t->num = format(damage);
    t->setTotal(damage);
    t->字体颜色 = colourName;
    t->position = position;
    parent->add(std::move(t));
}

}  // namespace game
