#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack from this build tree, unpacked with
# dpkg-deb into a temporary root and used from there.
#   test_package.sh BUILD_DIR
set -euo pipefail
build=${1:?build folder}
command -v dpkg-deb >/dev/null || { echo "dpkg-deb missing"; exit 77; }
unset LD_LIBRARY_PATH
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${CRV_TEST_TMP:-/tmp}/package.XXXXXX")
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/cpack/*.deb)
root="$work/root"
dpkg-deb -x "$deb" "$root"
chmod 755 "$root"
usr="$root/usr"
# The private library folder: lib/corvane, or lib/<multiarch>/corvane where GNUInstallDirs uses one.
lib=$(dirname "$(find "$usr/lib" -name 'libcrv_fb.so.*' | head -1)")
[ "$(basename "$lib")" = corvane ] || fail "no private library folder corvane under /usr/lib"
doc="$usr/share/doc/corvane"

# What the package holds.
for f in bin/CRV2008R1 bin/crvadmin share/applications/corvane.desktop share/doc/corvane/help/index.html \
         share/doc/corvane/COPYING.icons; do
  [ -f "$usr/$f" ] || fail "missing /usr/$f"
done
for size in 16 22 24 32 48 64 128 256; do
  png="$usr/share/icons/hicolor/${size}x${size}/apps/corvane.png"
  [ -f "$png" ] || fail "missing icon $png"
  file "$png" | grep -q "PNG image data, $size x $size" || fail "$png is not a $size x $size PNG"
done
for page in CRV2008R1 crvadmin; do
  ls "$usr/share/man/man1/$page.1"* >/dev/null 2>&1 || fail "missing manual page $page(1)"
done
# Every shared library and module the build makes beside the programs is in the private folder;
# the libraries by their versioned names (nothing links against the package, so no bare .so links).
for so in "$build"/bin/*.so "$build"/bin/*.so.*; do
  if [ -L "$so" ] && [[ "$so" == *.so ]]; then
    [ ! -e "$lib/$(basename "$so")" ] || fail "$(basename "$so"): a development link in the package"
    continue
  fi
  [ -e "$lib/$(basename "$so")" ] || fail "$(basename "$so") is not in ${lib#"$root"}"
done
[ -z "$(ls "$usr/bin" | grep -v -x -e CRV2008R1 -e crvadmin)" ] || fail "other files in /usr/bin: $(ls "$usr/bin")"

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate missing (scripts/deps installs desktop-file-utils)"
desktop-file-validate "$usr/share/applications/corvane.desktop" || fail "desktop entry"
grep -qx "Exec=CRV2008R1" "$usr/share/applications/corvane.desktop" || fail "desktop entry does not start CRV2008R1"
grep -qx "Icon=corvane" "$usr/share/applications/corvane.desktop" || fail "desktop entry names another icon"

# The declared dependencies are real packages (all installed here) and cover what the programs
# load without linking it.
depends=$(dpkg-deb -f "$deb" Depends)
for needed in firebird3.0-server-core libfbclient2 libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins fonts-liberation2 fonts-wine; do
  echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$needed" || fail "Depends lacks $needed: $depends"
done
for dep in $(echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/[ (].*//'); do
  dpkg-query -W -f='${Status}' "$dep" 2>/dev/null | grep -q "install ok installed" || fail "Depends names $dep, not installed here"
done

# The run paths find every library in the unpacked tree, not in the build tree or the system.
for elf in "$usr/bin/CRV2008R1" "$usr/bin/crvadmin" "$lib"/*.so*; do
  out=$(ldd "$elf") || fail "ldd $elf"
  # Here-strings, not pipes: grep -q ends early and a pipe's writer would then fail under pipefail.
  if grep -q "not found" <<<"$out"; then echo "$out"; fail "$elf: a library is not found"; fi
  grep "libcrv_" <<<"$out" | grep -v -q "=> $root/" && { echo "$out"; fail "$elf: a library outside the unpacked tree"; }
  for need in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(libcrv_[^]]*\)\]/\1/p'); do
    grep -q "$need => $root/usr/.*/corvane/$need" <<<"$out" || { echo "$out"; fail "$elf: $need not found in the private folder"; }
  done
done

"$(dirname "$0")/test_runpaths.sh" "$usr/bin" "$lib" || fail "an installed run path has an empty entry"

# The version is the project's, everywhere it shows.
version=$(dpkg-deb -f "$deb" Version)
[ -n "$version" ] || fail "no package version"
"$usr/bin/crvadmin" --version | grep -qx "crvadmin $version" || fail "crvadmin --version is not $version"
# Without a display: the program answers before any window starts.
env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/CRV2008R1" --version | grep -qx "CRV2008R1 $version" \
  || fail "CRV2008R1 --version is not $version"
for page in "$usr"/share/man/man1/*.1*; do
  zcat -f "$page" | head -1 | grep -q "\"Corvane $version\"" || fail "$page does not name version $version"
done
[ -f "$doc/copyright" ] || fail "no copyright file"
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$doc/copyright" \
  || fail "the copyright file is not machine-readable"
zcat "$doc/changelog.gz" | head -1 | grep -q "^corvane ($version)" || fail "the changelog's newest entry is not $version"
dpkg-deb -f "$deb" Maintainer | grep -Eq '^[^<>]+ <[^@<> ]+@[^@<> ]+>$' || fail "maintainer field not 'Name <address>'"

# The daily reminder's user units, for systemd's own check: it looks for the program and the
# manual page on this machine, so a copy names the unpacked crvadmin and man reads the unpacked pages.
units="$usr/lib/systemd/user"
for u in corvane-remind.service corvane-remind.timer; do
  [ -f "$units/$u" ] || fail "missing /usr/lib/systemd/user/$u"
done
grep -qx 'ExecStart=/usr/bin/crvadmin remind --db ${CORVANE_REMIND_DB}' "$units/corvane-remind.service" \
  || fail "the reminder service does not start /usr/bin/crvadmin remind"
command -v systemd-analyze >/dev/null || fail "systemd-analyze missing (scripts/deps installs systemd)"
mkdir -p "$work/units" "$work/runtime"
chmod 700 "$work/runtime"
sed "s|ExecStart=/usr/bin/crvadmin|ExecStart=$usr/bin/crvadmin|" "$units/corvane-remind.service" >"$work/units/corvane-remind.service"
cp "$units/corvane-remind.timer" "$work/units/"
XDG_RUNTIME_DIR="$work/runtime" MANPATH="$usr/share/man" \
  systemd-analyze --user verify "$work/units/corvane-remind.service" "$work/units/corvane-remind.timer" \
  >"$work/verify.txt" 2>&1 || { cat "$work/verify.txt"; fail "systemd-analyze verify"; }
[ ! -s "$work/verify.txt" ] || { cat "$work/verify.txt"; fail "systemd-analyze verify warns"; }

# What a distribution checks: lintian with no errors, and no warnings but those the package's
# overrides explain.
command -v lintian >/dev/null || fail "lintian missing (scripts/deps installs it)"
lintian --fail-on error,warning --display-level ">=warning" "$deb" >"$work/lintian.txt" 2>&1 \
  || { cat "$work/lintian.txt"; fail "lintian"; }
cat "$work/lintian.txt"

# Manual pages render without warnings.
for page in "$usr"/share/man/man1/*.1*; do
  MANWIDTH=80 man --warnings -l "$page" >"$work/man.txt" 2>"$work/man.err" || fail "man -l $page"
  [ ! -s "$work/man.err" ] || { cat "$work/man.err"; fail "warnings from $page"; }
  grep -q "^NAME" "$work/man.txt" || fail "$page renders no NAME section"
done

# The installed crvadmin makes a demonstration database, as an ordinary account where the tests
# run as root: the embedded engine opens it without the firebird group.
run_as=()
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
mkdir -m 777 "$work/db"
env HOME="$work/db" XDG_CONFIG_HOME="$work/db/config" "${run_as[@]}" "$usr/bin/crvadmin" create "$work/db/Demo.fdb" --demo \
  || fail "the installed crvadmin did not create a database"
[ -s "$work/db/Demo.fdb" ] || fail "no database file"

# The program started from the unpacked tree shows its main window on a display, and opens the
# embedded database for an ordinary account; it looks for its modules and its user guide in the
# installed tree.
export CRV_BIN_DIR="$usr/bin"
export CRV_EXPECT_MODULE_FOLDER=$(realpath "$lib") CRV_EXPECT_HELP_FILE=$(realpath "$doc/help/index.html")
"$here/../app/run_program.sh" display >"$work/display.log" 2>&1 &
display=$!
"$here/../app/run_program.sh" nonroot >"$work/nonroot.log" 2>&1 &
nonroot=$!
rc=0
wait $display || rc=$?
[ $rc -eq 0 ] || { cat "$work/display.log"; fail "the installed program on a display"; }
rc=0
wait $nonroot || rc=$?
[ $rc -eq 0 ] || [ $rc -eq 77 ] || { cat "$work/nonroot.log"; fail "the installed program as an ordinary account"; }
cat "$work/display.log" "$work/nonroot.log"
echo "ok: $(basename "$deb")"
