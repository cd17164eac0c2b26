#!/usr/bin/env bash
# Sets up and builds the program alone, and computes the witness of the bundled example input.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh" program
bash "$root/scripts/build.sh" release -DBUILD_TESTING=OFF
out="$root/build/example-witness.json"
"$root/build/release/witness" "$root/examples/input.json" "$out"
echo "witness of examples/input.json written to $out"
