#!/usr/bin/env python3
"""Compares two owlroute traces (one JSON object per line) and says how they differ.

    tools/compare_traces.py BEFORE AFTER [--ignore-kind KIND]... [--show N]

Lines are compared as parsed JSON, in order. Prints the number of lines of each kind in both,
then the first differing lines (up to --show, default 10) with their line numbers, and exits 0
when the traces are the same once the ignored kinds are left out, 1 when they differ, 2 on a
file that cannot be read.
"""
import argparse
import collections
import difflib
import json
import sys


def read(path, ignored):
    try:
        with open(path, encoding="utf-8") as f:
            raw = f.read().splitlines()
    except OSError as e:
        print(f"compare_traces: {path}: {e.strerror}", file=sys.stderr)
        sys.exit(2)
    lines = []
    for number, text in enumerate(raw, 1):
        try:
            obj = json.loads(text)
        except json.JSONDecodeError as e:
            print(f"compare_traces: {path}:{number}: not JSON ({e.msg})", file=sys.stderr)
            sys.exit(2)
        if obj.get("kind") in ignored:
            continue
        lines.append((number, json.dumps(obj, sort_keys=True)))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--ignore-kind", action="append", default=[], metavar="KIND")
    parser.add_argument("--show", type=int, default=10, metavar="N")
    args = parser.parse_args()
    before = read(args.before, set(args.ignore_kind))
    after = read(args.after, set(args.ignore_kind))

    kinds = lambda lines: collections.Counter(json.loads(t)["kind"] for _, t in lines)
    kb, ka = kinds(before), kinds(after)
    print(f"lines: {len(before)} before, {len(after)} after")
    for kind in sorted(set(kb) | set(ka)):
        mark = "" if kb[kind] == ka[kind] else "   <- differs"
        print(f"  {kind:12} {kb[kind]:7} {ka[kind]:7}{mark}")

    texts_b = [t for _, t in before]
    texts_a = [t for _, t in after]
    if texts_b == texts_a:
        print("the traces are the same")
        return 0
    shown = 0
    matcher = difflib.SequenceMatcher(None, texts_b, texts_a, autojunk=False)
    for op, b0, b1, a0, a1 in matcher.get_opcodes():
        if op == "equal":
            continue
        for i in range(b0, b1):
            if shown < args.show:
                print(f"- before:{before[i][0]}: {before[i][1]}")
            shown += 1
        for i in range(a0, a1):
            if shown < args.show:
                print(f"+ after:{after[i][0]}: {after[i][1]}")
            shown += 1
    print(f"{shown} lines differ")
    return 1


if __name__ == "__main__":
    sys.exit(main())
