#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./build.sh run    install what is missing, build, and start the game
#   ./build.sh test   install what is missing, build, and run every test
# Optional: ./build.sh sanitize   the tests again under ASan and UBSan
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake ninja-build pkg-config
  libsdl2-dev libopenal-dev libgl-dev libglu1-mesa-dev libegl-dev libegl-mesa0
  libgl1-mesa-dri libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  libfreetype-dev fonts-dejavu-core xvfb xauth imagemagick clang libclang-rt-14-dev lld
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "These Debian packages are missing; install them as root and run again:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
}

jobs() { nproc 2>/dev/null || echo 4; }

configure_and_build() {  # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$(jobs)"
}

ctest_args=(--output-on-failure -j "$(jobs)" --timeout 300)

run_tests() {  # dir, extra ctest args...
  local dir=$1; shift
  (cd "$dir" && ctest "${ctest_args[@]}" "$@")
}

mode=${1:-test}
case "$mode" in
  run)
    install_missing
    configure_and_build build
    exec ./build/game/wargame
    ;;
  test)
    install_missing
    configure_and_build build -DWARGAME_BENCH=ON
    run_tests build
    ;;
  sanitize)
    install_missing
    # Debug keeps the assertions; -O1 instead of Debug's -O0, because the
    # tests that build the first map (its trees, cells and location graph)
    # take minutes each unoptimised under the sanitizers.
    # The game's libraries are shared objects here, so that the test programs
    # don't each carry an instrumented copy of the whole game.
    configure_and_build build-sanitize -DWARGAME_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
      -DWARGAME_SHARED_LIBRARIES=ON \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g"
    # Leaks fail the run; tests/lsan.supp names the system libraries whose
    # leftovers at exit are not ours. The software GL renderer draws on the
    # test's own thread (LP_NUM_THREADS=0): the leak check at exit stops every
    # thread, and its tracer can crash on a renderer worker that is going away.
    # The sanitizer runtime's own hook on dynamic thread-local blocks
    # (intercept_tls_get_addr) reads a header that this C library does not
    # write whenever a block happens to start 16 bytes past a page boundary,
    # and the leak check then scans from a wild address and dies (signal 11
    # in its tracer, at the exit of a GL test that passed). With the hook off
    # the blocks are still reached from each thread's TLS through the C
    # library's own table of them.
    # A test that fails runs once more with the same checks, so a real fault
    # (which fails again) still fails the run; each test that passes only
    # the second time is named as flaky (tools/rerun_failed_tests.sh).
    export LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true \
      ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 \
      LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1
    tools/rerun_failed_tests.sh build-sanitize "${ctest_args[@]}"
    ;;
  *)
    echo "usage: $0 run|test|sanitize" >&2; exit 2 ;;
esac
