#!/usr/bin/env python3
"""Times `generate` on synthetic payloads of growing size, for each built-in plugin, and sets
it against the floor of the file system (copying the same output tree with `cp -r`) and
against `validate`.

    generate_bench.py <program> <work-folder> [--plugins ID,ID] [--sizes 10,100,1000] [--runs 3]
                      [--validate-only] [--instructions] [--json-compare PROGRAM]
                      [--config-members 10000,20000,40000,80000]

Each figure is the best of --runs runs (the first run also warms the page cache). Peak
memory is the child's own maximum resident set, as /usr/bin/time reports it.
--validate-only times `validate` alone. --instructions also counts the instructions of one
`generate` per size under valgrind's callgrind (slow, but not moved by the machine's load).
--json-compare runs that program (bench_json_compare) on the biggest payload: the JSON reader
against RapidJSON's DOM parser in the same run.
--config-members times `generate` of one page with an appConfig of that many members more
(empty: not at all); the time must grow linearly with them.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_payload  # noqa: E402
import memory_bound  # noqa: E402


class Run:
    def __init__(self, seconds, cpu, peak_kb, code, stderr):
        self.seconds = seconds
        self.cpu = cpu
        self.peak_kb = peak_kb
        self.code = code
        self.stderr = stderr


def run_child(argv):
    """Runs argv with its output discarded; wall time and the child's own peak memory.

    Linux carries a process's peak resident size across exec, so a child forked straight
    from this (large) Python process would report our memory, not its own: /usr/bin/time,
    a small C program, forks it instead and writes the child's peak to a file."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        child = subprocess.run(["/usr/bin/time", "-o", report.name, "-f", "%M %U %S"] + argv,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        seconds = time.perf_counter() - start
        fields = report.read().split()[-3:]
    try:
        peak_kb, cpu = int(fields[0]), float(fields[1]) + float(fields[2])
    except (ValueError, IndexError):
        peak_kb, cpu = 0, float("nan")
    return Run(seconds, cpu, peak_kb, child.returncode, child.stderr.decode(errors="replace"))


def best_of(runs, make_run):
    results = [make_run() for _ in range(runs)]
    for r in results:
        if r.code != 0:
            sys.exit(f"command failed with exit code {r.code}:\n{r.stderr}")
    fastest = min(results, key=lambda r: r.seconds)
    fastest.peak_kb = max(r.peak_kb for r in results)
    return fastest


def tree_size(folder):
    files = total = 0
    for root, _, names in os.walk(folder):
        for name in names:
            files += 1
            total += os.path.getsize(os.path.join(root, name))
    return files, total


def fresh(path):
    if os.path.lexists(path):
        shutil.rmtree(path)


def mb(n):
    return n / 1e6


PLUGINS = "vanilla-js-basic,vanilla-js-custom,vanilla-js-auth"

# Peak memory of `generate` before the generation rework (main at 8f84288, same payloads; the
# highest of ten runs, which vary by about 0.3 MB), in MB: the rework must not raise it.
PEAK_BEFORE_MB = {
    ("vanilla-js-basic", 1000): 84.4,
    ("vanilla-js-custom", 1000): 85.8,
    ("vanilla-js-auth", 1000): 59.61,
}


def instructions(argv, work):
    """Instructions one run executes, counted by callgrind (None without valgrind)."""
    if not shutil.which("valgrind"):
        return None
    out = os.path.join(work, "callgrind.out")
    child = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + argv,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    os.remove(out)
    found = re.search(r"Collected : (\d+)", child.stderr.decode(errors="replace"))
    return int(found.group(1)) if found else None


def bench_plugin(args, plugin, sizes):
    rows = []
    for n in sizes:
        payload = os.path.join(args.work, f"payload-{plugin}-{n}.json")
        make_payload.write(n, payload, plugin)
        payload_bytes = os.path.getsize(payload)
        validate = best_of(args.runs, lambda: run_child([args.program, "validate", "-p", payload]))
        row = {"n": n, "payload": payload_bytes, "validate": validate, "path": payload}
        if not args.validate_only:
            out = os.path.join(args.work, f"out-{plugin}-{n}")
            copy = os.path.join(args.work, f"copy-{plugin}-{n}")
            argv = [args.program, "generate", "-p", payload, "-o", out, "--plugin", plugin]

            def generate():
                fresh(out)
                return run_child(argv)

            def cp():
                fresh(copy)
                return run_child(["cp", "-r", out, copy])

            row["generate"] = best_of(args.runs, generate)
            row["files"], row["bytes"] = tree_size(out)
            with open(payload, encoding="utf-8") as f:
                data = json.load(f)
            own, shared, _ = memory_bound.measure_tree(
                out, plugin, [p["pageId"] for p in data["pages"]], data.get("homepage"))
            row["page_files"] = max(own, shared)
            row["cp"] = best_of(args.runs, cp)
            fresh(copy)
            if args.instructions:
                fresh(out)
                row["instructions"] = instructions(argv, args.work)
            fresh(out)
        rows.append(row)
    return rows


def report(args, plugin, rows):
    load = os.getloadavg()[0]
    print(f"plugin {plugin}, best of {args.runs} runs (wall time; cpu = user + system of "
          f"that run), pages written on a second thread, {os.cpu_count()} cores, load average {load:.1f}")
    if args.validate_only:
        print(f"{'pages':>6} {'payload MB':>10} {'validate s':>10} {'cpu s':>6} {'peak MB':>8}")
        for r in rows:
            v = r["validate"]
            print(f"{r['n']:>6} {mb(r['payload']):>10.2f} {v.seconds:>10.3f} {v.cpu:>6.2f} "
                  f"{v.peak_kb * 1024 / 1e6:>8.1f}")
        return

    counted = args.instructions and all(r.get("instructions") for r in rows)
    print(f"{'pages':>6} {'payload MB':>10} {'files':>6} {'output MB':>9} {'generate s':>10} "
          f"{'cpu s':>6} {'MB/s':>7} {'peak MB':>8} {'cp -r s':>8} {'gen/cp':>7} {'validate s':>10}"
          + (f" {'instructions':>14} {'per page':>10}" if counted else ""))
    for r in rows:
        g, c, v = r["generate"], r["cp"], r["validate"]
        line = (f"{r['n']:>6} {mb(r['payload']):>10.2f} {r['files']:>6} {mb(r['bytes']):>9.2f} "
                f"{g.seconds:>10.3f} {g.cpu:>6.2f} {mb(r['bytes']) / g.seconds:>7.1f} "
                f"{g.peak_kb * 1024 / 1e6:>8.1f} {c.seconds:>8.3f} {g.seconds / c.seconds:>7.2f} "
                f"{v.seconds:>10.3f}")
        if counted:
            line += f" {r['instructions']:>14,} {r['instructions'] // max(r['n'], 1):>10,}"
        print(line)

    # The targets, as ratios measured in this one run.
    big = max(rows, key=lambda r: r["n"])
    checks = []
    g = big["generate"]
    rate = mb(big["bytes"]) / g.seconds
    checks.append((f"{big['n']} pages at >= 200 MB/s of output", rate >= 200, f"{rate:.1f} MB/s"))
    ratio = g.seconds / big["cp"].seconds
    checks.append((f"{big['n']} pages within 3x the cp -r floor", ratio <= 3, f"{ratio:.2f}x"))
    tenth = [r for r in rows if r["n"] * 10 == big["n"]]
    if tenth and counted:
        # Linear: a page costs the same at 1000 pages as at 100 (the fixed start-up cost,
        # assets included, spreads thinner), within a tenth.
        per_big = big["instructions"] / big["n"]
        per_tenth = tenth[0]["instructions"] / tenth[0]["n"]
        checks.append((f"instructions per page at {big['n']} pages within 1.1x those at {tenth[0]['n']}",
                       per_big <= 1.1 * per_tenth, f"{per_big / per_tenth:.2f}x"))
    elif tenth:
        growth = g.seconds / tenth[0]["generate"].seconds
        checks.append((f"{big['n']} pages within 12x the time of {tenth[0]['n']}", growth <= 12,
                       f"{growth:.2f}x"))
    for r in rows:
        peak = r["generate"].peak_kb * 1024 / 1e6
        before = PEAK_BEFORE_MB.get((plugin, r["n"]))
        if before is not None:
            checks.append((f"peak memory at {r['n']} pages no higher than before the rework "
                           f"({before:.2f} MB)", peak <= before, f"{peak:.2f} MB"))
        limit_mb = 16 + 6 * mb(r["payload"]) + 5 * mb(r["page_files"])
        checks.append((f"peak memory at {r['n']} pages <= 16 MB + 6 x payload + 5 x the biggest page's files "
                       f"({limit_mb:.0f} MB)", peak <= limit_mb, f"{peak:.1f} MB"))
    share = big["validate"].seconds / g.seconds
    checks.append((f"validate of {big['n']} pages < 1/10 of generate", share < 0.1,
                   f"{share:.3f} of generate"))
    print()
    for what, ok, figure in checks:
        print(f"{'ok  ' if ok else 'MISS'} {what}: {figure}")
    print()


def bench_big_config(args, sizes):
    """`generate` of a one-page payload whose appConfig holds `n` members more, for each n:
    every template sees appConfig, so the time must grow with n and no faster."""
    rows = []
    for n in sizes:
        data = make_payload.payload(1, "vanilla-js-basic")
        for i in range(n):
            data["appConfig"][f"setting{n - i:06d}"] = f"value {i}"  # in reverse order of their names
        payload = os.path.join(args.work, f"payload-config-{n}.json")
        with open(payload, "w", encoding="utf-8") as f:
            json.dump(data, f, indent=2)
        out = os.path.join(args.work, f"out-config-{n}")

        def generate():
            fresh(out)
            return run_child([args.program, "generate", "-p", payload, "-o", out])

        rows.append((n, best_of(args.runs, generate)))
        fresh(out)
    print(f"appConfig with many members, vanilla-js-basic, one page, best of {args.runs} runs")
    print(f"{'members':>8} {'generate s':>10} {'cpu s':>6} {'peak MB':>8}")
    for n, g in rows:
        print(f"{n:>8} {g.seconds:>10.3f} {g.cpu:>6.2f} {g.peak_kb * 1024 / 1e6:>8.1f}")
    (small, g_small), (big, g_big) = rows[0], rows[-1]
    if big > small:
        # Linear growth less the fixed cost of a run; a quadratic step would take (big/small)^2.
        limit = 1.5 * big / small
        growth = g_big.seconds / g_small.seconds
        print()
        print(f"{'ok  ' if growth <= limit else 'MISS'} {big} members within {limit:.0f}x the time of {small}: "
              f"{growth:.2f}x")
    print()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("work")
    ap.add_argument("--plugins", "--plugin", default=PLUGINS)
    ap.add_argument("--sizes", default="10,100,1000")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--validate-only", action="store_true")
    ap.add_argument("--instructions", action="store_true")
    ap.add_argument("--json-compare")
    ap.add_argument("--config-members", default="10000,20000,40000,80000")
    args = ap.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]
    os.makedirs(args.work, exist_ok=True)

    biggest = None
    for plugin in args.plugins.split(","):
        rows = bench_plugin(args, plugin, sizes)
        report(args, plugin, rows)
        biggest = max(rows, key=lambda r: r["n"])["path"]

    if not args.validate_only and args.config_members:
        bench_big_config(args, [int(s) for s in args.config_members.split(",")])

    if args.json_compare and biggest:
        print("JSON reader against RapidJSON's DOM parser (target: at most 1.5 times its time)")
        subprocess.run([args.json_compare, biggest], check=True)


if __name__ == "__main__":
    main()
