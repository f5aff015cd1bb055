#!/bin/sh
# With no display to open, the game says so in its own line, with nothing from the libraries before
# it, plays the demo and ends by saying how to play for real: with no DISPLAY, and with a stale one.
#   no_display.sh CANGLAN WORKDIR
set -eu
game=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
# A display number with no X server: no socket file, nor an abstract one, which a chroot shares with
# its host.
n=77
while [ -e "/tmp/.X11-unix/X$n" ] || grep -q "/tmp/.X11-unix/X$n\$" /proc/net/unix 2>/dev/null; do n=$((n + 1)); done
fail=0
for display in "" ":$n"; do
    # The demo keeps its saves in a folder of its own under TMPDIR, removed when it ends.
    # A window found after all would never end: the time limit makes it a failure.
    if ! env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER DISPLAY="$display" TMPDIR="$work" \
        HOME="$work" timeout 60 "$game" >"$work/out" 2>"$work/err"; then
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
