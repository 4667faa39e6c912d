#!/usr/bin/env bash
# Makes the Debian package from a finished build and checks it with lintian, which must report
# no error (its warnings and notes are printed). Prints the package's path last.
#   scripts/make-package.sh <build folder>
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/utf8-locale.sh"
build=$(cd "${1:?usage: $0 <build folder>}" && pwd)
cd "$build"
rm -f kolmirt_*.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
debs=(kolmirt_*_amd64.deb)
[ -f "${debs[0]}" ] || { echo "cpack made no kolmirt_*_amd64.deb" >&2; cat cpack.log >&2; exit 1; }
deb=$build/${debs[0]}

# Lintian does not look at a package while it runs as root unless told to.
lintian --allow-root --info --display-level '>=info' "$deb" | tee lintian.log
if grep -q '^E: ' lintian.log; then
  echo "lintian reports errors in $deb" >&2
  exit 1
fi
echo "$deb"
