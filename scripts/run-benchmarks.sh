#!/usr/bin/env bash
# Runs bench_pondara (release build) and adds its figures to benchmarks/results/<machine>.csv, one
# row per benchmark, so each machine keeps its own history of the score:
#   scripts/run-benchmarks.sh [REGEX]        e.g. scripts/run-benchmarks.sh 'Playthrough|AtRest'
# The machine is named by its CPU model and core count. Pin it to quiet cores for steady figures
# (taskset -c 2-14 scripts/run-benchmarks.sh); the load average at the start goes in every row.
set -euo pipefail
cd "$(dirname "$0")/.."
filter="${1:-.}"
PONDARA_JOBS="${PONDARA_JOBS:-4}" bash scripts/build.sh release bench_pondara >/dev/null

model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
[ -n "$model" ] || model=$(uname -m)
machine=$(printf '%s %s cores' "$model" "$(nproc --all)" | tr 'A-Z' 'a-z' | tr -cs 'a-z0-9' '-' | sed 's/^-//; s/-$//')
out="benchmarks/results/$machine.csv"
mkdir -p benchmarks/results

raw=$(mktemp)
trap 'rm -f "$raw"' EXIT
load=$(cut -d' ' -f1 /proc/loadavg)
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy build/release/benchmarks/bench_pondara \
    --benchmark_filter="$filter" --benchmark_out="$raw" --benchmark_out_format=json

python3 - "$raw" "$out" "$commit" "$load" <<'EOF'
import csv, datetime, json, os, sys
raw, out, commit, load = sys.argv[1:]
report = json.load(open(raw))
known = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
         "real_time", "cpu_time", "time_unit", "items_per_second", "bytes_per_second", "label",
         "family_index", "per_family_instance_index", "aggregate_name", "aggregate_unit",
         "error_occurred", "error_message"}
fields = ["date", "commit", "load", "benchmark", "iterations", "real_time", "cpu_time", "unit",
          "items_per_second", "counters", "label", "error"]
new = not os.path.exists(out) or os.path.getsize(out) == 0
date = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
with open(out, "a", newline="") as f:
    w = csv.writer(f)
    if new:
        w.writerow(fields)
    for b in report.get("benchmarks", []):
        counters = ";".join(f"{k}={v:.6g}" for k, v in sorted(b.items())
                            if k not in known and isinstance(v, (int, float)))
        w.writerow([date, commit, load, b["name"], b.get("iterations", ""),
                    f'{b.get("real_time", 0):.6g}', f'{b.get("cpu_time", 0):.6g}', b.get("time_unit", ""),
                    f'{b["items_per_second"]:.6g}' if "items_per_second" in b else "",
                    counters, b.get("label", ""), b.get("error_message", "")])
print(f"run-benchmarks: {len(report.get('benchmarks', []))} results added to {out}")
EOF
