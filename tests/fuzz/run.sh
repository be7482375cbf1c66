#!/bin/sh
# Runs every libFuzzer target of a fuzz build for a set time each (make fuzz):
#   tests/fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
# New inputs go to BUILD_DIR/corpus/NAME (the checked-in seeds in tests/fuzz/corpus/ stay as
# they are), crash inputs to BUILD_DIR/crashes/NAME/. Prints the executions of each target and
# every crash with its input; exits 1 when any target crashed. To keep a crash as a regression
# test, fix it and copy its file to tests/fuzz/crashes/NAME/ (make test replays that folder).
set -u
build=$1
seconds=$2
shift 2
src=$(cd "$(dirname "$0")" && pwd)
targets=${*:-$(cd "$build" && for f in fuzz_*; do [ -f "$f" ] && [ -x "$f" ] && echo "${f#fuzz_}"; done)}
failed=0
for name in $targets; do
  seeds=$(echo "$name" | sed 's/^SceneBuild$/SceneParse/')
  work=$build/corpus/$name
  crashes=$build/crashes/$name
  log=$build/logs/$name.log
  mkdir -p "$work" "$crashes" "$build/logs"
  before=$(ls "$crashes" | wc -l)
  "$build/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=20 \
    -rss_limit_mb=4096 -max_len=65536 -dict="$src/$seeds.dict" -artifact_prefix="$crashes/" \
    "$work" "$src/corpus/$seeds" >"$log" 2>&1
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  echo "fuzz $name: ${execs:-0} execs in ${seconds} s (${rate:-0}/s), corpus $(ls "$work" | wc -l) files"
  if [ "$(ls "$crashes" | wc -l)" -gt "$before" ] || grep -q "ERROR: \(libFuzzer\|AddressSanitizer\|UndefinedBehaviorSanitizer\)\|runtime error:" "$log"; then
    failed=1
    echo "  CRASH in $name (full log: $log):"
    grep -m 1 -A 12 "ERROR: \|runtime error:" "$log" | sed 's/^/    /'
    for f in $(ls -t "$crashes" | head -n 3); do
      echo "  input $crashes/$f ($(wc -c <"$crashes/$f") bytes):"
      head -c 600 "$crashes/$f" | od -An -c | head -n 12 | sed 's/^/    /'
    done
  fi
done
exit $failed
