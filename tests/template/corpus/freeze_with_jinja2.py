#!/usr/bin/env python3
"""Fills in the expected output of corpus cases that have neither "=== output" nor
"=== error", by rendering them once with Python's jinja2 set up like our dialect (final
line end kept, lenient chainable undefined, HTML escaping by name, compact sorted tojson,
map keys in sorted order). Run it by hand after adding cases, then review and commit the
frozen texts: the test itself needs no Python.

Cases where the dialect deliberately differs from jinja2 (the HTML escaping table, printed
lists and maps, a map key named like a dict method, js_str, error texts) carry
hand-written expectations.

    python3 tests/template/corpus/freeze_with_jinja2.py tests/template/corpus/*.cases
"""
import json
import sys

import jinja2


def parse(text):
    cases, cur, section = [], None, None
    for line in text.split("\n"):
        if line.startswith("=== "):
            kind, _, arg = line[4:].partition(" ")
            if kind == "case":
                cur = {"title": arg, "sections": []}
                cases.append(cur)
            else:
                cur["sections"].append([kind, arg, []])
            section = kind
            continue
        if cur is not None and cur["sections"]:
            cur["sections"][-1][2].append(line)
    for c in cases:
        for s in c["sections"]:
            s[2] = "\n".join(s[2])
            # The last section of the file keeps the final line end; others lose the one
            # before the next header (already dropped by the split above).
    return cases


def render(case):
    templates = {arg: body for kind, arg, body in case["sections"] if kind == "template"}
    first = next(arg for kind, arg, body in case["sections"] if kind == "template")
    context = next((body for kind, arg, body in case["sections"] if kind == "context"), "{}")
    env = jinja2.Environment(
        loader=jinja2.DictLoader(templates),
        keep_trailing_newline=True,
        autoescape=lambda n: bool(n) and (n.endswith(".html") or n.endswith(".html.j2")),
        undefined=jinja2.ChainableUndefined,
        # Our dialect prints none and the booleans in lower case.
        finalize=lambda v: "none" if v is None else "true" if v is True else "false" if v is False else v,
    )
    env.policies["json.dumps_kwargs"] = {"sort_keys": True, "separators": (",", ":"), "ensure_ascii": False}
    cap = lambda p: p[:1].upper() + p[1:].lower()
    env.filters["snake_to_kebab"] = lambda s: s.replace("_", "-")
    env.filters["snake_to_pascal"] = lambda s: "".join(cap(p) for p in s.split("_"))
    env.filters["snake_to_camel"] = lambda s: (lambda ps: ps[0] + "".join(cap(p) for p in ps[1:]))(s.split("_"))
    ctx = json.loads(context, object_pairs_hook=lambda pairs: dict(sorted(pairs)))
    return env.get_template(first).render(ctx)


def main(paths):
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        trailing = text.endswith("\n")
        cases = parse(text[:-1] if trailing else text)
        out = []
        for c in cases:
            out.append("=== case " + c["title"])
            for kind, arg, body in c["sections"]:
                out.append("=== " + kind + (" " + arg if arg else ""))
                out.append(body)
            if not any(k in ("output", "error") for k, _, _ in c["sections"]):
                try:
                    text = render(c)
                except Exception as e:  # left for a hand-written expectation
                    print("%s: %s: %s" % (path, c["title"], e), file=sys.stderr)
                    continue
                out.append("=== output")
                out.append(text)
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
