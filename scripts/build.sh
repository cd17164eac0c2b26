#!/usr/bin/env bash
# Configures and builds one configuration: release (default) or asan.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
config="${1:-release}"
case "$config" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  asan) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_SANITIZE=ON) ;;
  *) echo "build.sh: unknown configuration '$config' (release or asan)" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/build/$config" "${flags[@]}" >/dev/null
cmake --build "$root/build/$config" -j "$(nproc)"
