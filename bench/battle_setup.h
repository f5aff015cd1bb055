#pragma once
// The screen the drawing benchmarks draw: three strong heroes deployed from the hero bag, stage 80
// chosen, as a player's screen shows through most of a game. A script for eng::ScriptDriver with
// the store's commands.
namespace bench {

inline const char* kBattleSetUp =
    "set EnemyState.关卡信息 [\"起源之地\",\"无尽沙海（5级）\",\"沙海遗秘（80级）\"]\n"
    "set HeroLattice.GetHeroIcon [\"hero:1\",\"hero:0\",\"hero:2\"]\n"
    "frames 70\n"
    "login 200\n"
    "frames 2\n"
    "set Hero.托尔斯.MaxHp 100000000\n"
    "set Hero.赛博夜影.MaxHp 100000000\n"
    "set Hero.影王.MaxHp 100000000\n"
    "press 英雄背包格子/0\nframes 1\npress 英雄面板/up\nframes 1\n"
    "press 英雄背包格子/1\nframes 1\npress 英雄面板/up\nframes 1\n"
    "press 英雄背包格子/2\nframes 1\npress 英雄面板/up\nframes 1\n"
    "select 探索 2\n"
    "frames 10\n";

}  // namespace bench
