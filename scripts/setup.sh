#!/usr/bin/env bash
# Installs the Debian packages that are missing: for the program alone (program), or for the tests
# too (all, the default).
set -euo pipefail
packages=(g++ cmake make pkg-config libgmp-dev nlohmann-json3-dev)
case "${1:-all}" in
  program) ;;
  all) packages+=(libgtest-dev libgmock-dev googletest libbenchmark-dev clang-format) ;;
  *) echo "setup.sh: unknown package set '$1' (program or all)" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq </dev/null
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
