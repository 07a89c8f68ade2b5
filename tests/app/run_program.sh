#!/usr/bin/env bash
# Starts the real program on a demonstration database and checks that it opens the database
# and shows the home page, then closes it the way a desktop logout does (SIGTERM).
#   display: on a virtual X display (Xvfb); the window must be mapped with the product title.
#   nonroot: as an ordinary account, offscreen. Only meaningful when the tests run as root.
set -euo pipefail
mode=${1:?display or nonroot}
if [ "$mode" = display ] && [ -z "${CRV_INSIDE_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null || { echo "xvfb or x11-utils missing"; exit 77; }
  unset QT_QPA_PLATFORM
  CRV_INSIDE_XVFB=1 exec xvfb-run -a "$0" display
fi
bin=${CRV_BIN_DIR:?}
work=$(mktemp -d "${CRV_TEST_TMP:-/tmp}/program.XXXXXX")
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
run_as=()
if [ "$mode" = nonroot ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "already an ordinary account: the other program test covers it"; exit 77
  fi
  command -v setpriv >/dev/null || { echo "setpriv missing"; exit 77; }
  # setpriv runs the program itself (no session in between), so the signal reaches it.
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  # The checkout may sit in a private folder (a home folder) the ordinary account cannot
  # enter: it then runs a copy of the programs, with the libraries and files beside them. An
  # installed tree is run where it is, as its run paths expect.
  if ! "${run_as[@]}" test -x "$bin/CRV2008R1" -a -x "$bin/crvadmin"; then
    cp -a "$bin" "$work/bin"
    chmod -R a+rX "$work/bin"
    bin="$work/bin"
  fi
  for dir in "$work" "$bin"; do
    setpriv --reuid=nobody --regid=nogroup --clear-groups test -x "$dir/" || { echo "nobody cannot enter $dir"; exit 1; }
  done
fi
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
db="$work/Demo&Test.fdb"
state="$work/state"
"$bin/crvadmin" create "$db" --demo --remember >/dev/null
if [ "$mode" = nonroot ]; then
  chown -R nobody "$work"
fi

check_state() {
  grep -qx "connected=1" "$state" && grep -qx "workspace=20" "$state" && grep -qx "panel=TFrameHome" "$state" \
    && grep -qx "panelVisible=1" "$state" && grep -qx "title=Corvane 2008" "$state"
}

run() {
  "${run_as[@]}" env HOME="$HOME" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" CRV_TEST_STATE_FILE="$state" "$@" &
  pid=$!
  # The splash stays for 15 seconds before the database is opened.
  for _ in $(seq 1 120); do
    [ -f "$state" ] && check_state && break
    kill -0 "$pid" 2>/dev/null || { echo "the program ended early"; wait "$pid" || true; exit 1; }
    sleep 0.5
  done
  check_state || { echo "home page not shown:"; cat "$state" 2>/dev/null || true; kill "$pid"; exit 1; }
  if [ "$mode" = display ]; then
    xwininfo -root -tree | grep -q '"Corvane 2008"' || { echo "no window titled Corvane 2008"; kill "$pid"; exit 1; }
  fi
  kill -TERM "$pid"
  wait "$pid"
}

if [ "$mode" = display ]; then
  run "$bin/CRV2008R1"
else
  QT_QPA_PLATFORM=offscreen run "$bin/CRV2008R1"
fi

# An installed program finds its modules and its user guide in the installed tree.
if [ -n "${CRV_EXPECT_MODULE_FOLDER:-}" ]; then
  grep -q "^moduleFolders=\(.*:\)\{0,1\}$CRV_EXPECT_MODULE_FOLDER\(:.*\)\{0,1\}\$" "$state" \
    || { echo "modules not looked for in $CRV_EXPECT_MODULE_FOLDER:"; cat "$state"; exit 1; }
fi
if [ -n "${CRV_EXPECT_HELP_FILE:-}" ]; then
  grep -qx "helpFile=$CRV_EXPECT_HELP_FILE" "$state" || { echo "user guide not at $CRV_EXPECT_HELP_FILE:"; cat "$state"; exit 1; }
fi

# The orderly shutdown put the open database first in the recent list.
grep -q "^MRU1=$db\$" "$XDG_CONFIG_HOME/Velmora/CRV.conf" || { echo "recent list:"; cat "$XDG_CONFIG_HOME/Velmora/CRV.conf"; exit 1; }
echo "ok: $mode"
