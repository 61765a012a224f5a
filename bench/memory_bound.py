#!/usr/bin/env python3
"""Peak memory of `generate` against what it holds: the payload and the biggest page.

    memory_bound.py <program> <work-folder> [--plugins ID,ID] [--cases REGEX]
                    [--bound A,B,C] [--dense-b B] [--max-gb G] [--keep]

Writes a spread of payloads and runs `generate` on each with each plugin, one run at a time:
the benchmark payload (bench/make_payload.py) of 1, 1000 and 3000 pages, indented and
compact; payloads of few pages where one text is megabytes long (a detail id, the field name
that a list column and two filters use, a page title, a field label that is also a list
column, the app name that every page shows), made of `a` or of `'` (which HTML escapes to six
bytes), on one page or spread over several; and payloads of nothing but tiny JSON values
(10 MB of bare zeros, or of nested arrays), the densest trees a payload can ask for, and
bench pages (compact) inside appConfig, which the run also converts for the templates.

For each run it measures:

- payload: the payload file's bytes;
- page: the biggest page's files, the larger of (1) the most bytes one page writes:
  `<pageId>.html` and `js/<pageId>.js`, and with vanilla-js-auth the homepage's `index.html`
  too, which that page writes in the same step, and (2) the biggest file the pages share
  (`index.html` or `sidebar.html`, which list every page; `js/common.js`, `js/config.js`; the
  copied assets under assets/ and css/ are left out, they are the same for every payload);
- written: every byte written;
- peak: the child's maximum resident set, as /usr/bin/time reports it.

and sets the peak against A MB + B x payload + C x page (--bound, default 16,6,5; the payloads
with an `extra` array use --dense-b for B, default 150). It prints one row per run, then one row per
payload with the three plugins side by side, and exits non-zero when a run fails or a peak
passes its bound. MB are 10^6 bytes.

Every run gets an address-space limit of --max-gb (default 7) so that a payload that goes
further than expected stops with "out of memory" instead of taking the machine; the heaviest
payload here peaks at about 4.2 GB. Output trees are removed after each run unless --keep.
"""

import argparse
import json
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_payload  # noqa: E402

PLUGINS = "vanilla-js-basic,vanilla-js-custom,vanilla-js-auth"
MB = 1_000_000


def set_title(page, text):
    page["pageTitle"] = text


def set_label(page, text):
    # `{subject}_name`: a list column (inTable), a required form field.
    page["fields"][1]["label"] = text


def set_detail_id(page, text):
    page["details"][0]["detailId"] = text


def set_filtered_name(page, text):
    # `category_1`: a list column, an inline list filter and an export filter name it.
    old = page["fields"][19]["name"]
    page["fields"][19]["name"] = text
    for f in page["features"]["dataFilters"] + page["exportFeatures"]["filters"]:
        if f["name"] == old:
            f["name"] = text


SETTERS = {"title": set_title, "label": set_label, "detailId": set_detail_id,
           "fieldName": set_filtered_name}


def case(name, pages, member=None, char=None, megabytes=0, spread=1, compact=False, item=None):
    """One payload: `pages` bench pages, the first `spread` of them carrying a text of
    `megabytes` of `char` as `member` ("appName": the one in appConfig).

    With `item`, `member` is where ("top", "page" or "appConfig") an array of `megabytes` of
    that JSON text, comma-separated, goes instead, written compact; `compact` writes the
    JSON without indentation."""
    return {"name": name, "pages": pages, "member": member, "char": char,
            "bytes": int(megabytes * MB), "spread": spread, "compact": compact or bool(item),
            "item": item}


CASES = [
    case("bench, 1 page", 1),
    case("bench, 1000 pages", 1000),
    case("bench, 1000 pages, compact", 1000, compact=True),
    case("bench, 3000 pages", 3000),
    case("detailId 1 MB of a", 1, "detailId", "a", 1),
    case("detailId 5 MB of a", 1, "detailId", "a", 5),
    case("detailId 1 MB of a, 6 pages", 6, "detailId", "a", 1, spread=6),
    case("fieldName 1 MB of a", 1, "fieldName", "a", 1),
    case("fieldName 5 MB of a", 1, "fieldName", "a", 5),
    case("title 5 MB of a", 1, "title", "a", 5),
    case("title 20 MB of a", 1, "title", "a", 20),
    case("title 5 MB of '", 1, "title", "'", 5),
    case("title 20 MB of '", 1, "title", "'", 20),
    case("title 1 MB of ', 20 pages", 20, "title", "'", 1, spread=20),
    case("title 100 KB of ', 200 pages", 200, "title", "'", 0.1, spread=200),
    case("title 20 KB of ', 1000 pages", 1000, "title", "'", 0.02, spread=1000),
    case("label 5 MB of a", 1, "label", "a", 5),
    case("label 20 MB of a", 1, "label", "a", 20),
    case("label 5 MB of '", 1, "label", "'", 5),
    case("label 20 MB of '", 1, "label", "'", 20),
    case("label 4 MB of ', 6 pages", 6, "label", "'", 4, spread=6),
    case("appName 1 MB of ', 20 pages", 20, "appName", "'", 1),
    case("appName 5 MB of ', 6 pages", 6, "appName", "'", 5),
    case("10 MB of zeros, top level", 1, "top", megabytes=10, item="0"),
    case("10 MB of zeros in a page", 1, "page", megabytes=10, item="0"),
    case("10 MB of zeros in appConfig", 1, "appConfig", megabytes=10, item="0"),
    case("10 MB of nested arrays in appConfig", 1, "appConfig", megabytes=10,
         item="[" * 100 + "]" * 100),
    case("5 MB of bench pages in appConfig", 1, "appConfig", megabytes=5,
         item=json.dumps(make_payload.page(0, 1), separators=(",", ":"))),
]


def build_payload(c, plugin, path):
    """Writes the case's payload; its page ids and homepage."""
    data = make_payload.payload(c["pages"], plugin)
    filler = None
    if c["item"]:
        filler = "@@items@@"
        target = {"top": data, "appConfig": data["appConfig"], "page": data["pages"][0]}[c["member"]]
        target["extra"] = filler
    elif c["member"] == "appName":
        data["appConfig"]["appName"] = c["char"] * c["bytes"]
    elif c["member"]:
        text = c["char"] * c["bytes"]
        for page in data["pages"][:c["spread"]]:
            SETTERS[c["member"]](page, text)
    if c["compact"]:
        text = json.dumps(data, separators=(",", ":"), ensure_ascii=False)
    else:
        text = json.dumps(data, indent=2, ensure_ascii=False)
    if filler:
        count = c["bytes"] // (len(c["item"]) + 1)
        text = text.replace(json.dumps(filler), "[" + ",".join([c["item"]] * count) + "]")
    with open(path, "w", encoding="utf-8") as out:
        out.write(text + "\n")
    return [p["pageId"] for p in data["pages"]], data.get("homepage")


def limit(max_bytes):
    def apply():
        resource.setrlimit(resource.RLIMIT_AS, (max_bytes, max_bytes))
    return apply


def run_generate(argv, max_bytes):
    """Exit code, the child's own peak resident set in bytes, and its error output (through
    /usr/bin/time, which forks the child itself: a child forked from this Python process would
    report our peak, which Linux carries across exec)."""
    with tempfile.NamedTemporaryFile("r") as report:
        child = subprocess.run(["/usr/bin/time", "-o", report.name, "-f", "%M"] + argv,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               preexec_fn=limit(max_bytes))
        fields = report.read().split()
    peak_kb = int(fields[-1]) if fields and fields[-1].isdigit() else 0
    return child.returncode, peak_kb * 1024, child.stderr.decode(errors="replace")


def size(path):
    try:
        return os.path.getsize(path)
    except OSError:
        return 0


def measure_tree(out, plugin, page_ids, homepage):
    """The most bytes one page writes, the biggest file the pages share (copied assets left
    out: they are the same for every payload), and every byte written."""
    own = set()
    page = 0
    for pid in page_ids:
        names = [f"{pid}.html", os.path.join("js", f"{pid}.js")]
        if plugin == "vanilla-js-auth" and pid == homepage:
            names.append("index.html")
        own.update(names)
        page = max(page, sum(size(os.path.join(out, n)) for n in names))
    shared = written = 0
    for root, _, files in os.walk(out):
        for name in files:
            path = os.path.join(root, name)
            written += size(path)
            relative = os.path.relpath(path, out)
            if relative not in own and not relative.startswith(("assets" + os.sep, "css" + os.sep)):
                shared = max(shared, size(path))
    return page, shared, written


def mb(n):
    """Megabytes to three significant digits or so."""
    n /= MB
    return f"{n:.0f}" if n >= 100 else f"{n:.1f}" if n >= 10 else f"{n:.2f}"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("work")
    parser.add_argument("--plugins", default=PLUGINS)
    parser.add_argument("--cases", default="", help="only the payloads whose name matches this regex")
    parser.add_argument("--bound", default="16,6,5", help="A,B,C of A MB + B x payload + C x page")
    parser.add_argument("--dense-b", type=float, default=150.0,
                        help="B for the payloads with an `extra` array (tiny values; bench pages in appConfig)")
    parser.add_argument("--max-gb", type=float, default=7.0)
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args(argv)
    a_mb, b_plain, c_page = (float(x) for x in args.bound.split(","))
    plugins = args.plugins.split(",")
    os.makedirs(args.work, exist_ok=True)
    max_bytes = int(args.max_gb * 1024 ** 3)
    pick = re.compile(args.cases)
    payload = os.path.join(args.work, "payload.json")
    out = os.path.join(args.work, "out")

    print(f"bound: {a_mb:g} MB + B x payload + {c_page:g} x page; B = {b_plain:g}, "
          f"{args.dense_b:g} for the payloads with an `extra` array")
    print("| payload | plugin | payload MB | page MB | biggest page's own MB | biggest shared "
          "file MB | written MB | peak MB | bound MB | peak / bound |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    worst = 0.0
    failures = 0
    summary = []
    for c in CASES:
        if not pick.search(c["name"]):
            continue
        b = args.dense_b if c["item"] else b_plain
        row = {"case": c, "runs": {}}
        for plugin in plugins:
            page_ids, homepage = build_payload(c, plugin, payload)
            if os.path.lexists(out):
                shutil.rmtree(out)
            code, peak, stderr = run_generate(
                [args.program, "generate", "-p", payload, "-o", out, "--plugin", plugin], max_bytes)
            payload_bytes = size(payload)
            own, shared, written = measure_tree(out, plugin, page_ids, homepage)
            if not args.keep and os.path.lexists(out):
                shutil.rmtree(out)
            page = max(own, shared)
            bound = a_mb * MB + b * payload_bytes + c_page * page
            share = peak / bound
            worst = max(worst, share)
            note = ""
            if code != 0:
                failures += 1
                last = stderr.strip().splitlines()[-1:] if stderr.strip() else ["(no message)"]
                note = f" (exit {code}: {last[0][:120]})"
            row["payload"] = payload_bytes
            row["runs"][plugin] = (page, peak, share)
            print(f"| {c['name']}{note} | {plugin} | {payload_bytes / MB:.2f} | {page / MB:.2f} "
                  f"| {own / MB:.2f} | {shared / MB:.2f} | {written / MB:.2f} | {peak / MB:.1f} "
                  f"| {bound / MB:.1f} | {share:.2f} |", flush=True)
        summary.append(row)

    print()
    print("| payload | payload MB | " + " | ".join(f"{p}: page / peak MB" for p in plugins)
          + " | peak / bound, highest |")
    print("|---|---:|" + "---:|" * len(plugins) + "---:|")
    for row in summary:
        cells = []
        for plugin in plugins:
            page, peak, _ = row["runs"][plugin]
            cells.append(f"{mb(page)} / {mb(peak)}")
        highest = max(share for _, _, share in row["runs"].values())
        print(f"| {row['case']['name']} | {mb(row['payload'])} | " + " | ".join(cells)
              + f" | {highest:.2f} |")
    print(f"highest peak / bound: {worst:.2f}" + (f"; {failures} run(s) failed" if failures else ""))
    return 1 if worst > 1 or failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
