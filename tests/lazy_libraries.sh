#!/bin/sh
# A headless run loads neither the sound library nor the font stack; a shot loads the fonts only.
# They are opened at their first use, and a link line that named them again would undo that.
#   lazy_libraries.sh CANGLAN WORKDIR
set -eu
game=$1
work=$2
rm -rf "$work"
mkdir -p "$work/data"
printf 'frames 5\n' > "$work/plain.txt"
printf 'frames 5\nshot %s/shot.png\n' "$work" > "$work/shot.txt"

loaded() {  # the shared objects the dynamic loader opened for one run of a script
    LD_DEBUG=files "$game" --headless --data-dir "$work/data" --script "$1" 2>&1 >/dev/null |
        sed -n 's/.*file=\([^ ]*\) \[.*\];  generating link map.*/\1/p'
}

plain=$(loaded "$work/plain.txt")
shot=$(loaded "$work/shot.txt")
fail=0
echo "$plain" | grep -q 'libSDL2-2' || { echo "the loader's list of opened libraries is not readable here"; exit 1; }
for lib in libSDL2_mixer libSDL2_ttf libfontconfig; do
    if echo "$plain" | grep -q "$lib"; then echo "a headless run without a shot loaded $lib"; fail=1; fi
done
if echo "$shot" | grep -q libSDL2_mixer; then echo "a shot loaded libSDL2_mixer"; fail=1; fi
if ! echo "$shot" | grep -q libSDL2_ttf; then echo "a shot did not load libSDL2_ttf (fonts)"; fail=1; fi
exit $fail
