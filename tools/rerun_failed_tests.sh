#!/usr/bin/env bash
# Runs the tests of a build folder with ctest and the arguments given; when
# some fail, runs the failed ones once more with the same checks. A test that
# fails again fails the run. A test that failed first and passed the second
# time does not fail it, but is named, loudly and one line each, so that a
# flaky test is seen and looked into instead of passing unnoticed.
#   tools/rerun_failed_tests.sh <build folder> [ctest arguments...]
set -uo pipefail

dir=$1
shift
failed_log=Testing/Temporary/LastTestsFailed.log

# The names in ctest's list of the last run's failures ("<number>:<name>").
failed_names() {
  [ -f "$dir/$failed_log" ] && sed -n 's/^[0-9]*://p' "$dir/$failed_log"
}

(cd "$dir" && ctest "$@") && exit 0
mapfile -t first < <(failed_names)
echo "The failed tests run once more: ${#first[@]}" >&2
(cd "$dir" && ctest "$@" --rerun-failed)
status=$?
declare -A again=()
if [ "$status" -ne 0 ]; then
  while IFS= read -r name; do again[$name]=1; done < <(failed_names)
fi
flaky=()
for name in "${first[@]}"; do
  [ -z "${again[$name]+set}" ] && flaky+=("$name")
done
if [ ${#flaky[@]} -gt 0 ]; then
  {
    echo "********************************************************************"
    echo "FLAKY: ${#flaky[@]} test(s) failed and then passed when run again:"
    for name in "${flaky[@]}"; do echo "FLAKY TEST: $name"; done
    echo "********************************************************************"
  } >&2
fi
exit "$status"
