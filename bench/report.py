#!/usr/bin/env python3
"""Turns a benchmark run into tables and a plot.

report.py RESULTS_DIR CALLS
  RESULTS_DIR/times.json   Google Benchmark's JSON output (with medians)
  RESULTS_DIR/callgrind/   one callgrind dump per case, each of CALLS calls
writes RESULTS_DIR/tables.md, RESULTS_DIR/plot.dat and RESULTS_DIR/summary.txt.
"""
import collections
import glob
import json
import math
import os
import re
import sys

DECIMAL = ["numvale", "decnumber", "intel", "native", "null"]
INTEGER = ["numvale", "int128", "boost", "absl", "limbs", "null"]
LABELS = {
    "numvale": "numvale",
    "decnumber": "decNumber calls",
    "intel": "Intel BID, DPD in and out",
    "native": "GCC _Decimal128 (BID)",
    "int128": "native __int128",
    "boost": "Boost int128_t",
    "absl": "absl::int128",
    "limbs": "limb by limb",
    "null": "empty call",
}
EXPORTS = ["Decfloat34Zero", "Decfloat34FromUInt32", "Decfloat34FromString",
           "Decfloat34ToString", "Decfloat16ToDecfloat34", "Decfloat34Add",
           "Decfloat34Div", "Decfloat34Compare", "DecimalAdd",
           "DecimalCompare", "Decimal64Compare", "Int128FromString",
           "Int128ToString", "Int128Add", "Int128Div", "Int128Compare"]
INTEGER_EXPORTS = set(EXPORTS[11:])


def load_times(path):
    with open(path) as f:
        run = json.load(f)
    times = {}
    for b in run["benchmarks"]:
        if b.get("aggregate_name") == "median":
            times[b["run_name"]] = b["cpu_time"]
    return times, run["context"]


def load_counts(folder, calls):
    # Dumps are numbered in the order the cases were registered.
    counts = collections.OrderedDict()
    paths = glob.glob(os.path.join(folder, "*"))
    paths.sort(key=lambda p: int(p.rsplit(".", 1)[1]))
    for path in paths:
        name = total = None
        with open(path) as f:
            for line in f:
                m = re.match(r"desc: Trigger: Client Request: (.*)", line)
                if m:
                    name = m.group(1).strip()
                m = re.match(r"totals: (\d+)", line)
                if m:
                    total = int(m.group(1))
        if name and total is not None:
            counts[name] = total / calls
    return counts


def cell(ns, instructions):
    parts = []
    parts.append("%.1f" % ns if ns is not None else "–")
    parts.append("%.0f" % instructions if instructions is not None else "–")
    return " / ".join(parts)


def ratio(x, y, digits=2):
    if x is None or y is None or y == 0:
        return "–"
    return ("%." + str(digits) + "f") % (x / y)


def main():
    folder, calls = sys.argv[1], int(sys.argv[2])
    times, context = load_times(os.path.join(folder, "times.json"))
    counts = load_counts(os.path.join(folder, "callgrind"), calls)

    # export -> operands -> implementation
    cases = collections.OrderedDict((e, collections.OrderedDict())
                                    for e in EXPORTS)
    for name in list(counts) + [n for n in times if n not in counts]:
        export, operands, implementation = name.split("/")
        cases[export].setdefault(operands, set()).add(implementation)
    cases = collections.OrderedDict((e, s) for e, s in cases.items() if s)

    out = []
    summary = []
    plot = collections.OrderedDict()
    for export, sets in cases.items():
        integer = export in INTEGER_EXPORTS
        order = INTEGER if integer else DECIMAL
        present = [i for i in order if any(i in s for s in sets.values())]
        base = "int128" if integer else "decnumber"
        header = ["operands"] + [LABELS[i] for i in present]
        header += ["numvale ÷ %s, ns" % LABELS[base],
                   "numvale ÷ %s, instructions" % LABELS[base]]
        if integer:
            header += ["numvale ÷ Boost, ns", "numvale ÷ absl, ns",
                       "limb by limb ÷ numvale, ns"]
        out.append("#### %s\n" % export)
        out.append("| " + " | ".join(header) + " |")
        out.append("|" + "---|" * len(header))
        worst_ns = worst_ir = 0.0
        for operands in sets:
            def t(i):
                return times.get("%s/%s/%s" % (export, operands, i))

            def c(i):
                return counts.get("%s/%s/%s" % (export, operands, i))
            row = [operands] + [cell(t(i), c(i)) for i in present]
            row += [ratio(t("numvale"), t(base), 3),
                    ratio(c("numvale"), c(base), 3)]
            if integer:
                row += [ratio(t("numvale"), t("boost")),
                        ratio(t("numvale"), t("absl")),
                        ratio(t("limbs"), t("numvale"), 1)]
            out.append("| " + " | ".join(row) + " |")
            if t("numvale") and t(base):
                worst_ns = max(worst_ns, t("numvale") / t(base))
            if c("numvale") and c(base):
                worst_ir = max(worst_ir, c("numvale") / c(base))
            for i in present:
                if t(i):
                    plot.setdefault(export, {}).setdefault(i, []).append(t(i))
        out.append("")
        summary.append("%-24s worst numvale/%s: ns %.3f, instructions %.3f" %
                       (export, base, worst_ns, worst_ir))

    with open(os.path.join(folder, "tables.md"), "w") as f:
        f.write("Cells: median ns per call / instructions per call.\n\n")
        f.write("\n".join(out))
    with open(os.path.join(folder, "summary.txt"), "w") as f:
        f.write("\n".join(summary) + "\n")
    # Geometric mean over each export's operand sets; one column per
    # implementation, "-" where it has no such operation.
    columns = [i for i in DECIMAL + INTEGER[1:]
               if any(i in by for by in plot.values())]
    with open(os.path.join(folder, "plot.dat"), "w") as f:
        f.write("export " + " ".join('"%s"' % LABELS[i] for i in columns) + "\n")
        for export, by in plot.items():
            values = []
            for i in columns:
                v = by.get(i)
                values.append("%.2f" % math.exp(sum(map(math.log, v)) / len(v))
                              if v else "-")
            f.write(export + " " + " ".join(values) + "\n")
    print("\n".join(summary))


if __name__ == "__main__":
    main()
