#!/usr/bin/env python3
"""Sets each level's moves so that the human-like bot passes it as often as the curve asks, then
sets the star scores from that bot's winning scores. Writes tools/levels/balance.json; run
make_levels.py afterwards to write the level files.

    python3 tools/levels/tune_levels.py [--levels 1-83] [--runs 96] [--jobs 4] [--rounds 8]

The curve (docs/levels.md): about 95 % on level 1, easing down to about 62 % by level 83; from
level 10 on every fifth level is a wall (24 points harder) and the level after it a rest (6 points
easier), and none above 92 % after level 10. The greedy bot must still win a wall at least half of the time; levels where it does
not are listed at the end (they need a new design, not fewer moves).
"""
import argparse
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "../.."))
BALANCE = os.path.join(HERE, "balance.json")
TOLERANCE = 0.07
MIN_MOVES, MAX_MOVES = 8, 40


def target_rate(n):
    if n == 1:
        return 0.95
    rate = 0.95 - 0.33 * (n - 1) / 82
    if n >= 10 and n % 5 == 0:
        rate -= 0.24
    elif n > 10 and n % 5 == 1:
        rate += 0.06
    # leave room under the 98 % ceiling after level 10 for the spread of a fresh measurement
    return max(0.2, min(0.96 if n <= 10 else 0.92, rate))


def upper_tolerance(n):
    # a level after 10 must not come out above 98 % in a fresh measurement
    return TOLERANCE if n <= 10 else min(TOLERANCE, 0.97 - target_rate(n))


def level_list(text):
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out += list(range(int(a), int(b or a) + 1))
    return out


def quantile(values, q):
    values = sorted(values)
    if not values:
        return 0
    k = min(len(values) - 1, max(0, int(round(q * (len(values) - 1)))))
    return values[k]


class Workbench:
    """A private copy of data/ whose Levels folder is rewritten for every trial."""

    def __init__(self, sim, jobs, runs, seed):
        self.dir = tempfile.mkdtemp(prefix="pondara-tune-")
        self.data = os.path.join(self.dir, "data")
        os.makedirs(self.data)
        for name in os.listdir(os.path.join(ROOT, "data")):
            if name != "Levels":
                os.symlink(os.path.join(ROOT, "data", name), os.path.join(self.data, name))
        self.sim, self.jobs, self.runs, self.seed = sim, jobs, runs, seed

    def write(self, balance, levels):
        path = os.path.join(self.dir, "balance.json")
        with open(path, "w") as f:
            json.dump(balance, f)
        subprocess.run([sys.executable, os.path.join(HERE, "make_levels.py"), "--out", os.path.join(self.data, "Levels"),
                        "--balance", path], check=True, stdout=subprocess.DEVNULL)

    def play(self, levels, bot):
        """Win rate per level and the winning scores, for one bot."""
        runs_path = os.path.join(self.dir, "runs.jsonl")
        subprocess.run([self.sim, "--data", self.data, "--levels", ",".join(map(str, levels)), "--runs", str(self.runs),
                        "--bot", bot, "--jobs", str(self.jobs), "--seed", str(self.seed), "--no-progress",
                        "--json", runs_path], check=True, stdout=subprocess.DEVNULL)
        wins, played, scores = {}, {}, {}
        with open(runs_path) as f:
            for line in f:
                r = json.loads(line)
                n = r["level"]
                played[n] = played.get(n, 0) + 1
                if r.get("outcome") == "won":
                    wins[n] = wins.get(n, 0) + 1
                    scores.setdefault(n, []).append(r["score"])
        return {n: wins.get(n, 0) / played[n] for n in played}, scores

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--levels", default="1-83")
    ap.add_argument("--runs", type=int, default=96)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--rounds", type=int, default=8)
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--sim", default=os.path.join(ROOT, "build/release/tools/sim/pondara-sim"))
    args = ap.parse_args()
    levels = level_list(args.levels)
    with open(BALANCE) as f:
        balance = json.load(f)
    sys.path.insert(0, HERE)
    import make_levels  # noqa: E402
    for n in levels:
        m = balance["moves"].get(str(n), make_levels.LEVELS[n].get("moves", 25))
        balance["moves"][str(n)] = max(MIN_MOVES, min(MAX_MOVES, m))
    bench = Workbench(args.sim, args.jobs, args.runs, args.seed)
    try:
        low = {n: None for n in levels}    # most moves known to be too few
        high = {n: None for n in levels}   # fewest moves known to be too many
        open_levels = list(levels)
        for rnd in range(args.rounds):
            bench.write(balance, open_levels)
            rates, _ = bench.play(open_levels, "human")
            still = []
            for n in open_levels:
                m, r, t = balance["moves"][str(n)], rates[n], target_rate(n)
                if t - TOLERANCE <= r <= t + upper_tolerance(n):
                    continue
                if r < t:
                    low[n] = m if low[n] is None else max(low[n], m)
                    step = max(1, round((t - r) * m * 0.7))
                    new = m + step
                else:
                    high[n] = m if high[n] is None else min(high[n], m)
                    step = max(1, round((r - t) * m * 0.7))
                    new = m - step
                if low[n] is not None and high[n] is not None:
                    new = (low[n] + high[n]) // 2
                    if high[n] - low[n] <= 1:
                        continue  # no whole number of moves lands closer
                if low[n] is not None:
                    new = max(new, low[n] + 1)
                if high[n] is not None:
                    new = min(new, high[n] - 1)
                new = max(MIN_MOVES, min(MAX_MOVES, new))
                if new != m:
                    balance["moves"][str(n)] = new
                    still.append(n)
                print("round %d level %d: %d moves %.0f%% (want %.0f%%) -> %d" % (rnd + 1, n, m, 100 * r, 100 * t, new),
                      flush=True)
            open_levels = still
            if not open_levels:
                break
        # Star scores from the human-like bot's winning scores on the final moves.
        bench.write(balance, levels)
        rates, scores = bench.play(levels, "human")
        greedy, _ = bench.play(levels, "greedy")
        for n in levels:
            won = scores.get(n, [])
            if won:
                s1 = max(100, quantile(won, 0.05) // 100 * 100)
                s2 = max(s1 + 100, quantile(won, 0.25) // 100 * 100)
                s3 = max(s2 + 100, quantile(won, 0.6) // 100 * 100)
                balance["stars"][str(n)] = [s1, s2, s3]
        with open(BALANCE, "w") as f:
            json.dump({"moves": {k: balance["moves"][k] for k in sorted(balance["moves"], key=int)},
                       "stars": {k: balance["stars"][k] for k in sorted(balance["stars"], key=int)}}, f, indent=1)
            f.write("\n")
        for n in levels:
            flag = "" if greedy[n] >= 0.5 else "   <- greedy below 50 %: redesign"
            if not target_rate(n) - TOLERANCE <= rates[n] <= target_rate(n) + upper_tolerance(n):
                flag += "   <- off the curve" + (": lighten the design" if balance["moves"][str(n)] >= MAX_MOVES else "")
            print("level %d: %d moves, human %.0f%% (want %.0f%%), greedy %.0f%%%s" % (
                n, balance["moves"][str(n)], 100 * rates[n], 100 * target_rate(n), 100 * greedy[n], flag))
    finally:
        bench.close()


if __name__ == "__main__":
    main()
