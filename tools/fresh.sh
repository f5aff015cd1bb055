#!/usr/bin/env bash
# The two commands on a machine that has nothing: makes a minimal Debian 12 (bookworm) with
# debootstrap, clones this checkout's current commit into it, and runs ./test.sh and then ./play.sh
# there as root with no display. Prints each phase's time and fails when either command fails.
# Takes a good many minutes (apt and the builds); run it when set-up, dependencies or the web build
# change. Needs root (debootstrap, chroot, mounts); uncommitted changes are not part of the check.
#   tools/fresh.sh [--keep] [--play]
#   --keep                leaves the new system's folder in place, to look inside
#   --play                runs ./play.sh alone: what a player's set-up costs
#   CANGLAN_FRESH_CACHE   where the base system's tarball is kept (default ~/.cache/canglan-fresh);
#                         later runs start from a copy of it, so delete it to follow Debian's updates
#   CANGLAN_FRESH_MIRROR  the Debian mirror (default http://deb.debian.org/debian)
#   CANGLAN_FRESH_CPUS    the CPUs the new system may use, as a taskset list (default all), e.g. 0-7
#                         for a machine of eight cores
#   CANGLAN_FRESH_DIR     the folder to make the system in (default a new one under /var/tmp)
set -euo pipefail
cd "$(dirname "$0")/.."
keep=false
commands=(./test.sh ./play.sh)
for a in "$@"; do
    case "$a" in
        --keep) keep=true ;;
        --play) commands=(./play.sh) ;;
        *) echo "usage: tools/fresh.sh [--keep] [--play]" >&2; exit 2 ;;
    esac
done
[ "$(id -u)" -eq 0 ] || { echo "tools/fresh.sh needs root (debootstrap, chroot and mounts)" >&2; exit 2; }
suite=bookworm
mirror=${CANGLAN_FRESH_MIRROR:-http://deb.debian.org/debian}
cache=${CANGLAN_FRESH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/canglan-fresh}
base=$cache/$suite-$(dpkg --print-architecture)-minbase.tar
commit=$(git rev-parse HEAD)
git diff --quiet HEAD || echo "note: uncommitted changes are left out; checking $commit"
if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

root=${CANGLAN_FRESH_DIR:-$(mktemp -d /var/tmp/canglan-fresh-XXXXXX)}
mkdir -p "$root"
chmod 755 "$root"  # a root folder, readable by apt's own user
root=$(realpath "$root")
[ -z "$(ls -A "$root")" ] || { echo "$root is not empty" >&2; exit 2; }

phases=()
phase_start=0
begin() { phase_name=$1; phase_start=$(date +%s); echo "== $1"; }
end() {
    local s=$(($(date +%s) - phase_start))
    phases+=("$(printf '%-16s %3dm %02ds  %s' "$phase_name" $((s / 60)) $((s % 60)) "$1")")
}

mounted() { awk -v r="$root" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/self/mounts; }
cleanup() {
    local rc=$?
    # Whatever is still running inside (a daemon a package started, a browser left over) stops
    # first, or its mounts stay busy.
    local killed=false
    for p in /proc/[0-9]*; do
        if [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ]; then
            kill -KILL "${p#/proc/}" 2>/dev/null || true
            killed=true
        fi
    done
    if $killed; then sleep 1; fi
    for m in $(mounted | sort -r); do umount "$m" 2>/dev/null || umount -l "$m" || true; done
    if [ -n "$(mounted)" ]; then
        echo "still mounted under $root, left in place:" >&2
        mounted >&2
    elif $keep; then
        echo "the system is kept in $root"
    else
        rm -rf --one-file-system "$root"
    fi
    if [ ${#phases[@]} -gt 0 ]; then
        echo "== phases on $commit"
        printf '  %s\n' "${phases[@]}"
    fi
    exit $rc
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [ -f "$base" ]; then
    begin "base (cached)"
    tar -xpf "$base" --numeric-owner -C "$root"
    chmod 755 "$root"
    end "from $base"
else
    begin "base (new)"
    debootstrap --variant=minbase "$suite" "$root" "$mirror"
    rm -f "$root"/var/cache/apt/archives/*.deb
    mkdir -p "$cache"
    tar -cpf "$base.part" --numeric-owner -C "$root" .
    mv "$base.part" "$base"
    end "debootstrap from $mirror, kept in $base"
fi

begin clone
git clone --quiet --no-checkout --no-hardlinks . "$root/root/canglan"
git -C "$root/root/canglan" checkout --quiet --detach "$commit"
end "$commit"

# What a fresh machine shares with its host: the kernel's views, the network's name servers, and
# the certificates Node is told to trust (Debian's ca-certificates rewrites /etc/ssl/certs as it
# installs, so they get a path of their own).
mount --bind /proc "$root/proc"
mount --bind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
rm -f "$root/etc/resolv.conf"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
env=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin TERM="${TERM:-dumb}" LANG=C.UTF-8)
if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f "$NODE_EXTRA_CA_CERTS" ]; then
    mkdir -p "$root/usr/local/share/node-extra-ca"
    cp -L "$NODE_EXTRA_CA_CERTS" "$root/usr/local/share/node-extra-ca/extra.crt"
    env+=(NODE_EXTRA_CA_CERTS=/usr/local/share/node-extra-ca/extra.crt)
fi
cpus=()
[ -n "${CANGLAN_FRESH_CPUS:-}" ] && cpus=(taskset -c "$CANGLAN_FRESH_CPUS")

failed=()
inside() {
    begin "$1"
    # In the background, so that a signal to this script is handled at once, not after the command.
    "${cpus[@]}" env -i "${env[@]}" chroot "$root" /bin/bash -c "cd /root/canglan && $1" &
    if wait $!; then
        end "passed, the system now $(du -sxh "$root" | cut -f1)"
    else
        end "FAILED ($?)"
        failed+=("$1")
    fi
}
for c in "${commands[@]}"; do inside "$c"; done

if [ ${#failed[@]} -gt 0 ]; then
    echo "failed on a fresh Debian 12: ${failed[*]}" >&2
    exit 1
fi
echo "passed on a fresh Debian 12: ${commands[*]}"
