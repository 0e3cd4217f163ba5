#!/usr/bin/env python3
"""Prints scripts/bench-flags' table: per export, the geometric mean over its
operand sets of the instructions and of the best ns per call, for each
build, and each build's figures relative to the first."""
import collections
import glob
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from report import EXPORTS, GROWTH, load_counts, load_lines  # noqa: E402


def geomean(values):
    return math.exp(sum(map(math.log, values)) / len(values))


def main():
    variants = sys.argv[1:]
    ns = {}
    instructions = {}
    for v in variants:
        folder = "build/flags-%s/results" % v
        instructions[v] = load_counts(os.path.join(folder, "callgrind"), 1024)
        best = collections.defaultdict(lambda: math.inf)
        for path in glob.glob(os.path.join(folder, "times.*.txt")):
            for name, t in load_lines(path).items():
                if not GROWTH.match(name.split("/")[1]):
                    best[name] = min(best[name], t)
        ns[v] = best

    def by_export(table, export):
        values = [x for n, x in table.items() if n.split("/")[0] == export]
        return geomean(values) if values else None

    header = ["export"] + ["%s ns / instr" % v for v in variants]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    totals = collections.defaultdict(list)
    for export in EXPORTS:
        row = [export]
        base_ns = by_export(ns[variants[0]], export)
        base_ir = by_export(instructions[variants[0]], export)
        if base_ns is None or base_ir is None:
            continue
        for v in variants:
            t, c = by_export(ns[v], export), by_export(instructions[v], export)
            totals[v].append((t / base_ns, c / base_ir))
            row.append("%.1f / %.0f" % (t, c))
        print("| " + " | ".join(row) + " |")
    row = ["all, relative to %s" % variants[0]]
    for v in variants:
        row.append("%.3f / %.3f" % (geomean([t for t, _ in totals[v]]),
                                    geomean([c for _, c in totals[v]])))
    print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
