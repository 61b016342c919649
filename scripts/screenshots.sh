#!/usr/bin/env bash
# Screenshots of the whole system at work, on a virtual X display (Xvfb):
#  1. the end-to-end scenario (tests/end_to_end) sets up a shop with the real
#     QuilloServer program and the client's windows, and saves a picture of
#     each main window while it is open and of each page it prints;
#  2. the real QuilloServer then serves that shop and the real QuilloClient
#     logs in to it; xdotool presses the keys, `import` takes the pictures.
# Usage: scripts/screenshots.sh [out-folder]     (default: docs/screenshots)
# QUILLO_BUILD names the build folder to use (default: build, Release).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "--inside-xvfb" ]; then
  # Step 2, run by xvfb-run: $2 client program, $3 server address, $4 client folder, $5 out folder.
  client=$2 address=$3 folder=$4 out=$5
  window_named() { timeout 60 xdotool search --sync --onlyvisible --name "$1" | tail -n 1; }
  press() { xdotool windowfocus --sync "$1" 2>/dev/null || true; sleep 0.5; xdotool key "$2"; }
  shoot() { sleep 1.5; import -window "$1" "$out/$2.png"; }
  cd "$folder"
  "$client" --server "$address" &
  client_pid=$!
  trap 'kill "$client_pid" 2>/dev/null || true' EXIT
  login=$(window_named 'Zelbo')
  shoot "$login" login
  press "$login" F2
  sleep 3
  main=$(window_named 'Zelbo')
  shoot "$main" client-main-window
  press "$main" F8
  settings=$(window_named '進階設定')
  shoot "$settings" client-settings
  press "$settings" Escape
  sleep 1
  press "$main" F5
  products=$(window_named '貨品')
  shoot "$products" client-products
  press "$products" Escape
  exit 0
fi

out=$(realpath -m "${1:-$root/docs/screenshots}")
# The virtual display, the key presser and the camera are needed here only.
"$root/scripts/install-deps.sh" xvfb xauth xdotool imagemagick
build=${QUILLO_BUILD:-"$root/build"}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target QuilloServer QuilloClient test_end_to_end test_report_windows test_client_lists \
  test_document_print test_delivery
mkdir -p "$out"
work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export QUILLO_ADMIN_PASSWORD=KTRVO
screen=(-a -s "-screen 0 1280x800x24")
tall=(-a -s "-screen 0 1280x1024x24")

# 1. The scenario, its windows saved as it goes; the shop stays in $work/server
#    (the other scenarios set up shops of their own, so they are left out here).
mkdir -p "$work/server" "$work/client"
QUILLO_SCENARIO_FOLDER="$work/server" QUILLO_SCREENSHOTS="$out" QT_QPA_PLATFORM=xcb \
  xvfb-run "${screen[@]}" "$build/tests/end_to_end/test_end_to_end" --gtest_brief=1 \
  --gtest_filter='EndToEnd.AShopIsSetUp*'
# The printouts come out as pictures of their pages too ("paper-*.png"). A
# chain of 20 branches: the company reports on paper and on screen (scrolled
# right), and the product dialog with a row per branch, on a screen as tall as
# an office one.
for windows in report_windows/test_report_windows client_lists/test_client_lists; do
  QUILLO_SCREENSHOTS="$out" QT_QPA_PLATFORM=xcb \
    xvfb-run "${tall[@]}" "$build/tests/$windows" --gtest_brief=1 --gtest_filter='*TwentyBranches*'
done
# A purchase order of 60 lines on two pages, and a delivery note from the
# styled template (its SUM over the quantities) printed through LibreOffice.
QUILLO_SCREENSHOTS="$out" QT_QPA_PLATFORM=offscreen \
  "$build/tests/document_print/test_document_print" --gtest_brief=1 --gtest_filter='*purchase_60*'
QUILLO_SCREENSHOTS="$out" "$build/tests/delivery/test_delivery" --gtest_brief=1 --gtest_filter='*Sum*'

# 2. The real programs on that shop.
(cd "$work/server" && QT_QPA_PLATFORM=offscreen exec "$build/server/app/QuilloServer" --port 0) > "$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/^Port: \([0-9][0-9]*\)$/\1/p' "$work/server.log" | head -n 1)
  [ -n "$port" ] && break
  sleep 0.3
done
[ -n "$port" ] || { cat "$work/server.log" >&2; echo "QuilloServer did not start" >&2; exit 1; }
xvfb-run "${screen[@]}" "$0" --inside-xvfb "$build/client/app/QuilloClient" "127.0.0.1:$port" "$work/client" "$out"
echo "Screenshots in $out:"
ls "$out"
