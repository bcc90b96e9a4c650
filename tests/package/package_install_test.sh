#!/usr/bin/env bash
# Builds the .deb, has lintian check it (not one remark allowed), unpacks it
# into a scratch root (no system change), checks its files, desktop entry,
# metainfo and manual pages, then starts the installed program
# under a private X server and proves it found and loaded the installed
# archives: the program holds the installed txt.dat and pic.dat open, and its
# screen is the same as that of the program of the build folder.
set -euo pipefail
build="$1"
bindir="$2"
work="$(mktemp -d)"
xpid=""
cleanup() {
  [ -n "${apid:-}" ] && kill "$apid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. The package.
SECONDS=0
rm -rf "$build/package"
(cd "$build" && cpack --config CPackConfig.cmake -G DEB >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack did not build the package"; }
deb="$(ls "$build"/package/repvane-lite_*.deb 2>/dev/null | head -n 1)"
[ -f "$deb" ] || fail "no .deb in $build/package"
echo "package built in ${SECONDS} s"
dpkg-deb --info "$deb" >"$work/info"
grep -q '^ Package: repvane-lite$' "$work/info" || fail "package name"
grep -q '^ Depends: .*libqt6widgets6' "$work/info" || fail "no dependency on Qt's widgets library"
# Debian's own package checks, at their usual level: nothing to say.
lintian --allow-root --fail-on error,warning "$deb" >"$work/lintian" 2>&1 ||
  { cat "$work/lintian" >&2; fail "lintian finds errors or warnings"; }
[ ! -s "$work/lintian" ] || { cat "$work/lintian" >&2; fail "lintian has remarks"; }

# 2. Its files.
root="$work/root"
dpkg -x "$deb" "$root"
for f in usr/bin/repvane-lite usr/bin/rvpack \
         usr/share/repvane-lite/dic.dat usr/share/repvane-lite/txt.dat usr/share/repvane-lite/pic.dat \
         usr/share/applications/repvane-lite.desktop \
         usr/share/icons/hicolor/48x48/apps/repvane-lite.png \
         usr/share/icons/hicolor/256x256/apps/repvane-lite.png \
         usr/share/metainfo/example.repvane.lite.metainfo.xml \
         usr/share/man/man1/rvpack.1.gz usr/share/man/man1/repvane-lite.1.gz \
         usr/share/doc/repvane-lite/copyright usr/share/doc/repvane-lite/changelog.gz; do
  [ -f "$root/$f" ] || fail "missing /$f"
done
# Nothing but the program and its tools lands in /usr/bin; no archive there.
extra="$(ls "$root/usr/bin" | grep -v -x -e repvane-lite -e rvpack || true)"
[ -z "$extra" ] || fail "unexpected files in /usr/bin: $extra"
desktop-file-validate "$root/usr/share/applications/repvane-lite.desktop" || fail "desktop entry"
grep -q '^Exec=/usr/bin/repvane-lite$' "$root/usr/share/applications/repvane-lite.desktop" || fail "desktop Exec"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/example.repvane.lite.metainfo.xml" || fail "metainfo"
fi
for page in rvpack repvane-lite; do
  man -l "$root/usr/share/man/man1/$page.1.gz" >/dev/null 2>&1 || fail "man page $page"
done
# The program's own terms, as the About window gives them, and those of the
# libraries it links.
copyright="$root/usr/share/doc/repvane-lite/copyright"
for line in '^Files: \*$' '^License: Freeware$' '^ Repvane Lite is freeware\.$' '/usr/share/common-licenses/LGPL-3' \
            '^License: Zlib$'; do
  grep -q "$line" "$copyright" || fail "copyright lacks $line"
done
# The package, its changelog and the program give one version.
version="$(dpkg-deb -f "$deb" Version)"
newest="$(zcat "$root/usr/share/doc/repvane-lite/changelog.gz" | sed -n 1p)"
[[ "$newest" == "repvane-lite ($version) "* ]] ||
  fail "changelog does not start with version $version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/repvane-lite" --version)" = "Repvane Lite $version" ] ||
  fail "the installed program's --version is not $version"
"$root/usr/bin/rvpack" verify "$root/usr/share/repvane-lite/pic.dat" >/dev/null || fail "installed pic.dat"

# 3. The installed program, started for real under a private X server.
export -n DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM 2>/dev/null || true
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
exec 9<> "$work/displayfd"
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 100); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
[ -s "$work/displayfd" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/displayfd")"

# Starts one program with a fresh home, waits until its screen stops
# changing, saves a dump of the screen; leaves the process in $apid.
shot() {
  local exe="$1" out="$2"
  local home="$work/home-$(basename "$out")"
  mkdir -p "$home/run"; chmod 700 "$home/run"
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
    "$exe" >"$work/$(basename "$out").log" 2>&1 &
  apid=$!
  timeout 30 xdotool search --sync --onlyvisible --name '^Repvane Lite$' >/dev/null ||
    fail "$exe showed no window"
  local last="" now
  for _ in $(seq 50); do
    sleep 0.2
    now="$(xwd -root -silent | md5sum)"
    [ "$now" = "$last" ] && break
    last="$now"
  done
  xwd -root -silent >"$out"
  kill -0 "$apid" || fail "$exe ended"
}
shot "$root/usr/bin/repvane-lite" "$work/installed.xwd"
fds="$(ls -l /proc/$apid/fd 2>/dev/null || true)"
grep -q "$root/usr/share/repvane-lite/txt.dat" <<<"$fds" || fail "installed program does not read the installed txt.dat"
grep -q "$root/usr/share/repvane-lite/pic.dat" <<<"$fds" || fail "installed program does not read the installed pic.dat"
kill "$apid"; wait "$apid" 2>/dev/null || true; apid=""
shot "$bindir/repvane-lite" "$work/build.xwd"
kill "$apid"; wait "$apid" 2>/dev/null || true; apid=""
cmp -s "$work/installed.xwd" "$work/build.xwd" ||
  fail "the installed program's screen differs from the build folder's (a message instead of the catalogue?)"

# The same program with no archives anywhere shows a message instead: the
# comparison above can tell the two apart.
bare="$work/bare/usr/bin"; mkdir -p "$bare"; cp "$root/usr/bin/repvane-lite" "$bare/"
shot "$bare/repvane-lite" "$work/bare.xwd" || true
kill "$apid" 2>/dev/null; wait "$apid" 2>/dev/null || true; apid=""
cmp -s "$work/bare.xwd" "$work/build.xwd" && fail "a program without archives looks the same"
echo "package: $(basename "$deb") installs, validates and starts"
