#!/bin/sh
# make soak: the chaos player over many seeds on all fifteen levels, in parallel.
#   tools/soak.sh BUSGAME FIRST_SEED SEEDS JOBS OUT_DIR
# Each run starts from a fresh save of its own. Prints one line per broken run (mode, level,
# seed, the invariant's message; its inputs file is kept in OUT_DIR for --replay) and the
# figures: how many runs held, per level and in all. Exit 1 when a run broke an invariant.
set -eu
busgame=$1 first=$2 seeds=$3 jobs=$4 out=$5
mkdir -p "$out"
rm -f "$out"/*.result
last=$((first + seeds - 1))
for mode in 1 2 3; do
  for level in 1 2 3 4 5; do
    seed=$first
    while [ "$seed" -le "$last" ]; do
      echo "$mode $level $seed"
      seed=$((seed + 1))
    done
  done
done | xargs -P "$jobs" -n 3 sh -c '
  busgame=$0 out=$1 mode=$2 level=$3 seed=$4
  data=$(mktemp -d)
  name="$mode-$level-$seed"
  if "$busgame" --headless --chaos --seed "$seed" --mode "$mode" --level "$level" \
       --data-dir "$data" >"$data/out" 2>&1; then
    echo "held" >"$out/$name.result"
  else
    cp "$data/chaos-$seed.inputs" "$out/$name.inputs" 2>/dev/null || true
    msg=$(grep -m1 -e "invariant broken" -e "chaos seed" -e "error" "$data/out" || tail -n1 "$data/out")
    echo "broken $msg" >"$out/$name.result"
    echo "mode $mode level $level seed $seed: $msg"
  fi
  rm -rf "$data"
' "$busgame" "$out"
total=0 held=0
for mode in 1 2 3; do
  line=""
  for level in 1 2 3 4 5; do
    n=$(ls "$out"/$mode-$level-*.result 2>/dev/null | wc -l)
    h=$(cat "$out"/$mode-$level-*.result 2>/dev/null | grep -c '^held' || true)
    total=$((total + n)) held=$((held + h))
    line="$line  $mode-$level $h/$n"
  done
  echo "held per level:$line"
done
echo "soak: $held of $total chaos runs held every invariant (seeds $first to $last)"
[ "$held" -eq "$total" ]
