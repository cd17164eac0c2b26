#!/usr/bin/env bash
# Sets up, checks formatting, and builds and tests both configurations.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/format.sh" --check
for config in release asan; do
  bash "$root/scripts/build.sh" "$config" -DTARVEX_WERROR=ON
  echo "== tests: $config"
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir "$root/build/$config" --output-on-failure -j "$(nproc)" </dev/null
done
