#!/bin/sh
# With no display to open, the game says so in its own line, with nothing from the libraries before
# it, plays the demo and ends by saying how to play for real: with no DISPLAY, and with a stale one.
#   no_display.sh CANGLAN WORKDIR
set -eu
game=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
n=77  # a display number with no X server
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
fail=0
for display in "" ":$n"; do
    # The demo keeps its saves in a folder of its own under TMPDIR, removed when it ends.
    if ! env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER DISPLAY="$display" TMPDIR="$work" \
        HOME="$work" "$game" >"$work/out" 2>"$work/err"; then
        echo "DISPLAY='$display': exited $?"; fail=1
    fi
    if [ -s "$work/err" ]; then echo "DISPLAY='$display': wrote to stderr:"; cat "$work/err"; fail=1; fi
    if [ "$(head -n 1 "$work/out")" != "No display found: playing a short demo headless instead." ]; then
        echo "DISPLAY='$display': the first line is not ours: $(head -n 1 "$work/out")"; fail=1
    fi
    if ! tail -n 2 "$work/out" | grep -q "To play, run ./play.sh"; then
        echo "DISPLAY='$display': the demo does not end by saying how to play"; tail -n 2 "$work/out"; fail=1
    fi
    left=$(find "$work" -mindepth 1 -not -name out -not -name err)
    if [ -n "$left" ]; then echo "DISPLAY='$display': left behind: $left"; fail=1; fi
done
exit $fail
