#!/bin/sh
# Every #include "game/…" inside game/ points down this order, bottom first: a folder may use itself
# and the folders before it, never one after. engine/ includes nothing of the game or the platform.
# Usage: include_floors.sh [SOURCE_ROOT]
floors="state art audio store ui save battle stages panels shell sim"

root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2
[ -d game ] && [ -d engine ] || { echo "include_floors: no game/ and engine/ under $root" >&2; exit 2; }

# Lines FILE:LINE:TEXT; a folder missing from the order is reported too, so a new one gets a place.
bad=$(
    for dir in game/*/; do printf 'game/%s/x:0:#folder\n' "$(basename "$dir")"; done
    grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"game/' game/
) 
bad=$(printf '%s\n' "$bad" | awk -v floors="$floors" '
    BEGIN { n = split(floors, f, " "); for (i = 1; i <= n; i++) rank[f[i]] = i }
    {
        split($0, p, "/"); from = p[2]
        if ($0 ~ /:#folder$/) {
            if (!(from in rank)) print "game/" from "/ has no floor: add it to the order in tests/include_floors.sh and the README"
            next
        }
        if (!(from in rank)) next
        to = $0; sub(/^[^"]*"game\//, "", to); sub(/\/.*/, "", to)
        if (!(to in rank) || rank[to] > rank[from]) print "up the floors (" from " -> " to "): " $0
    }')
engine=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"(game|platform|app)/' engine/)

if [ -n "$bad$engine" ]; then
    [ -n "$bad" ] && printf '%s\n' "$bad"
    [ -n "$engine" ] && printf 'engine/ must not include the game, the platform or the app:\n%s\n' "$engine"
    exit 1
fi
echo "include floors, bottom first: $floors"
