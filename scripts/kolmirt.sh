#!/usr/bin/env bash
# Sets the program up on Debian 12 and then starts it or runs its tests.
#   scripts/kolmirt.sh run    install what is missing, build, start on the demo bases
#   scripts/kolmirt.sh test   install what is missing, build, run all tests
set -euo pipefail

mode=${1:-run}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KOLMIRT_BUILD_DIR:-$top/build}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
while read -r pkg; do
  [ -n "$pkg" ] || continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < "$top/scripts/debian-packages.txt"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$jobs"

case "$mode" in
  run)
    exec "$build/bin/kolmirt" "${@:2}"
    ;;
  test)
    cd "$build"
    ctest --output-on-failure --parallel "$jobs" "${@:2}"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
