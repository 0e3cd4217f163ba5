#!/usr/bin/env python3
"""Turns a benchmark run into tables and a plot.

report.py RESULTS_DIR CALLS
  RESULTS_DIR/times.json        Google Benchmark's JSON output (with medians)
  RESULTS_DIR/callgrind/        one callgrind dump per case, each of CALLS calls
  RESULTS_DIR/allocations.txt   numvale_bench --allocations: case, per call
  RESULTS_DIR/wine-times.txt    numvale_bench.exe --time under Wine: case,
                                median ns (optional)
  RESULTS_DIR/wine64-times.txt  the same for the x64 build (optional)
writes RESULTS_DIR/tables.md, RESULTS_DIR/wine.md and wine64.md (with Wine
figures), RESULTS_DIR/plot-decimal.dat, RESULTS_DIR/plot-integer.dat and
RESULTS_DIR/summary.txt.
"""
import collections
import glob
import json
import math
import os
import re
import sys

DECIMAL = ["numvale", "baseline", "decnumber", "intel", "native", "null"]
INTEGER = ["numvale", "baseline", "int128", "boost", "absl", "limbs", "null"]
LABELS = {
    "numvale": "numvale",
    "baseline": "baseline build",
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


def load_pairs(path):
    """Lines of "case value", as numvale_bench's --allocations and --time
    print them; empty when the file is not there."""
    pairs = collections.OrderedDict()
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                name, value = line.split()
                pairs[name] = float(value)
    return pairs


def cell(ns, instructions):
    parts = []
    parts.append("%.1f" % ns if ns is not None else "–")
    parts.append("%.0f" % instructions if instructions is not None else "–")
    return " / ".join(parts)


def geomean(values):
    return math.exp(sum(map(math.log, values)) / len(values))


def ratio(x, y, digits=2):
    if x is None or y is None or y == 0:
        return "–"
    return ("%." + str(digits) + "f") % (x / y)


def main():
    folder, calls = sys.argv[1], int(sys.argv[2])
    times, context = load_times(os.path.join(folder, "times.json"))
    counts = load_counts(os.path.join(folder, "callgrind"), calls)
    allocations = load_pairs(os.path.join(folder, "allocations.txt"))
    wine = load_pairs(os.path.join(folder, "wine-times.txt"))
    wine64 = load_pairs(os.path.join(folder, "wine64-times.txt"))

    # export -> operands -> implementation
    cases = collections.OrderedDict((e, collections.OrderedDict())
                                    for e in EXPORTS)
    for name in list(counts) + [n for n in times if n not in counts]:
        export, operands, implementation = name.split("/")
        cases[export].setdefault(operands, set()).add(implementation)
    cases = collections.OrderedDict((e, s) for e, s in cases.items() if s)

    out = []
    summary = []
    baseline_means = []
    plot = collections.OrderedDict()
    for export, sets in cases.items():
        integer = export in INTEGER_EXPORTS
        order = INTEGER if integer else DECIMAL
        present = [i for i in order if any(i in s for s in sets.values())]
        base = "int128" if integer else "decnumber"
        header = ["operands"] + [LABELS[i] for i in present]
        header += ["numvale ÷ baseline build, ns",
                   "numvale ÷ %s, ns" % LABELS[base],
                   "numvale ÷ %s, instructions" % LABELS[base]]
        if integer:
            header += ["numvale ÷ Boost, ns", "numvale ÷ absl, ns",
                       "limb by limb ÷ numvale, ns"]
        else:
            header += ["numvale ÷ Intel, ns"]
        header += ["numvale allocations per call"]
        out.append("#### %s\n" % export)
        out.append("| " + " | ".join(header) + " |")
        out.append("|" + "---|" * len(header))
        worst_ns = worst_ir = 0.0
        against_baseline = []
        for operands in sets:
            def t(i):
                return times.get("%s/%s/%s" % (export, operands, i))

            def c(i):
                return counts.get("%s/%s/%s" % (export, operands, i))
            row = [operands] + [cell(t(i), c(i)) for i in present]
            row += [ratio(t("numvale"), t("baseline"), 3),
                    ratio(t("numvale"), t(base), 3),
                    ratio(c("numvale"), c(base), 3)]
            if integer:
                row += [ratio(t("numvale"), t("boost")),
                        ratio(t("numvale"), t("absl")),
                        ratio(t("limbs"), t("numvale"), 1)]
            else:
                row += [ratio(t("numvale"), t("intel"))]
            a = allocations.get("%s/%s/numvale" % (export, operands))
            row += ["%.3g" % a if a is not None else "–"]
            out.append("| " + " | ".join(row) + " |")
            if t("numvale") and t("baseline"):
                against_baseline.append(t("numvale") / t("baseline"))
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
        if against_baseline:
            baseline_means.append(geomean(against_baseline))
            summary.append("%-24s numvale/baseline: geometric mean %.3f, "
                           "worst %.3f" % (export, baseline_means[-1],
                                           max(against_baseline)))

    if baseline_means:
        summary.append("all exports, numvale/baseline: geometric mean %.3f" %
                       geomean(baseline_means))
    out += allocation_table(cases, allocations)
    with open(os.path.join(folder, "tables.md"), "w") as f:
        f.write("Cells: median ns per call / instructions per call.\n\n")
        f.write("\n".join(out))
    if wine:
        table, lines = wine_table(cases, wine, times, "Wine")
        with open(os.path.join(folder, "wine.md"), "w") as f:
            f.write(table)
        summary += lines
    if wine64:
        table, lines = wine_table(cases, wine64, times, "Wine x64", wine)
        with open(os.path.join(folder, "wine64.md"), "w") as f:
            f.write(table)
        summary += lines
    with open(os.path.join(folder, "summary.txt"), "w") as f:
        f.write("\n".join(summary) + "\n")
    # Geometric mean over each export's operand sets; one column per
    # implementation, "-" where it has no such operation.
    # Decimal and integer exports go to separate files, for separate panels.
    for kind, order in (("decimal", DECIMAL), ("integer", INTEGER)):
        exports = [e for e in plot if (e in INTEGER_EXPORTS) == (kind == "integer")]
        columns = [i for i in order if any(i in plot[e] for e in exports)]
        with open(os.path.join(folder, "plot-%s.dat" % kind), "w") as f:
            f.write("export " + " ".join('"%s"' % LABELS[i] for i in columns) + "\n")
            for export in exports:
                v = plot[export]
                f.write(export + " " + " ".join(
                    "%.2f" % geomean(v[i]) if i in v else "-" for i in columns) + "\n")
    print("\n".join(summary))


def allocation_table(cases, allocations):
    """Per export, the heap requests per call of numvale and of its decNumber
    calls, by operand set, naming only the sets where there are any."""
    out = ["#### Heap allocations per call\n",
           "malloc, calloc and realloc calls per call, over each operand "
           "set's 1024 operands.\n",
           "| export | numvale | decNumber calls |", "|---|---|---|"]

    def where(export, sets, implementation):
        found = [(o, allocations.get("%s/%s/%s" % (export, o, implementation)))
                 for o in sets]
        found = [(o, a) for o, a in found if a is not None]
        if not found:
            return "–"
        nonzero = ["%s %.3g" % (o, a) for o, a in found if a]
        if not nonzero:
            return "0 on every set"
        if len(nonzero) < len(found):
            nonzero.append("0 on the others")
        return "; ".join(nonzero)
    for export, sets in cases.items():
        base = "int128" if export in INTEGER_EXPORTS else "decnumber"
        out.append("| %s | %s | %s |" % (export, where(export, sets, "numvale"),
                                         where(export, sets, base)))
    out.append("")
    return out


def wine_table(cases, wine, native, label, i686=None):
    """A Windows build under Wine: median ns per call of each implementation
    it has, beside the x86-64 Linux figure of numvale (and, for the x64
    build, the 32-bit DLL's)."""
    columns = ["numvale", "baseline", "decnumber", "boost", "limbs", "null"]
    present = [i for i in columns if any(n.endswith("/" + i) for n in wine)]
    header = (["export", "operands"] + [LABELS[i] for i in present] +
              (["numvale ÷ baseline build"] if "baseline" in present else []) +
              ["numvale ÷ decNumber calls", "numvale ÷ Boost",
               "numvale on x86-64"] +
              (["numvale, 32-bit DLL"] if i686 else []))
    out = ["Cells: median ns per call.\n",
           "| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    summary = []
    baseline_means = []
    for export, sets in cases.items():
        worst = {}
        against_baseline = []
        for operands in sets:
            def t(i):
                return wine.get("%s/%s/%s" % (export, operands, i))
            if t("numvale") is None:
                continue
            row = [export, operands]
            row += ["%.1f" % t(i) if t(i) is not None else "–" for i in present]
            x86 = native.get("%s/%s/numvale" % (export, operands))
            if "baseline" in present:
                row.append(ratio(t("numvale"), t("baseline"), 3))
            row += [ratio(t("numvale"), t("decnumber"), 3),
                    ratio(t("numvale"), t("boost")),
                    "%.1f" % x86 if x86 is not None else "–"]
            if i686:
                other = i686.get("%s/%s/numvale" % (export, operands))
                row.append("%.1f" % other if other is not None else "–")
            out.append("| " + " | ".join(row) + " |")
            for base in ("baseline", "decnumber", "boost"):
                if t(base):
                    worst[base] = max(worst.get(base, 0), t("numvale") / t(base))
            if t("baseline"):
                against_baseline.append(t("numvale") / t("baseline"))
        for base, value in worst.items():
            summary.append("%-24s %s, worst numvale/%s: ns %.3f" % (
                export, label, base, value))
        if against_baseline:
            baseline_means.append(geomean(against_baseline))
            summary.append("%-24s %s, numvale/baseline: geometric mean %.3f" %
                           (export, label, baseline_means[-1]))
    if baseline_means:
        summary.append("all exports, %s, numvale/baseline: geometric mean %.3f"
                       % (label, geomean(baseline_means)))
    return "\n".join(out) + "\n", summary


if __name__ == "__main__":
    main()
