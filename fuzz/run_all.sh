#!/usr/bin/env bash
# Runs every libFuzzer target in a fuzz build directory for a fixed time, one
# after the other, each from its seeds in fuzz/corpus/<target>/, and fails on
# the first finding (crash, sanitizer report, leak, timeout or memory limit).
#   fuzz/run_all.sh build-fuzz/fuzz [seconds per target, 60 by default]
# The seeds are copied to a scratch corpus and findings go there too, so a run
# leaves the repository as it was.
set -euo pipefail
targets_dir=${1:?usage: fuzz/run_all.sh FUZZ_BUILD_DIR [SECONDS]}
seconds=${2:-60}
seeds_root="$(cd "$(dirname "$0")" && pwd)/corpus"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qtboard-fuzz.XXXXXX")

ran=0
for target in "$targets_dir"/*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$scratch/corpus/$name"
  mkdir -p "$corpus" "$scratch/findings"
  if [ -d "$seeds_root/$name" ]; then
    cp "$seeds_root/$name"/* "$corpus"/
  else
    echo "$name: no seeds in fuzz/corpus/$name/, starting from nothing" >&2
  fi
  echo "== $name: $(ls "$corpus" | wc -l) seeds, $seconds s"
  log="$scratch/$name.log"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$scratch/findings/$name-" "$corpus" >"$log" 2>&1; then
    tail -n 80 "$log" >&2
    for finding in "$scratch/findings/$name-"*; do
      [ -f "$finding" ] || continue
      echo "finding $finding:" >&2
      od -A d -c "$finding" | head -n 20 >&2
    done
    echo "$name found a fault; its log, corpus and findings are kept in $scratch" >&2
    exit 1
  fi
  grep -E '^(Done|stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb))' "$log"
  ran=$((ran + 1))
done
rm -rf "$scratch"
if [ "$ran" -eq 0 ]; then
  echo "no fuzz target in $targets_dir" >&2
  exit 1
fi
echo "every fuzz target ran $seconds s without a finding"
echo "fuzz: $ran passed, 0 failed"
