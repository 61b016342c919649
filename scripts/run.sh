#!/usr/bin/env bash
# Builds QuilloServer and QuilloClient, starts the server in
# <working-folder>/server and then a client against it in
# <working-folder>/client (default working folder: ./work).
# Usage: scripts/run.sh [working-folder] [QuilloServer options...]
#        scripts/run.sh --client HOST:PORT [client-folder]   only a client
# The client needs a display; without one the server runs alone, headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target QuilloServer QuilloClient
server="$build/server/app/QuilloServer"
client="$build/client/app/QuilloClient"
has_display() { [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; }

if [ "${1:-}" = "--client" ]; then
  [ -n "${2:-}" ] || { echo "usage: scripts/run.sh --client HOST:PORT [client-folder]" >&2; exit 2; }
  has_display || { echo "QuilloClient needs a display (DISPLAY or WAYLAND_DISPLAY)." >&2; exit 1; }
  folder=${3:-"$root/work/client"}
  mkdir -p "$folder"
  cd "$folder"
  exec "$client" --server "$2"
fi

folder=${1:-"$root/work"}
shift || true
mkdir -p "$folder/server" "$folder/client"
if ! has_display; then
  echo "No display: starting QuilloServer alone (QuilloClient needs a display)."
  cd "$folder/server"
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
  exec "$server" "$@"
fi

log="$folder/server/server.log"
: > "$log"
(cd "$folder/server" && exec "$server" "$@") > >(tee "$log") 2>&1 &
server_pid=$!
trap 'kill -TERM "$server_pid" 2>/dev/null || true' INT TERM
# The server's log says which port it listens on. Without automatic start
# the operator starts it from the server window first.
port=""
waited=0
while [ -z "$port" ]; do
  kill -0 "$server_pid" 2>/dev/null || { echo "QuilloServer ended; see $log" >&2; exit 1; }
  sleep 0.3
  port=$(sed -n 's/^Port: \([0-9][0-9]*\)$/\1/p' "$log" | head -n 1)
  waited=$((waited + 1))
  if [ "$waited" -eq 30 ]; then echo "Waiting for QuilloServer to listen (start it from its window)..."; fi
done
(cd "$folder/client" && "$client" --server "127.0.0.1:$port") || true
echo "The client has ended; QuilloServer keeps running until its window is closed (or Ctrl+C)."
wait "$server_pid"
