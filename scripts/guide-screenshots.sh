#!/usr/bin/env bash
# Takes the pictures of the user guide (docs/guide/images) again from the program itself, on a
# virtual display, with fresh demo bases and settings of their own:
#   scripts/guide-screenshots.sh [build folder]
# Needs a finished build (scripts/kolmirt.sh run, test or package). Each main-window command
# that is enabled gets the picture of what it opens, named after its command; the menu window
# also gets a composed menu with a dish without a price, its pop-up menu, the price correction,
# the list of stored menus, a stored menu re-costed after a dearer delivery and the question on
# closing it unsaved; the costing cards and the menu sheet are rendered from the PDF files the
# office stores. The first start's
# question is taken from the Debian package when the build folder holds one.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
images=$top/docs/guide/images

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
missing=()
for tool in Xvfb:xvfb xdotool:xdotool pdftoppm:poppler-utils import:imagemagick; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool##*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
[ -x "$build/bin/kolmirt_guide_shots" ] && [ -d "$build/pristine/Kolmirt_Bases" ] ||
  { echo "no finished build in $build: build the program first" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

source "$top/scripts/virtual-display.sh"
start_virtual_display "$work/xvfb.log" || { echo "no virtual display could be started" >&2; exit 1; }

# The pictures show the home of an ordinary user, /home/повар: as root, in a mount namespace of
# their own with an empty /home over the machine's, so that nothing of the real /home is seen or
# touched; otherwise the home is made in the temporary folder.
if [ "$(id -u)" -eq 0 ] && unshare --mount --propagation private true 2>/dev/null; then
  home=/home/повар
  in_home() { unshare --mount --propagation private bash -c 'mount -t tmpfs tmpfs /home && mkdir -p "$0" && "${@}"' "$home" "$@"; }
else
  home=$work/home
  in_home() { "$@"; }
  echo "not root: the pictures show the temporary home $home" >&2
fi

# The demo bases and templates as the package ships them, in the user's data folder, and
# settings as a kitchen would have them: its names on the card, the card's scales left at
# their defaults, every workbook also stored as PDF.
mkdir -p "$work/export" "$work/shots"
shots_in_home() {
  local bases=$home/.local/share/Колмирт/Kolmirt_Bases
  mkdir -p "$home/.config" "$(dirname "$bases")"
  cp -r "$build/pristine/Kolmirt_Bases" "$bases"
  cat >"$home/.config/Колмирт.ini" <<INI
[Data]
Dir_book=$bases

[Documents]
Export_Folder=$work/export

[User]
Name_Org=МУП «Школьное питание»
Name_Pop=Столовая №1
INI
  env -i HOME="$home" DISPLAY="$display" PATH=/usr/bin:/bin LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
    KOLMIRT_SHOTS_DIR="$work/shots" "$build/bin/kolmirt_guide_shots" 2>&1 |
    grep -E '^guide shots:' || true
}
export -f shots_in_home
export home work build display
in_home bash -c shots_in_home

# The stored workbooks: the first costing card, the second one (a dish with a product without
# a price) and the first menu sheet.
card=$(ls "$work/export"/calc_*.pdf 2>/dev/null | head -1 || true)
card_no_price=$(ls "$work/export"/calc_*.pdf 2>/dev/null | sed -n 2p || true)
sheet=$(ls "$work/export"/menu*.pdf 2>/dev/null | head -1 || true)
# Each page is cut to what is printed on it, with a white margin.
render() {
  pdftoppm -png -r 90 -singlefile "$1" "$work/shots/$2"
  convert "$work/shots/$2.png" -trim +repage -bordercolor white -border 24 -strip "$work/shots/$2.png"
}
[ -n "$card" ] && render "$card" card
[ -n "$card_no_price" ] && render "$card_no_price" card-no-price
[ -n "$sheet" ] && render "$sheet" menu-sheet

deb=$(ls "$build"/kolmirt_*_amd64.deb 2>/dev/null | head -1 || true)
if [ -n "$deb" ]; then
  in_home env KOLMIRT_HOME="$home" bash "$top/tests/package/first_start.sh" "$deb" "$work/first" >/dev/null
  cp "$work/first/first-start-question.png" "$work/shots/"
elif [ -f "$images/first-start-question.png" ]; then
  # Without a package the first start's question is kept as it was taken last.
  echo "no package in $build: first-start-question.png kept" >&2
  cp "$images/first-start-question.png" "$work/shots/"
fi

# Only the pictures a page of the guide shows go into it (the package test refuses others).
rm -f "$images"/*.png
mkdir -p "$images"
for picture in "$work/shots"/*.png; do
  if grep -qF "(images/$(basename "$picture"))" "$top"/docs/guide/*.md; then
    cp "$picture" "$images/"
  fi
done
ls -1 "$images"
