#!/usr/bin/env bash
# Installs what is missing, builds the studio and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

"$REPO_ROOT/scripts/install-deps.sh"
velmora_configure "$BUILD_DIR" -DVELMORA_BUILD_TESTS=OFF
cmake --build "$BUILD_DIR" --target Velmora -j "$JOBS"
exec "$BUILD_DIR/Sources/Velmora/Velmora" "$@"
