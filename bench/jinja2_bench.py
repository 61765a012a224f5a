#!/usr/bin/env python3
"""Times Python's Jinja2 on the same template folder and context as bench_template, set
up like our environment (final line end kept, HTML escaping by name, lenient undefined,
the program's four filters, compact sorted tojson).

    jinja2_bench.py <template-folder> <page-template> <context.json> [renders]
"""
import json
import sys
import time

import jinja2


def js_str(s):
    if not isinstance(s, str):
        raise TypeError("js_str filter expects a string")
    table = {"\\": "\\\\", "\n": "\\n", "\r": "\\r", '"': '\\"', "'": "\\'",
             "&": "\\u0026amp;", "<": "\\u0026lt;", ">": "\\u0026gt;"}
    return "".join(table.get(c, c) for c in s)


def cap(p):
    return p[:1].upper() + p[1:].lower() if p else p


def main():
    folder, page, context_path = sys.argv[1:4]
    renders = int(sys.argv[4]) if len(sys.argv) > 4 else 500
    env = jinja2.Environment(
        loader=jinja2.FileSystemLoader(folder),
        keep_trailing_newline=True,
        autoescape=lambda n: bool(n) and (n.endswith(".html") or n.endswith(".html.j2")),
        undefined=jinja2.ChainableUndefined,
    )
    env.policies["json.dumps_kwargs"] = {"sort_keys": True, "separators": (",", ":"), "ensure_ascii": False}
    env.filters["snake_to_kebab"] = lambda s: s.replace("_", "-")
    env.filters["snake_to_pascal"] = lambda s: "".join(cap(p) for p in s.split("_"))
    env.filters["snake_to_camel"] = lambda s: (lambda ps: ps[0] + "".join(cap(p) for p in ps[1:]))(s.split("_"))
    env.filters["js_str"] = js_str
    with open(context_path, encoding="utf-8") as f:
        ctx = json.load(f, object_pairs_hook=lambda pairs: dict(sorted(pairs)))
    tmpl = env.get_template(page)
    out = tmpl.render(ctx)
    size = len(out.encode("utf-8"))
    # The best of several batches, as the C++ side measures.
    batches = 5
    per_batch = renders // batches + 1
    best = float("inf")
    for _ in range(batches):
        t0 = time.perf_counter()
        for _ in range(per_batch):
            tmpl.render(ctx)
        best = min(best, (time.perf_counter() - t0) / per_batch)
    print("jinja2 output bytes per render: %d" % size)
    print("jinja2: %.1f us/render, %.1f MB/s" % (best * 1e6, size / best / 1e6))
    print("us_per_render=%.3f" % (best * 1e6))


if __name__ == "__main__":
    main()
