#!/usr/bin/env bash
# Sets the program up on Debian 12 and then starts it or runs its tests.
#   scripts/kolmirt.sh run    install what is missing, build, start on the demo bases
#   scripts/kolmirt.sh test   install what is missing, build, run all tests
#   scripts/kolmirt.sh sanitize   the same with AddressSanitizer and UndefinedBehaviorSanitizer,
#                                 in a build folder of its own
#   scripts/kolmirt.sh package    install what is missing, build, make the Debian package
#                                 build/kolmirt_<version>_amd64.deb and check it with lintian
set -euo pipefail

mode=${1:-run}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KOLMIRT_BUILD_DIR:-$top/build}
options=()
case "$mode" in
  run|test|package) ;;
  sanitize)
    build=${KOLMIRT_SANITIZE_BUILD_DIR:-$top/build-sanitize}
    options=(-DKOLMIRT_SANITIZE=ON)
    ;;
  *)
    echo "usage: $0 run|test|sanitize|package" >&2
    exit 2
    ;;
esac

source "$top/scripts/utf8-locale.sh"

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

jobs=${KOLMIRT_JOBS:-$(nproc)}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
cmake --build "$build" --parallel "$jobs"

case "$mode" in
  run)
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
      echo "Колмирт — программа с окнами: запустите эту команду в графическом сеансе (нужна переменная DISPLAY)" \
        "или попробуйте её на виртуальном экране: xvfb-run -a bash scripts/kolmirt.sh run" >&2
      echo "Kolmirt shows windows: run this command in a graphical session (DISPLAY must be set)," \
        "or try it on a virtual screen: xvfb-run -a bash scripts/kolmirt.sh run" >&2
      exit 1
    fi
    exec "$build/bin/kolmirt" "${@:2}"
    ;;
  test)
    cd "$build"
    ctest --output-on-failure --parallel "$jobs" "${@:2}"
    ;;
  sanitize)
    # Any finding fails its test. Debian's libraries have no frame pointers, so leaks are
    # traced the slow way, which the suppressions need to recognise them. Strict string checks
    # stay off: the X keyboard library reads its keymap names with strndup past their end.
    export ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:fast_unwind_on_malloc=0
    export LSAN_OPTIONS=suppressions=$top/scripts/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    cd "$build"
    # The reliability test kills a saving child a hundred times: it proves the storage's
    # transactions, which the ordinary run does, and is too slow under the sanitizers.
    # The package is made and tried from the ordinary build.
    ctest --output-on-failure --parallel "$jobs" -LE 'reliability|package' "${@:2}"
    # The import files changed at random are what the sanitizers are for.
    ctest --output-on-failure --parallel "$jobs" -L fuzz "${@:2}"
    ;;
  package)
    bash "$top/scripts/make-package.sh" "$build"
    ;;
esac
