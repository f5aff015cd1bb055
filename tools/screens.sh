#!/usr/bin/env bash
# Renders every screen and panel of the game to PNGs in DIR, headless, plus one contact sheet of
# them all (DIR/contact_sheet.png), so anyone can look at the whole game in one picture:
#   tools/screens.sh DIR
#   CANGLAN       the game to run (default build/canglan; tools/build.sh makes it)
# The shots come from the launches in tools/screens/, on scratch data directories (the online
# notice needs a quit through 下线挂机 and a later start); nothing of the player's own data is
# touched.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -eq 1 ] || { echo "usage: tools/screens.sh DIR" >&2; exit 2; }
mkdir -p "$1"
out="$(cd "$1" && pwd)"
game=${CANGLAN:-$root/build/canglan}
[ -x "$game" ] || { echo "no game at $game: run tools/build.sh first (or set CANGLAN)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sheet maker: SDL2_image and SDL2_ttf, which the game itself is built with.
sheet="$work/contact_sheet"
c++ -O2 -std=c++20 "$root/tools/contact_sheet.cpp" -o "$sheet" $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf)

# Each launch is a script in tools/screens/, run in name order from DIR (so its shots land there),
# with the clock and data directory its line "# clock=T data=D" names: data=main is one directory shared by
# the launches that name it, data=new one of the script's own. The screens test runs the same.
run() {
    local script=$1 clock data
    clock=$(sed -n 's/^# clock=\([0-9]*\).*/\1/p' "$script")
    data=$(sed -n 's/^# clock=.* data=\([a-z]*\).*/\1/p' "$script")
    [ "$data" = main ] || data="$(basename "$script" .txt)"
    mkdir -p "$work/$data"
    if ! (cd "$out" && "$game" --headless --data-dir "$work/$data" --seed 1 --clock "$clock" --script "$script") \
        >"$work/log.txt" 2>&1; then
        echo "the game stopped on $(basename "$script"):" >&2
        grep -E "^(error|expect failed)" "$work/log.txt" >&2 || tail -20 "$work/log.txt" >&2
        exit 1
    fi
}
rm -f "$out"/[0-9][0-9]-*.png
for script in "$root"/tools/screens/*.txt; do run "$script"; done

font=$(fc-match -f '%{file}' 'WenQuanYi Micro Hei:lang=zh-cn' 2>/dev/null || true)
shopt -s nullglob
shots=("$out"/[0-9][0-9]-*.png)
"$sheet" "$out/contact_sheet.png" "$font" 6 240 "${shots[@]}"
echo "${#shots[@]} screens in $out, all of them on $out/contact_sheet.png"
