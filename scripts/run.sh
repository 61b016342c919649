#!/usr/bin/env bash
# Builds QuilloServer and runs it in a working folder (default: ./work).
# Usage: scripts/run.sh [working-folder] [QuilloServer options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target QuilloServer
folder=${1:-"$root/work"}
shift || true
mkdir -p "$folder"
cd "$folder"
# Without a display the server runs headless and logs to standard output.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}; fi
exec "$build/server/app/QuilloServer" "$@"
