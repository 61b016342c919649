#!/usr/bin/env bash
# Builds the programs and starts QuilloServer (and QuilloClient when built)
# in the working folder given as the first argument (default: ./work).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
folder=${1:-"$root/work"}
mkdir -p "$folder"
cd "$folder"
if [ -x "$build/server/app/QuilloServer" ]; then
  "$build/server/app/QuilloServer" &
  server=$!
  trap 'kill $server 2>/dev/null; wait $server 2>/dev/null' EXIT
  sleep 1
  if [ -x "$build/client/QuilloClient" ]; then
    "$build/client/QuilloClient"
  else
    wait $server
  fi
else
  echo "Built in $build; the programs are not part of this build yet."
fi
