#!/usr/bin/env bash
# Unpacks the Debian package into a temporary root and starts its program there under a virtual
# display, as a user with a fresh home would start it from the desktop menu:
#  1. the first start asks whether to lay out the bases; No gives the box of the way on, naming
#     the missing bases with the choices of a folder, of demo bases or of leaving, and its
#     "Выход" (Esc) ends the program, leaving nothing behind;
#  2. asked again, Yes lays out the demo bases and the templates in the user's data folder,
#     stores it as the base folder and shows the main window; F1 there opens the user guide of
#     the package;
#  3. a second start asks nothing and shows the main window.
#   first_start.sh <package> [folder for the screenshots]
set -euo pipefail
export LC_ALL=C.UTF-8

deb=${1:?usage: $0 <package> [screenshot folder]}
shots=${2:-}
work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/program.log" ] && sed 's/^/  program: /' "$work/program.log" >&2; exit 1; }

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/$(sed -n 's/^Exec=//p' "$work/root/usr/share/applications/kolmirt.desktop")

# A virtual display of its own.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/virtual-display.sh"
start_virtual_display "$work/xvfb.log" || { echo "no virtual display could be started" >&2; exit 1; }

# A fresh user: nothing in the home folder, the XDG folders in their default places. The guide's
# pictures are taken with KOLMIRT_HOME an empty home of an ordinary path.
home=${KOLMIRT_HOME:-$work/home}
mkdir -p "$home"
run_env=(env -i "HOME=$home" "DISPLAY=$display" "PATH=/usr/bin:/bin" "LC_ALL=C.UTF-8" "QT_QPA_PLATFORM=xcb")
bases=$home/.local/share/Колмирт/Kolmirt_Bases
settings=$home/.config/Колмирт.ini

# The first window of that exact title, waiting up to the given seconds; its id on stdout.
wait_window() {
  local title=$1 seconds=$2 id
  for _ in $(seq $((seconds * 10))); do
    id=$(DISPLAY=$display xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$program_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# A picture of a window (the whole screen without an id) for the user guide.
shot() {
  [ -n "$shots" ] || return 0
  mkdir -p "$shots"
  DISPLAY=$display import -window "${2:-root}" "$shots/$1.png" 2>/dev/null || true
}
start_program() {
  "${run_env[@]}" "$program" >"$work/program.log" 2>&1 &
  program_pid=$!
}
stop_program() {
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=
}

# 1. No: the box of the way on, and its "Выход" ends the program.
start_program
question=$(wait_window 'Колмирт' 60) || fail "the first start showed no question"
DISPLAY=$display timeout 20 xdotool windowfocus --sync "$question"
DISPLAY=$display xdotool key --clearmodifiers Escape
message=
for _ in $(seq 300); do
  message=$(DISPLAY=$display xdotool search --onlyvisible --name '^Колмирт$' 2>/dev/null | grep -vx "$question" | head -1 || true)
  [ -n "$message" ] && break
  sleep 0.1
done
[ -n "$message" ] || fail "No showed no message"
shot first-start-refused "$message"
DISPLAY=$display timeout 20 xdotool windowfocus --sync "$message"
DISPLAY=$display xdotool key --clearmodifiers Escape
for _ in $(seq 300); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" = 1 ] || fail "the program refused ended with $status, not 1"
[ ! -e "$home/.local/share/Колмирт" ] || fail "No left a data folder behind"
! grep -q '^Dir_book=' "$settings" 2>/dev/null || fail "No stored a base folder"

# 2. Yes lays the bases out.
start_program
question=$(wait_window 'Колмирт' 60) || fail "the first start showed no question"
[ ! -e "$bases" ] || fail "the bases were laid out before the answer"
shot first-start-question "$question"
DISPLAY=$display timeout 20 xdotool windowfocus --sync "$question"
DISPLAY=$display xdotool key --clearmodifiers Return
main=$(wait_window 'Vorovededor' 60) || fail "the main window did not show after Yes"
shot first-start-main
for file in DB/db101.mdb DB/db011.MDB DB/bl_base.mdb Шаблоны/calc.xlt Шаблоны/menucalc.xlt Шаблоны/trebovanie.xlt; do
  [ -f "$bases/$file" ] || fail "the first start did not lay out $file in $bases"
  [ -w "$bases/$file" ] || fail "the laid out $file cannot be written"
done
cmp -s "$bases/DB/db011.MDB" "$work/root/usr/share/kolmirt/Kolmirt_Bases/DB/db011.MDB" ||
  fail "the product base laid out differs from the package's"
grep -qxF "Dir_book=$bases" "$settings" || fail "the base folder was not stored in $settings"

# F1 opens the guide the package brings.
DISPLAY=$display timeout 20 xdotool windowfocus --sync "$main"
DISPLAY=$display xdotool key --clearmodifiers F1
wait_window 'Руководство пользователя' 30 >/dev/null || fail "F1 opened no user guide"
shot first-start-guide
stop_program

# 3. A second start asks nothing: the question would stand before the main window.
start_program
wait_window 'Vorovededor' 60 >/dev/null || fail "the second start showed no main window"
if DISPLAY=$display xdotool search --onlyvisible --name '^Колмирт$' >/dev/null 2>&1; then
  fail "the second start asked again"
fi
shot second-start
stop_program
echo "first start and second start of the package's program passed"
