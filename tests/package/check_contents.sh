#!/usr/bin/env bash
# Lists the Debian package's content and checks what it must hold: the program, the desktop
# entry and icons, the demo bases and templates, the user guide, the manual page, the copyright
# file and the changelog, with the dependencies the program needs at run time.
#   check_contents.sh <package> <version>
set -euo pipefail
export LC_ALL=C.UTF-8

deb=${1:?usage: $0 <package> <version>}
version=${2:?usage: $0 <package> <version>}
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

listing=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
echo "$listing"

required=(
  /usr/bin/kolmirt
  /usr/share/applications/kolmirt.desktop
  /usr/share/icons/hicolor/scalable/apps/kolmirt.svg
  /usr/share/kolmirt/Kolmirt_Bases/DB/db101.mdb
  /usr/share/kolmirt/Kolmirt_Bases/DB/db011.MDB
  /usr/share/kolmirt/Kolmirt_Bases/DB/bl_base.mdb
  /usr/share/kolmirt/Kolmirt_Bases/Шаблоны/calc.xlt
  /usr/share/kolmirt/Kolmirt_Bases/Шаблоны/menucalc.xlt
  /usr/share/kolmirt/Kolmirt_Bases/Шаблоны/trebovanie.xlt
  /usr/share/kolmirt/guide/index.md
  /usr/share/man/man1/kolmirt.1.gz
  /usr/share/doc/kolmirt/copyright
  /usr/share/doc/kolmirt/changelog.gz
)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
  required+=("/usr/share/icons/hicolor/${size}x${size}/apps/kolmirt.png")
done
for path in "${required[@]}"; do
  grep -qxF "$path" <<<"$listing" || fail "the package lacks $path"
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for dep in libreoffice-calc ure qt6-translations-l10n libqt6sql6-sqlite libqt6widgets6 libuno-cppu3 libsqlite3-0; do
  grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

entry=$root/usr/share/applications/kolmirt.desktop
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
for line in 'Name=Колмирт' 'Categories=Office;Finance;' 'Icon=kolmirt' 'Type=Application'; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks the line $line"
done
grep -qP '^Comment=.*\p{Cyrillic}' "$entry" || fail "the desktop entry has no Russian comment"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "the entry's Exec line ($exec_line) names no program of the package"

for size in "${sizes[@]}"; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/kolmirt.png
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG file.
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x${h}, not ${size}x${size}"
done

for base in db101.mdb db011.MDB bl_base.mdb; do
  file=$root/usr/share/kolmirt/Kolmirt_Bases/DB/$base
  [ "$(sqlite3 -readonly "$file" 'PRAGMA integrity_check')" = ok ] || fail "$base is no sound database"
done

changelog_version=$(zcat "$root/usr/share/doc/kolmirt/changelog.gz" | head -1 | sed -n 's/^kolmirt (\([^)]*\)).*/\1/p')
[ "$changelog_version" = "$version" ] || fail "the changelog's last entry is $changelog_version, not $version"
zcat "$root/usr/share/man/man1/kolmirt.1.gz" | grep -q '^\.TH KOLMIRT 1' || fail "the manual page has no title line"
# The paths of the manual page are never broken at a line's end, whatever the terminal's width.
for width in $(seq 30 5 120); do
  page=$(MANWIDTH=$width man -l "$root/usr/share/man/man1/kolmirt.1.gz" 2>/dev/null)
  for path in '~/.local/share/Колмирт/Kolmirt_Bases' '$XDG_DATA_HOME/Колмирт/Kolmirt_Bases' '~/.config/Колмирт.ini' \
              /usr/share/kolmirt/Kolmirt_Bases /usr/share/kolmirt/guide; do
    grep -qF -- "$path" <<<"$page" || fail "the manual page at $width columns breaks $path"
  done
done

guide=$root/usr/share/kolmirt/guide
# Every picture the package ships is shown by a page of the guide.
while read -r picture; do
  grep -qF "(images/$picture)" "$guide"/*.md || fail "the guide's picture $picture is shown by no page"
done < <(find "$guide/images" -type f -printf '%f\n' | sort)

# Every page and picture the guide links to is in the package.
while read -r target; do
  [ -f "$guide/$target" ] || fail "the guide links to $target, which the package lacks"
done < <(grep -ohE '\]\([^)#:]+\)' "$guide"/*.md | sed 's/^](//; s/)$//' | sort -u)

exit $failed
