#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots/ from the real Qt windows on a virtual X server with
# a 1024 x 768 screen at 96 dpi: the update window idle (alone and on the whole screen), armed,
# with the success message and after a transfer against the simulator, and the About box.
# Usage: tools/screenshots.sh [build folder]   (default: build/linux, the linux preset's)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/linux}
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target ui_screenshots
mkdir -p docs/screenshots
ZELT_SCREENSHOT_DIR="$PWD/docs/screenshots" \
  bash tests/qt/on-private-xvfb.sh 1024x768 "$build/tests/ui/ui_screenshots"
echo "Screenshots in docs/screenshots/:"
ls docs/screenshots
