#!/usr/bin/env bash
# Renders every screen and panel of the game to PNGs in DIR, headless, plus one contact sheet of
# them all (DIR/contact_sheet.png), so anyone can look at the whole game in one picture:
#   tools/screens.sh DIR
#   CANGLAN       the game to run (default build/canglan; tools/build.sh makes it)
# The shots come from two launches on a scratch data directory (the online notice needs a quit
# through 下线挂机 and a later start); nothing of the player's own data is touched.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -eq 1 ] || { echo "usage: tools/screens.sh DIR" >&2; exit 2; }
mkdir -p "$1"
out="$(cd "$1" && pwd)"
game=${CANGLAN:-$root/build/canglan}
[ -x "$game" ] || { echo "no game at $game: run tools/build.sh first (or set CANGLAN)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"

# The sheet maker: SDL2_image and SDL2_ttf, which the game itself is built with.
sheet="$work/contact_sheet"
c++ -O2 -std=c++20 "$root/tools/contact_sheet.cpp" -o "$sheet" $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)

all_stages='["起源之地","无尽沙海（5级）","无尽沙海（10级）","灰岩疆域（15级）","灰岩疆域（20级）","冰河石域（25级）","冰河石域（30级）","绿冥骸穴（35级）","绿冥骸穴（40级）","荒骸废墟（45级）","荒骸废墟（50级）","火骸之地（55级）","火骸之地（60级）","焚骸残境（65级）","焚骸残境（70级）","沙海遗秘（75级）","沙海遗秘（80级）"]'

# Launch one: every screen reachable in one sitting, then a quit through 下线挂机.
cat >"$work/first.txt" <<EOF
frames 30
shot $out/01-登录.png
set EnemyState.关卡信息 $all_stages
frames 30
login 200
frames 2
shot $out/02-主界面-新玩家.png
set HeroLattice.GetHeroIcon ["hero:1","hero:11","hero:12","hero:0"]
set HeroData.金石 1234567890123456789
set HeroData.红宝石数量 9876543210
frames 1
press 物品
frames 1
shot $out/03-物品-空.png
press 兽魂
frames 1
shot $out/04-兽魂-空.png
set Wup.物品背包 ["item:0","item:1","item:2","item:3","item:4","item:5"]
set Wup.物品数量 [9999,20,3,5,12,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]
set Shouhundata.ImageIcon ["soul:0","soul:1","soul:2","soul:3","soul:4","soul:5","soul:6","soul:7","soul:8","soul:9","soul:10","soul:11","soul:12","soul:13","soul:14","soul:15","soul:16","soul:17","soul:18"]
frames 2
press 物品
frames 1
shot $out/05-物品.png
press 物品背包格子/0
frames 1
shot $out/06-物品面板.png
press 物品面板/close
frames 1
press 兽魂
frames 1
shot $out/07-兽魂.png
press 兽魂/17
frames 1
shot $out/08-兽魂面板.png
press 兽魂面板/close
frames 1
press 英雄
frames 1
shot $out/09-英雄.png
set Hero.托尔斯.Lv 15
press 英雄背包格子/0
frames 1
shot $out/10-英雄面板.png
press 英雄面板/洗练属性
frames 1
shot $out/11-淬炼属性分页.png
press 淬炼属性分页/close
frames 1
press 英雄面板/close
frames 1
press 英雄背包格子/1
press 英雄面板/up
frames 1
press 英雄背包格子/2
press 英雄面板/up
frames 1
press 英雄背包格子/3
press 英雄面板/up
frames 1
press 阵容查看
frames 1
shot $out/12-阵容查看.png
press 兽魂查看
frames 1
shot $out/13-兽魂查看.png
press 英雄
press 探索
frames 1
shot $out/14-探索列表.png
press 探索
frames 1
press 底部按钮/菜单
frames 1
shot $out/15-菜单.png
press 菜单面板/下线挂机
frames 1
shot $out/16-下线挂机.png
press 下线挂机/close
frames 1
press 菜单面板/每日福利
frames 1
shot $out/17-每日福利.png
press 每日福利/close
frames 1
press 菜单面板/兽魂商城
frames 1
shot $out/18-兽魂商城.png
press 兽魂商城/to_1
frames 1
shot $out/19-兽魂商城提示小面板.png
press 兽魂商城提示小面板/close
frames 1
press 兽魂商城/close
frames 1
press 菜单面板/辅助
frames 1
shot $out/20-辅助功能.png
press 辅助功能/close
frames 1
press 菜单面板/物品商城
frames 1
shot $out/21-物品商城.png
press 物品商城/表格容器/0
frames 1
shot $out/22-购买物品第二页.png
press 购买物品第二页/购买
frames 1
shot $out/23-购买成功提示.png
press 购买物品第二页/close
frames 1
press 物品商城/close
frames 1
press 菜单面板/羁绊查看
frames 1
shot $out/24-羁绊查看.png
press 羁绊查看/close
frames 1
press 菜单面板/英雄商城
frames 1
shot $out/25-英雄商城.png
press 英雄商城/close
frames 1
press 菜单面板/close
frames 1
press 底部按钮/兑换码
frames 1
shot $out/26-兑换码.png
press 兑换码/close
frames 1
press 底部按钮/音效调节
frames 1
shot $out/27-音效调节.png
press 音效调节/close
frames 1
press 底部按钮/攻略
frames 1
shot $out/28-攻略.png
press 攻略/close
frames 1
select 探索 1
seconds 8.3
shot $out/29-战斗-5级.png
press 停止探索
frames 1
shot $out/30-停止探索面板.png
press 停止探索面板/确定
frames 2
press 英雄背包格子/1
press 英雄面板/up
frames 1
press 英雄背包格子/2
press 英雄面板/up
frames 1
press 英雄背包格子/3
press 英雄面板/up
frames 1
set Hero.幻灵剑主.MaxHp 100000000
set Hero.光神.MaxHp 100000000
set Hero.赛博夜影.MaxHp 100000000
set Hero.幻灵剑主.Hp 100000000
set Hero.光神.Hp 100000000
set Hero.赛博夜影.Hp 100000000
frames 1
select 探索 16
seconds 6.3
shot $out/31-战斗-80级.png
set Hero.幻灵剑主.AttackDamage 100000
set Hero.光神.AttackDamage 100000
set Hero.赛博夜影.AttackDamage 100000
set Hero.幻灵剑主.SpellDamage 100000
set Hero.光神.SpellDamage 100000
set Hero.赛博夜影.SpellDamage 100000
seconds 42
set Hero.幻灵剑主.AttackDamage 100
set Hero.光神.AttackDamage 100
set Hero.赛博夜影.AttackDamage 100
set Hero.幻灵剑主.SpellDamage 100
set Hero.光神.SpellDamage 100
set Hero.赛博夜影.SpellDamage 100
seconds 3.3
shot $out/32-首领战.png
press 底部按钮/菜单
press 菜单面板/下线挂机
frames 1
clock =1767226000
press 下线挂机/退出
frames 1
EOF

# Launch two, three hours later: the online notice over the main screen.
cat >"$work/second.txt" <<EOF
frames 70
shot $out/33-上线提示.png
EOF

run() {
    if ! "$game" --headless --data-dir "$data" --seed 1 --clock "$2" --script "$1" >"$work/log.txt" 2>&1; then
        echo "the game stopped on $(basename "$1"):" >&2
        grep -E "^(error|expect failed)" "$work/log.txt" >&2 || tail -20 "$work/log.txt" >&2
        exit 1
    fi
}
rm -f "$out"/[0-9][0-9]-*.png
run "$work/first.txt" 1767225600
run "$work/second.txt" 1767236800

font=$(fc-match -f '%{file}' 'WenQuanYi Micro Hei:lang=zh-cn' 2>/dev/null || true)
shopt -s nullglob
shots=("$out"/[0-9][0-9]-*.png)
"$sheet" "$out/contact_sheet.png" "$font" 6 240 "${shots[@]}"
echo "${#shots[@]} screens in $out, all of them on $out/contact_sheet.png"
