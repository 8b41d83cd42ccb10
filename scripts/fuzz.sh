#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined
# behaviour sanitizers) into build-fuzz/, then runs each for SECONDS (default
# 60) from its seed corpus in fuzz/corpus/. New inputs go to build-fuzz/corpus/;
# a crash leaves its input in build-fuzz/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --fuzz
SECONDS_EACH="${1:-60}"
CXX_BIN="$(command -v clang++-14 || command -v clang++)"
CC_BIN="$(command -v clang-14 || command -v clang)"
FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON \
  -DCMAKE_CXX_COMPILER="$CXX_BIN" -DCMAKE_C_COMPILER="$CC_BIN" \
  -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_C_FLAGS="$FLAGS" >/dev/null
TARGETS=(inireader iniedit rtf favorites splitter)
cmake --build build-fuzz -j2 --target "${TARGETS[@]/#/fuzz_}"
status=0
for t in "${TARGETS[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  echo "== fuzz_$t: ${SECONDS_EACH}s"
  log="build-fuzz/fuzz_$t.log"
  rc=0
  (cd build-fuzz && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ./fuzz/fuzz_$t \
     -max_total_time="$SECONDS_EACH" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
     "corpus/$t" "../fuzz/corpus/$t") >"$log" 2>&1 || rc=$?
  grep -E "DONE|^stat::number_of_executed_units|ERROR|^SUMMARY|Test unit written" "$log" | tail -n 6 || true
  if [ "$rc" != 0 ]; then
    echo "fuzz_$t failed (exit $rc): see $log"
    status=1
  fi
done
exit $status
