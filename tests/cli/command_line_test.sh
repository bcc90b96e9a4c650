#!/usr/bin/env bash
# --help, --version and faulty command lines: the program prints, ends with
# the right status and never reaches for a display (there is none here: a
# program that tried to open its window would fail inside Qt instead).
set -uo pipefail
exe="$1"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

help='Usage: repvane-lite [options]
Repvane Lite, an offline reference of strength-training exercises and
workouts. Started without options, it opens its window; the manual page
repvane-lite(1) tells more.

Options:
  -h, --help     Print this help and exit.
  -v, --version  Print the version and exit.'
version='Repvane Lite 1.0.1'

# expect <status> <stdout> <stderr> <argument>...
expect() {
  local status="$1" out="$2" err="$3"; shift 3
  local got=0
  timeout 20 "$exe" "$@" >"$work/out" 2>"$work/err" || got=$?
  if [ "$got" != "$status" ] || [ "$(cat "$work/out")" != "$out" ] || [ "$(cat "$work/err")" != "$err" ]; then
    echo "FAIL: repvane-lite $*: status $got (want $status)" >&2
    echo "--- stdout:" >&2; cat "$work/out" >&2
    echo "--- stderr:" >&2; cat "$work/err" >&2
    failed=1
  fi
}

expect 0 "$help" "" --help
expect 0 "$help" "" -h
expect 0 "$version" "" --version
expect 0 "$version" "" -v
# Qt's own start-up options are not refused.
expect 0 "$version" "" -platform offscreen -style fusion --version
expect 2 "" "repvane-lite: Unknown option 'frobnicate'.
Try 'repvane-lite --help' for the options." --frobnicate
expect 2 "" "repvane-lite: Unknown option 'hv'.
Try 'repvane-lite --help' for the options." -hv
expect 2 "" "repvane-lite: Unexpected argument 'notes.txt'.
Try 'repvane-lite --help' for the options." notes.txt
expect 2 "" "repvane-lite: Missing value after '-platform'.
Try 'repvane-lite --help' for the options." -platform
exit $failed
