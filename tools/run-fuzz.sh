#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz: clang, ASan, UBSan) and runs each for SECONDS
# (default 30) from its seed corpus in fuzz/corpus/<target>/, with its dictionary where it has
# one. A crash, a leak or an input that takes longer than 10 s fails the run; the input that did
# it is left in build/fuzz/findings/ — add it to the target's corpus so every later run replays it.
# Usage: tools/run-fuzz.sh [SECONDS] [TARGET ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
bash tools/install-deps.sh --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(description port_map command_line settings base_stream transfer trace)
findings=build/fuzz/findings
mkdir -p "$findings"
status=0
for target in "${targets[@]}"; do
  # New inputs go to a scratch folder; the corpus in the tree changes only by hand.
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/zelt-fuzz-$target.XXXXXX")
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0
           -artifact_prefix="$findings/$target-")
  [[ -f "fuzz/$target.dict" ]] && options+=(-dict="fuzz/$target.dict")
  echo "== fuzz_$target for ${seconds} s"
  if ! "build/fuzz/fuzz/fuzz_$target" "${options[@]}" "$scratch" "fuzz/corpus/$target" 2>"$scratch.log"; then
    tail -n 40 "$scratch.log"
    status=1
  else
    grep -E '^#[0-9]+[[:space:]]+(DONE|INITED)' "$scratch.log" | tail -n 1 || true
  fi
  rm -rf "$scratch" "$scratch.log"
done
exit $status
