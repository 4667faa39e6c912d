#!/usr/bin/env bash
# Runs one test with a temporary folder of its own (TMPDIR), removed afterwards with whatever the
# test and the offices it started left in it, then removes the office pipes it left in /tmp.
#   own_temp.sh <tidy_office_pipes> <test program> [arguments]
set -u
tidy=$1
shift
own=$(mktemp -d "${TMPDIR:-/tmp}/kolmirt-test.XXXXXX") || exit 1
started=$(date +%s)
TMPDIR=$own "$@"
status=$?
rm -rf "$own"
"$tidy" "$started"
exit $status
