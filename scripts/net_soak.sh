#!/usr/bin/env bash
# The long network loss test: four players through a relay that loses 5%
# of the datagrams each way and holds each 50 to 60 ms, ten minutes of
# autopilot play (VANTORIX_NET_LOSS_SECONDS overrides it), in the sanitizer
# test build.  No player may stall, every guaranteed record must arrive, the
# four screens must agree on the frags, and the bytes per second between
# each pair are printed.  Screens, logs and counts go to build/test/net_soak.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/test"
if [[ ! -f "$BUILD/build.ninja" ]]; then
  bash "$ROOT/scripts/setup.sh" "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DVANTORIX_SANITIZE=ON
fi
cmake --build "$BUILD" -j 2 --target content vantorix mesh_relay
export VANTORIX_NET_LOSS_SECONDS="${VANTORIX_NET_LOSS_SECONDS:-600}"
echo "Network soak: ${VANTORIX_NET_LOSS_SECONDS} s of four-player play through 5% loss and 50 ms"
exec bash "$ROOT/tests/e2e/network_loss_e2e.sh" "$BUILD/game/vantorix" "$BUILD/net_soak"
