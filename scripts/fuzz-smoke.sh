#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (or
# $RV_FUZZ_BUILD_DIR), then for each target replays its committed corpus
# (fuzz/corpus/<target>/) and fuzzes on for RV_FUZZ_SECONDS (default 20),
# two targets at a time. Any crash, hang, leak, sanitizer report or
# oversized allocation fails the script; the input is kept in the build
# folder as <target>-crash-*, -timeout-*, -leak-* or -oom-*.
#   bash scripts/fuzz-smoke.sh [target...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${RV_FUZZ_BUILD_DIR:-$root/build-fuzz}"
secs="${RV_FUZZ_SECONDS:-20}"
jobs="${RV_FUZZ_JOBS:-2}"
targets=("$@")
((${#targets[@]})) || targets=(fuzz_archive fuzz_codec fuzz_catalogue fuzz_userdata)

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DRV_BUILD_FUZZ=ON -DRV_BUILD_TESTS=OFF -DRV_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}"

# The largest single allocation each target may make: the user data file
# and the codec need well under a megabyte; an archive entry may unpack to
# about a thousand times its packed size.
declare -A malloc_mb=([fuzz_archive]=512 [fuzz_catalogue]=512 [fuzz_codec]=8 [fuzz_userdata]=8)
# Longest input: the codec learns nothing more from long streams.
declare -A max_len=([fuzz_codec]=4096)

export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
out="$dir/fuzz-out"
mkdir -p "$out"
run_one() {
  local t="$1" work="$out/$1"
  rm -rf "$work"
  mkdir -p "$work/new"
  # New finds go to the first folder; the committed corpus is only read.
  # Plain runs stay quiet, findings print their report.
  if "$dir/fuzz/$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb="${malloc_mb[$t]:-512}" \
       -max_len="${max_len[$t]:-65536}" -print_final_stats=1 -artifact_prefix="$dir/$t-" \
       "$work/new" "$root/fuzz/corpus/$t" >"$work/log" 2>&1; then
    echo "$t: $(grep -E '^#[0-9]+.*DONE' "$work/log" | tail -1)"
  else
    echo "$t: FAILED"
    tail -n 60 "$work/log"
    return 1
  fi
}

pids=() names=() status=0
for t in "${targets[@]}"; do
  run_one "$t" & pids+=($!) names+=("$t")
  if ((${#pids[@]} >= jobs)); then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit "$status"
