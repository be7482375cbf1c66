#!/bin/sh
# The ads stress table: the headless autopilot campaign (all fifteen levels from a fresh save)
# under rough sandbox network settings, one row each. A row passes when the campaign completes
# (exit 0) and the run's ads watch saw the time scale never stuck at 0 and no cover left up.
# Prints one Markdown table line per row; exits 1 when a row fails.
#
#   tools/ads_stress.sh [BUSGAME]      (default build/release/busgame; `make ads-stress`)
set -u
BUSGAME=${1:-build/release/busgame}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name|settings
rows='default|{}
slow start (network starts after 6 s)|{"initialization": {"latency": 6}}
slow start, first start fails|{"initialization": {"latency": 3, "fails": true}}
50 % fill, every format|{"seed": 7, "banner": {"fillRate": 0.5}, "interstitial": {"fillRate": 0.5}, "rewarded": {"fillRate": 0.5}, "rewardedInterstitial": {"fillRate": 0.5}, "appOpen": {"fillRate": 0.5}}
no fill, every format|{"banner": {"fillRate": 0}, "interstitial": {"fillRate": 0}, "rewarded": {"fillRate": 0}, "rewardedInterstitial": {"fillRate": 0}, "appOpen": {"fillRate": 0}}
failing shows|{"interstitial": {"showError": {"code": 0, "message": "Internal error."}}, "appOpen": {"showError": {"code": 0, "message": "Internal error."}}}
expiry after 8 s|{"interstitial": {"expiresAfter": 8}, "appOpen": {"expiresAfter": 8}}
latency 0.5-9 s, a third of loads lost|{"seed": 3, "banner": {"latency": [0.5, 9], "stallRate": 0.33}, "interstitial": {"latency": [0.5, 9], "stallRate": 0.33}, "appOpen": {"latency": [0.5, 9], "stallRate": 0.33}}
first 3 loads fail, then 30 % failures|{"seed": 5, "banner": {"failFirst": 3, "failureRate": 0.3}, "interstitial": {"failFirst": 3, "failureRate": 0.3}, "appOpen": {"failFirst": 3, "failureRate": 0.3}}
foreground every minute, banner refresh 30 s|{"banner": {"refreshSeconds": 30}, "appState": [{"at": 59, "state": "background"}, {"at": 60, "state": "foreground"}, {"at": 119, "state": "background"}, {"at": 120, "state": "foreground"}, {"at": 179, "state": "background"}, {"at": 180, "state": "foreground"}]}'

echo "| Settings row | Exit | Campaign | Ads watch | Paid impressions: interstitial / app open / banner | Wall s |"
echo "|---|---|---|---|---|---|"
failed=0
n=0
echo "$rows" | while IFS='|' read -r name settings; do
  n=$((n + 1))
  dir="$work/row$n"
  mkdir -p "$dir"
  printf '%s\n' "$settings" >"$dir/ads.json"
  start=$(date +%s.%N)
  "$BUSGAME" --headless --autopilot --campaign --data-dir "$dir" --ads-config "$dir/ads.json" \
    >"$dir/out.log" 2>&1
  code=$?
  wall=$(awk "BEGIN { print $(date +%s.%N) - $start }")
  campaign=$(grep -c "Autopilot: campaign complete" "$dir/out.log")
  watch=$(grep -o "ads watch: .*" "$dir/out.log" | tail -1 | sed 's/^ads watch: //')
  paid() {
    c=$(grep -c "adValue.Value.*Formate = $1," "$dir/analytics.jsonl" 2>/dev/null)
    echo "${c:-0}"
  }
  shown="$(paid Interstitial) / $(paid AppOpen) / $(paid Banner)"
  printf '| %s | %s | %s | %s | %s | %.1f |\n' "$name" "$code" \
    "$([ "$campaign" -gt 0 ] && echo complete || echo NOT complete)" "${watch:-no line}" \
    "$shown" "$wall"
  if [ "$code" -ne 0 ]; then
    echo "  (row failed; last lines:)" >&2
    tail -5 "$dir/out.log" >&2
    touch "$work/failed"
  fi
done
[ -e "$work/failed" ] && exit 1
exit 0
