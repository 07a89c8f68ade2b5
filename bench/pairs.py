#!/usr/bin/env python3
"""Ratios that hold still on a shared machine: each benchmark pair runs in several rounds, its two
sides interleaved at random within a round (Google Benchmark's random interleaving of repetitions),
the pairs one after the other within a round. A round's ratio is of the medians of its repetitions;
printed per pair are the median and the minimum ratio over the rounds, wall time and CPU time.

Usage (through bench/run, which builds crv_bench first):
  bench/run --pairs [--rounds N] [--repetitions N] [WORD ...]
WORDs pick the pairs whose name contains one of them (any case), e.g. `bench/run --pairs ListReport`.
"""
import argparse
import glob
import json
import os
import statistics
import subprocess
import sys

# (name, goal, limit, candidate, baseline); a benchmark is its family and its argument (None if it
# takes none). A ratio above the limit is marked: the goal is met when the median is at or under it.
PAIRS = [
    ("BM_ListReportPdf / BM_PdfFloor", "<= 1.25, never > 1.5", 1.5,
     ("BM_ListReportPdf", None), ("BM_PdfFloor", None)),
    ("BM_AuditedWrites on / none", "<= 2.5", 2.5,
     ("BM_AuditedWrites", 2), ("BM_AuditedWrites", 0)),
    ("BM_AuditedWrites off / none", "<= 1.05", 1.05,
     ("BM_AuditedWrites", 1), ("BM_AuditedWrites", 0)),
    ("BM_AuditedWritesSpread on / none", "<= 2.5", 2.5,
     ("BM_AuditedWritesSpread", 2), ("BM_AuditedWritesSpread", 0)),
    ("BM_DatasetFetchAll / BM_CursorFloor at 100,000", "<= 1.15", 1.15,
     ("BM_DatasetFetchAll", 100000), ("BM_CursorFloor", 100000)),
    ("BM_PostAction / BM_UpdateDirect", "<= 1.5", 1.5,
     ("BM_PostAction", None), ("BM_UpdateDirect", None)),
    ("BM_PostActionLogged / BM_UpdateDirectLogged", "<= 1.5", 1.5,
     ("BM_PostActionLogged", None), ("BM_UpdateDirectLogged", None)),
    ("BM_UpdateDirectLogged / BM_UpdateDirect", "<= 2.5", 2.5,
     ("BM_UpdateDirectLogged", None), ("BM_UpdateDirect", None)),
]

SCALE_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def bench_key(run_name):
    parts = run_name.split("/")
    arg = int(parts[1]) if len(parts) > 1 and parts[1].isdigit() else None
    return parts[0], arg


def bench_label(key):
    return key[0] if key[1] is None else f"{key[0]}/{key[1]}"


def groups_of(pairs):
    """Pairs that share a benchmark run in one invocation, so it is measured once per round."""
    groups = []
    for pair in pairs:
        sides = {pair[3], pair[4]}
        for g in groups:
            if g["benchmarks"] & sides:
                g["benchmarks"] |= sides
                g["pairs"].append(pair)
                break
        else:
            groups.append({"benchmarks": set(sides), "pairs": [pair]})
    return groups


def filter_of(benchmarks):
    # A benchmark's name goes on with /arg, /min_time:..., /real_time; nothing may match a longer family name.
    alts = [f"^{f}{'' if a is None else '/' + str(a)}(/|$)" for f, a in sorted(benchmarks, key=str)]
    return "|".join(alts)


def run_group(binary, group, repetitions, out_path):
    cmd = [binary, "--benchmark_filter=" + filter_of(group["benchmarks"]),
           f"--benchmark_repetitions={repetitions}", "--benchmark_enable_random_interleaving=true",
           "--benchmark_format=json"]
    proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    with open(out_path, "w") as f:
        f.write(proc.stdout)
    if proc.returncode != 0:
        sys.stderr.write(proc.stderr)
        raise SystemExit(f"crv_bench failed ({proc.returncode}): {' '.join(cmd)}")
    data = json.loads(proc.stdout)
    times = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        key = bench_key(b.get("run_name", b["name"]))
        if b.get("error_occurred"):
            raise SystemExit(f"{b['name']}: {b.get('error_message', 'failed')}")
        scale = SCALE_MS[b.get("time_unit", "ns")]
        times.setdefault(key, []).append((b["real_time"] * scale, b["cpu_time"] * scale))
    medians = {}
    for key, runs in times.items():
        medians[key] = (statistics.median(r for r, _ in runs), statistics.median(c for _, c in runs))
    missing = group["benchmarks"] - medians.keys()
    if missing:
        raise SystemExit("not run: " + ", ".join(bench_label(k) for k in sorted(missing, key=str)))
    return medians


def load():
    return "{:.2f} {:.2f} {:.2f}".format(*os.getloadavg())


def main():
    parser = argparse.ArgumentParser(prog="bench/run --pairs")
    parser.add_argument("--bench", required=True, help="the crv_bench program")
    parser.add_argument("--out", required=True, help="folder for each run's JSON")
    parser.add_argument("--rounds", type=int, default=4)
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("words", nargs="*")
    args = parser.parse_args()
    if args.rounds < 1 or args.repetitions < 1:
        parser.error("rounds and repetitions are at least 1")

    pairs = [p for p in PAIRS if not args.words or any(w.lower() in p[0].lower() for w in args.words)]
    if not pairs:
        parser.error("no pair matches " + " ".join(args.words))
    groups = groups_of(pairs)
    os.makedirs(args.out, exist_ok=True)
    for old in glob.glob(os.path.join(args.out, "round*-group*.json")):
        os.remove(old)

    # ratios[pair name] = [(wall, cpu), ...], one per round; times likewise per benchmark.
    ratios = {p[0]: [] for p in pairs}
    times = {}
    loads = []
    started = load()
    for r in range(args.rounds):
        loads.append(os.getloadavg()[0])
        # Every other round in the opposite order, so no pair always runs on a warmer or busier machine.
        order = list(enumerate(groups))
        if r % 2:
            order.reverse()
        shown = []
        for gi, group in order:
            medians = run_group(args.bench, group, args.repetitions,
                                os.path.join(args.out, f"round{r + 1}-group{gi + 1}.json"))
            for key, value in medians.items():
                times.setdefault(key, []).append(value)
            for name, _, _, cand, base in group["pairs"]:
                (cw, cc), (bw, bc) = medians[cand], medians[base]
                ratios[name].append((cw / bw if bw else float("inf"), cc / bc if bc else float("inf")))
                shown.append(f"{name} {ratios[name][-1][0]:.2f}")
        print(f"round {r + 1}/{args.rounds} (load {loads[-1]:.2f}): " + "; ".join(shown), file=sys.stderr, flush=True)

    print(f"{args.rounds} rounds of {args.repetitions} repetitions, interleaved; load average (1, 5, 15 min) "
          f"{started} before, {load()} after; 1-min load by round: " + " ".join(f"{x:.2f}" for x in loads))
    print()
    header = f"{'pair':48} {'goal':22} {'wall med':>8} {'min':>5} {'cpu med':>8} {'min':>5}  wall by round / cpu by round"
    print(header)
    print("-" * len(header))
    for name, goal, limit, _, _ in pairs:
        wall = [w for w, _ in ratios[name]]
        cpu = [c for _, c in ratios[name]]
        mark = "" if statistics.median(wall) <= limit else "  OVER"
        print(f"{name:48} {goal:22} {statistics.median(wall):8.2f} {min(wall):5.2f} {statistics.median(cpu):8.2f} "
              f"{min(cpu):5.2f}  {' '.join(f'{x:.2f}' for x in wall)} / {' '.join(f'{x:.2f}' for x in cpu)}{mark}")
    print()
    print(f"{'benchmark':36} {'wall ms':>10} {'cpu ms':>10}   (median over rounds of each round's median)")
    for key in sorted(times, key=str):
        print(f"{bench_label(key):36} {statistics.median(w for w, _ in times[key]):10.2f} "
              f"{statistics.median(c for _, c in times[key]):10.2f}")
    print(f"results: {args.out}/round*-group*.json")


if __name__ == "__main__":
    main()
