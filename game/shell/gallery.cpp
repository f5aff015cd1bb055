/*
 * Builds one static scene that shows the engine's controls side by side, each given fixed sample
 * values, so it needs no game state, save or image store. The upper part is a column whose rows
 * are handed out from top to bottom by a running offset; the generated art, the floating numbers
 * and the overlay panel sit at fixed coordinates. No signals are connected here, so the buttons
 * carry no action of their own.
 */
#include "game/shell/gallery.h"

#include "engine/core/timer.h"
#include "engine/scene/animated_sprite.h"
#include "engine/ui/controls.h"
#include "game/art/background.h"
#include "game/art/icons.h"
#include "game/art/sprite.h"
#include "game/battle/hero_looks.h"
#include "game/ui/toast.h"

namespace game {

std::unique_ptr<eng::Node> buildGallery() {
    using namespace eng;
    // The scene owns every control made below; the raw pointers only serve to set them up and stay
    // valid while their nodes live.
    auto scene = std::make_unique<Node>("控件展示");
    auto* bg = scene->make<Panel>("背景", Vec2{720, 1280});
    bg->fill = Color::rgb(0x151b28);
    bg->borderWidth = 0;

    auto* title = scene->make<Label>("Title", "控件一览");
    title->setRect({0, 20, 720, 70});
    title->align = Align::Center;
    title->fontSize = 44;
    title->color = theme().accent;

    float y = 110;
    // Hands out the top of the next row, then moves y past it plus a gap of 16: row(40) returns
    // 110 and leaves y at 166. The order of the calls is therefore the order on screen.
    auto row = [&](float h) {
        float at = y;
        y += h + 16;
        return at;
    };

    auto* label = scene->make<Label>("标签", "标签：当前状态：空闲  Level 5");
    label->setRect({40, row(40), 640, 40});

    // Taken once and shared, since a call per button would put each on a lower row.
    float by = row(70);
    auto* normal = scene->make<Button>("按钮", "上阵");
    normal->setRect({40, by, 150, 64});
    auto* hovered = scene->make<Button>("悬停", "悬停");
    hovered->setRect({210, by, 150, 64});
    // States that normally come from the pointer are set by hand, so they can be seen side by
    // side.
    hovered->hovered = true;
    auto* held = scene->make<Button>("按下", "按下");
    held->setRect({380, by, 150, 64});
    held->held = true;
    auto* off = scene->make<Button>("禁用", "禁用");
    off->setRect({550, by, 130, 64});
    off->disabled = true;

    auto* bar = scene->make<ProgressBar>("进度条", Vec2{640, 28});
    bar->position = {40, row(28)};
    bar->maxValue = 100;
    bar->setValue(64);
    bar->showPercent = true;

    auto* slider = scene->make<Slider>("滑块", Vec2{640, 40});
    slider->position = {40, row(40)};
    slider->maxValue = 1;
    slider->step = 0.01;
    slider->setValue(0.3);

    auto* spin = scene->make<SpinBox>("数量", Vec2{260, 60});
    spin->position = {40, row(60)};
    spin->minValue = 1;
    spin->maxValue = 99;
    spin->setValue(12);

    auto* entry = scene->make<TextEntry>("输入框", Vec2{640, 60});
    entry->position = {40, row(60)};
    entry->placeholder = "请输入兑换码";
    auto* typed = scene->make<TextEntry>("已输入", Vec2{640, 60});
    typed->position = {40, row(60)};
    typed->text = "VIP888 兑换";

    auto* menu = scene->make<MenuButton>("探索", "起源之地");
    menu->setRect({40, row(64), 300, 64});
    menu->items = {"起源之地", "无尽沙海（5级）", "无尽沙海（10级）"};

    float gy = row(200);
    auto* scroll = scene->make<ScrollArea>("滚动区域", Vec2{640, 200});
    scroll->position = {40, gy};
    scroll->back = Color::rgb(0x0d1119);
    auto* grid = scroll->make<Grid>("英雄背包格子", 6);
    // Fourteen cells at six to a row make three rows, at least 288 high against a view of 200,
    // which leaves something to scroll.
    for (int i = 0; i < 14; ++i) {
        auto* cell = grid->make<Button>(std::to_string(i), std::to_string(i));
        cell->size = {96, 96};
    }
    grid->layout();  // the content must have its size before it can be scrolled
    scroll->setScroll({0, 40});

    auto* log = scene->make<RichTextLog>("rich_text_label", Vec2{640, 150});
    log->position = {40, row(150)};
    log->appendText("物理攻击对敌人造成57\n法术攻击对敌人造成52.25\n敌人发起了进攻伤害值:8\n英雄获得经验+10\n");

    // Generated pictures: a stage backdrop strip, item icons as image buttons, a fighter.
    auto* bgStrip = scene->make<ImageRect>("背景地图", art::makeBackground(art::backgroundPreset(1)));
    bgStrip->setRect({40, 1040, 300, 220});
    bgStrip->keepAspect = false;
    const art::ItemShape shapes[] = {art::ItemShape::Potion, art::ItemShape::Book, art::ItemShape::Gem};
    const Color colours[] = {Color::rgb(0xd83a3a), Color::rgb(0x3a8ed8), Color::rgb(0xe04070)};
    for (int i = 0; i < 3; ++i) {
        auto* icon = scene->make<ImageButton>("物品" + std::to_string(i),
                                              art::makeIcon(art::itemIcon(shapes[i], colours[i])));
        // The icons start at x 360, 470 and 580; the last is disabled for comparison.
        icon->setRect({360 + 110.f * i, 920, 96, 96});
        icon->disabled = i == 2;
    }
    auto* hero = scene->make<AnimatedSprite>("托尔斯", art::makeSprite(heroRecipe(1)));
    // The middle of the backdrop strip: 40 + 300 / 2 and 1040 + 220 / 2.
    hero->position = {190, 1150};
    hero->play("attack1");

    auto* red = scene->add(make红色飘浮字体());
    red->num = "-7.5";
    red->position = {90, 1040};
    auto* green = scene->add(make绿色飘浮字体());
    green->num = "50";
    green->position = {170, 1040};

    auto* layer = scene->make<OverlayLayer>("UI", 5);
    auto* panel = layer->make<Panel>("面板", Vec2{320, 180});
    panel->position = {360, 1040};
    auto* pl = panel->make<Label>("提示内容", "覆盖层上的面板");
    pl->setRect({0, 20, 320, 60});
    pl->align = Align::Center;
    auto* close = panel->make<Button>("close", "关闭");
    // Relative to the panel, and centred in its width: (320 - 140) / 2 = 90.
    close->setRect({90, 100, 140, 56});
    layer->add(makeToast("上阵成功"));
    (void)menu;
    return scene;
}

}  // namespace game
