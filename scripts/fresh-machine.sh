#!/usr/bin/env bash
# Proves the README's test command on a really fresh Debian 12 machine: makes a minimal Debian 12
# root with debootstrap from this machine's own apt sources, clones the project's committed work
# into it and runs `bash scripts/kolmirt.sh test` there as root with a clean environment (no
# LANG, no DISPLAY), so that a package missing from scripts/debian-packages.txt or a step that
# leans on the caller's set-up fails here. Removes the root afterwards.
#   scripts/fresh-machine.sh         (as root)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "fresh-machine.sh makes a root with debootstrap and chroot: run it as root" >&2; exit 1; }

if ! command -v debootstrap >/dev/null; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap
fi

# The mirror of this machine's Debian sources (deb822 or one-line form), not its security one.
mirror=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
  grep -v security | head -n 1 || true)
[ -n "$mirror" ] || mirror=$(sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\?\([^[:space:]]*\).*/\2/p' \
  /etc/apt/sources.list 2>/dev/null | grep -v security | head -n 1 || true)
[ -n "$mirror" ] || { echo "no Debian mirror found in this machine's apt sources" >&2; exit 1; }

root=$(mktemp -d "${KOLMIRT_FRESH_DIR:-/var/tmp}/kolmirt-fresh.XXXXXX")
# The root of a machine: other users (the database server's own among them) may pass through it.
chmod 755 "$root"
mounted=()
cleanup() {
  # Whatever the tests left running there (a virtual display, an office) holds the mounts.
  local proc
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && kill -9 "${proc#/proc/}" 2>/dev/null
  done
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -R -l "${mounted[i]}" 2>/dev/null || true
  done
  # Never remove the root while anything is still mounted in it: /dev is the machine's own.
  if findmnt -rn -o TARGET | grep -q "^$root/"; then
    echo "fresh-machine.sh: $root still has mounts; left in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT

echo "fresh-machine: a minimal Debian 12 root from $mirror"
started=$(date +%s)
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
  { cat "$root.debootstrap.log" >&2; rm -f "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
echo "fresh-machine: root made in $(($(date +%s) - started)) s"

# The same package sources as this machine, and its name service.
rm -f "$root/etc/apt/sources.list"
cp /etc/apt/sources.list.d/*.sources "$root/etc/apt/sources.list.d/" 2>/dev/null || true
[ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$root/etc/apt/"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# What is committed, cloned as a user would clone it.
git clone -q --no-hardlinks "$top" "$root/root/kolmirt"

mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount -t sysfs sysfs "$root/sys" && mounted+=("$root/sys")
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" && mounted+=("$root/dev")

echo "fresh-machine: the README's test command, as root, with a clean environment"
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  KOLMIRT_JOBS="$(nproc)" bash -c 'cd /root/kolmirt && bash scripts/kolmirt.sh test'
echo "fresh-machine: passed in $(($(date +%s) - started)) s"
