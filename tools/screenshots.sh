#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots/ from the real Qt windows on a virtual X server:
# the update window idle, armed, with the success message and after a transfer against the
# simulator, and the About box.
# Usage: tools/screenshots.sh [build folder]   (default: build/linux, the linux preset's)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/linux}
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target ui_screenshots
mkdir -p docs/screenshots
ZELT_SCREENSHOT_DIR="$PWD/docs/screenshots" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$build/tests/ui/ui_screenshots"
echo "Screenshots in docs/screenshots/:"
ls docs/screenshots
