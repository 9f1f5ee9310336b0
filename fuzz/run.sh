#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and fuzzes them.
#
#   fuzz/run.sh <target[,target...]|all> <seconds> [-j N] [-w N] [--merge]
#
#   target     a target's name (stream_encodings, bmp_image, ...: the files
#              fuzz/<name>_fuzz.cpp), several separated by commas, or all
#   seconds    fuzzing time of each target
#   -j N       fuzz N targets at the same time (default 1)
#   -w N       worker processes per target (libFuzzer's -fork; default 1)
#   --merge    afterwards, add the new inputs that reach new code to the
#              target's corpus in the repository (fuzz/corpus/<target>/)
#
# Without --merge the repository is left alone: what a run finds stays in
# build-fuzz/work/<target>/, crashes in build-fuzz/crashes/<target>/ and the
# log in build-fuzz/logs/<target>.log. The summary gives each target's
# executions and the crashes of this run; the exit status is 1 when any
# crash was found.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

usage() { echo "usage: $0 <target[,target...]|all> <seconds> [-j N] [-w N] [--merge]" >&2; exit 2; }
[ $# -ge 2 ] || usage
which=$1
seconds=$2
shift 2
[[ $seconds =~ ^[0-9]+$ ]] || usage
parallel=1
workers=1
merge=0
while [ $# -gt 0 ]; do
  case "$1" in
    -j) parallel=${2:?}; shift 2 ;;
    -w) workers=${2:?}; shift 2 ;;
    --merge) merge=1; shift ;;
    *) usage ;;
  esac
done

all_targets() {
  for f in "$root"/fuzz/*_fuzz.cpp; do
    b=$(basename "$f" .cpp)
    echo "${b%_fuzz}"
  done
}
if [ "$which" = all ]; then
  targets=$(all_targets)
else
  targets=${which//,/ }
  for t in $targets; do
    [ -f "$root/fuzz/${t}_fuzz.cpp" ] || { echo "no target $t; targets: $(all_targets | xargs)" >&2; exit 2; }
  done
fi

build=$root/build-fuzz
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DWARGAME_FUZZ=ON -DWARGAME_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Work in progress elsewhere in the tree may not compile at every moment:
# then the targets built last time are fuzzed, and the summary says so.
if ! cmake --build "$build" --target $(for t in $targets; do echo "fuzz_$t"; done) -- -k 0; then
  echo "warning: the build failed; fuzzing the targets as they were last built" >&2
fi
for t in $targets; do
  [ -x "$build/fuzz/fuzz_$t" ] || { echo "fuzz_$t was never built" >&2; exit 1; }
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

# The largest input each target is given.
max_len() {
  case "$1" in
    bmp_image|compressed_block|socket_receive) echo 16384 ;;
    *) echo 4096 ;;
  esac
}

fuzz_one() {
  local t=$1
  local work=$build/work/$t crashes=$build/crashes/$t log=$build/logs/$t.log
  mkdir -p "$work" "$crashes" "$build/logs"
  local fork=()
  [ "$workers" -gt 1 ] && fork=(-fork="$workers" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  # New inputs go into the work folder; the repository's corpus is only read.
  "$build/fuzz/fuzz_$t" "${fork[@]}" -max_total_time="$seconds" -max_len="$(max_len "$t")" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/" \
    "$work" "$root/fuzz/corpus/$t" >"$log" 2>&1 || true
  if [ "$merge" = 1 ]; then
    "$build/fuzz/fuzz_$t" -merge=1 -max_len="$(max_len "$t")" "$root/fuzz/corpus/$t" "$work" \
      >>"$log" 2>&1 || true
  fi
}

# Crashes of this run are the files written after this stamp.
stamp=$(mktemp "$build/run-started-XXXXXX")
trap 'rm -f "$stamp"' EXIT

running=0
for t in $targets; do
  fuzz_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

status=0
printf '%-20s %14s %8s\n' target executions crashes
for t in $targets; do
  log=$build/logs/$t.log
  # One figure per process: the single run's, or the workers' summed.
  runs=$( (grep -ho 'stat::number_of_executed_units: [0-9]*' "$log" 2>/dev/null || true) | awk '{s += $2} END {print s + 0}')
  if [ "$runs" = 0 ]; then
    # Fork mode prints no final statistics: its last status line has the total.
    runs=$( (grep -o '^#[0-9]*' "$log" 2>/dev/null || true) | tail -1 | tr -d '#')
  fi
  found=$(find "$build/crashes/$t" -type f -newer "$stamp" 2>/dev/null | wc -l)
  printf '%-20s %14s %8s\n' "$t" "${runs:-0}" "$found"
  [ "$found" -eq 0 ] || status=1
done
exit $status
