#!/bin/sh
# The command line's guards, on the real program: one game per data folder, stop signals while a
# script waits on standard input, clock values out of range, and where saves go by default.
#   command_line.sh CANGLAN WORKDIR
set -u
game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$2
rm -rf "$work"
mkdir -p "$work"
fail=0
bad() { echo "FAIL: $*"; fail=1; }

# Starts a game reading its script from a fifo on $1 (data folder); the fifo stays open on fd 7.
start_waiting_game() {
    rm -f "$work/in" "$work/game.out"
    mkfifo "$work/in"
    "$game" --headless --data-dir "$1" --seed 1 --clock 1767225600 --script - <"$work/in" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    exec 7>"$work/in"
    # Up and waiting for its first line once its first scene is out (signals are handled by then).
    n=0
    while ! grep -q '^@0 scene' "$work/game.out" 2>/dev/null && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
}
# Waits up to $1 tenths of a second for the game to end; its status in $game_rc, or 124.
wait_game() {
    n=0
    while kill -0 "$game_pid" 2>/dev/null && [ $n -lt "$1" ]; do sleep 0.1; n=$((n + 1)); done
    if kill -0 "$game_pid" 2>/dev/null; then kill -KILL "$game_pid"; wait "$game_pid"; game_rc=124; else wait "$game_pid"; game_rc=$?; fi
}
sums() { (cd "$1" && find . -type f ! -name canglan.lock | sort | xargs md5sum); }

# --- one game per folder --------------------------------------------------------------------------
data=$work/held
start_waiting_game "$data"
printf 'frames 40\n' >&7
# The first game's own writes of those frames are out once the folder stands still.
before=$(sums "$data")
n=0
while sleep 0.3; now=$(sums "$data"); [ "$now" != "$before" ] && [ $n -lt 30 ]; do before=$now; n=$((n + 1)); done
printf 'frames 1\n' >"$work/one.txt"
"$game" --headless --data-dir "$data" --script "$work/one.txt" >"$work/second.out" 2>"$work/second.err"
rc=$?
[ $rc -eq 3 ] || bad "a second launch on a held folder exited $rc, not 3"
grep -q "already running on $data" "$work/second.err" || bad "the second launch did not say the folder is in use: $(cat "$work/second.err")"
[ "$(wc -l <"$work/second.err")" -eq 1 ] || bad "the second launch said more than one line"
[ -s "$work/second.out" ] && bad "the second launch played: $(head -3 "$work/second.out")"
"$game" --list-backups --data-dir "$data" >"$work/list.out" 2>&1 || bad "--list-backups failed on a held folder"
grep -q 'files' "$work/list.out" || bad "--list-backups listed nothing on a held folder: $(cat "$work/list.out")"
"$game" --restore-backup 1 --data-dir "$data" >/dev/null 2>"$work/restore.err"
rc=$?
[ $rc -eq 3 ] || bad "--restore-backup on a held folder exited $rc, not 3"
for op in --export-save --import-save; do
    "$game" $op "$work/whole-save.json" --data-dir "$data" >/dev/null 2>&1
    rc=$?
    [ $rc -eq 3 ] || bad "$op on a held folder exited $rc, not 3"
done
[ "$before" = "$(sums "$data")" ] || bad "a turned-away launch changed the held folder"
printf 'frames 5\nquit\n' >&7
exec 7>&-
wait_game 100
[ "$game_rc" -eq 0 ] || bad "the first game ended with $game_rc after the second was turned away"
grep -q ' quit' "$work/game.out" || bad "the first game did not quit as a game does"
# Free again once the first game has gone.
"$game" --headless --data-dir "$data" --script "$work/one.txt" >/dev/null 2>&1 || bad "the folder stayed held after its game quit"

# --- a stop signal while the script waits for its next line ---------------------------------------
# Sent at once after a line and after a pause, where a signal landing just before the read would
# block used to be lost until the next line.
for pause in 0 0 0.05 0.2 0.5; do
    start_waiting_game "$work/signal"
    printf 'frames 3\n' >&7
    sleep "$pause"
    kill -TERM "$game_pid"
    wait_game 100
    exec 7>&-
    [ "$game_rc" -eq 0 ] || bad "SIGTERM after ${pause}s while the script waited: ended with $game_rc (124: ignored)"
    grep -q ' quit' "$work/game.out" || bad "SIGTERM after ${pause}s did not quit as a game does"
done
start_waiting_game "$work/signal"
sleep 0.2
kill -INT "$game_pid"
wait_game 100
exec 7>&-
[ "$game_rc" -eq 0 ] || bad "SIGINT while the script waited: ended with $game_rc"

# --- clock values the game's clock cannot hold ----------------------------------------------------
for clock in 1e19 -1e19 9.2e18 1e13 nan inf -inf; do
    "$game" --headless --data-dir "$work/clock" --clock "$clock" --script "$work/one.txt" >/dev/null 2>"$work/clock.err"
    rc=$?
    [ $rc -eq 2 ] || bad "--clock $clock exited $rc, not 2"
    grep -q 'out of range' "$work/clock.err" || bad "--clock $clock: no clear line: $(cat "$work/clock.err")"
    [ -e "$work/clock" ] && bad "--clock $clock touched the data folder"
done
"$game" --headless --data-dir "$work/clock" --clock -1e12 --script "$work/one.txt" >/dev/null 2>&1 ||
    bad "--clock -1e12 (in range) was refused"

# --- where saves go by default --------------------------------------------------------------------
mkdir -p "$work/home" "$work/cwd"
(cd "$work/cwd" && HOME="$work/home" XDG_DATA_HOME=relative "$game" --headless --script "$work/one.txt" >/dev/null 2>&1)
[ -f "$work/home/.local/share/canglan/canglan.lock" ] || bad "a relative XDG_DATA_HOME was not ignored for HOME's folder"
[ -e "$work/cwd/relative" ] && bad "a relative XDG_DATA_HOME was used"
env -u HOME -u XDG_DATA_HOME "$game" --list-backups >/dev/null 2>"$work/nohome.err"
grep -q 'HOME is not set: saving in /' "$work/nohome.err" || bad "with no HOME the game did not say where it saves: $(cat "$work/nohome.err")"

exit $fail
