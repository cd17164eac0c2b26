#!/usr/bin/env bash
# Configures and builds one configuration: release (default) or asan. Further arguments go to CMake.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
config="${1:-release}"
case "$config" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  asan) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_SANITIZE=ON) ;;
  *) echo "build.sh: unknown configuration '$config' (release or asan)" >&2; exit 2 ;;
esac
# Stated every time, or the build folder would keep what an earlier call passed.
flags+=(-DBUILD_TESTING=ON -DTARVEX_WERROR=OFF)
cmake -S "$root" -B "$root/build/$config" "${flags[@]}" "${@:2}" >/dev/null
cmake --build "$root/build/$config" -j "$(nproc)"
