#!/usr/bin/env python3
"""Turns one scripts/bench run into the tables of docs/performance.md.

report.py RESULTS_DIR CALLS
  RESULTS_DIR/times.txt         numvale_bench --time: case, best ns per call,
                                calls per round
  RESULTS_DIR/callgrind/        one callgrind dump per case, each of CALLS calls
  RESULTS_DIR/allocations.txt   numvale_bench --allocations: case, per call
  RESULTS_DIR/wine32-times.txt  numvale_bench.exe --time under Wine, i686 DLL
  RESULTS_DIR/wine64-times.txt  the same, x64 DLL (both optional)
  RESULTS_DIR/NAME-times.txt    any other target NAME's times (optional)
  RESULTS_DIR/machine.txt       "key: value" lines: date, commit, machine
writes RESULTS_DIR/summary.md (the ratios to the fastest peer),
RESULTS_DIR/limit.md (the ratios to Intel's library on its own BID records
and the empty call), RESULTS_DIR/tables.md (every case) and
RESULTS_DIR/machine.md.
"""
import collections
import glob
import math
import os
import re
import sys

LABELS = collections.OrderedDict([
    ("numvale", "Numvale"),
    ("baseline", "baseline build"),
    ("decnumber", "decNumber calls"),
    ("decquad", "decQuad"),
    ("intel", "Intel+DPD"),
    ("intelbid", "Intel BID"),
    ("int128", "__int128"),
    ("absl", "absl::int128"),
    ("boost", "Boost int128_t"),
    ("null", "empty call"),
])
# The peers a host holding DPD records could call instead; Intel's library
# on BID records ("intelbid") is the limit, not a peer.
DECIMAL_PEERS = ["decquad", "intel"]
LIMIT = "intelbid"
INTEGER_PEERS = ["int128", "absl", "boost"]
EXPORTS = ["Decfloat34Zero", "Decfloat34FromUInt32", "Decfloat34FromString",
           "Decfloat34ToString", "Decfloat16ToDecfloat34", "Decfloat34Add",
           "Decfloat34Div", "Decfloat34Compare", "DecimalAdd",
           "DecimalCompare", "Decimal64Compare", "Int128FromString",
           "Int128ToString", "Int128Add", "Int128Div", "Int128Compare"]
INTEGER_EXPORTS = set(EXPORTS[11:])
# The summary's columns; decimal64 operands are r16, not r34.
DECIMAL_SETS = [("r34", ("r34", "r16")), ("short", ("short",)), ("mixed", ("mixed",)),
                ("specials", ("specials",))]
INTEGER_SETS = ["32bit", "64bit", "128bit", "by1word", "by2word", "by3word",
                "by4word"]
GROWTH = re.compile(r"chars(\d+)$")
# Each target and the file of its times.
TARGETS = [("x86-64", "times.txt"), ("i686 DLL", "wine32-times.txt"),
           ("x64 DLL", "wine64-times.txt")]


def load_lines(path):
    """case -> first number of each "case number ..." line; empty when the
    file is not there."""
    values = collections.OrderedDict()
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                fields = line.split()
                if len(fields) >= 2:
                    values[fields[0]] = float(fields[1])
    return values


def load_counts(folder, calls):
    counts = {}
    for path in glob.glob(os.path.join(folder, "*")):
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


def load_machine(path):
    machine = collections.OrderedDict()
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                key, _, value = line.partition(":")
                if value.strip():
                    machine[key.strip()] = value.strip()
    return machine


def geomean(values):
    return math.exp(sum(map(math.log, values)) / len(values))


def cases_of(times):
    """export -> operand sets (in order of first appearance) -> set of
    implementations, for the exports in EXPORTS order (any other after
    them)."""
    found = collections.OrderedDict((e, collections.OrderedDict())
                                    for e in EXPORTS)
    for name in times:
        export, operands, implementation = name.split("/")
        if GROWTH.match(operands):
            continue
        found.setdefault(export, collections.OrderedDict()).setdefault(
            operands, set()).add(implementation)
    return collections.OrderedDict((e, s) for e, s in found.items() if s)


class Run:
    """The times of one build: best ns per call by case."""

    def __init__(self, times):
        self.times = times

    def t(self, export, operands, implementation):
        return self.times.get("%s/%s/%s" % (export, operands, implementation))

    def fastest_peer(self, export, operands):
        peers = INTEGER_PEERS if export in INTEGER_EXPORTS else DECIMAL_PEERS
        found = [(self.t(export, operands, p), p) for p in peers]
        found = [(t, p) for t, p in found if t]
        return min(found) if found else (None, None)

    def to_peer(self, export, operands):
        """Numvale's time over the fastest peer's, and that peer."""
        mine = self.t(export, operands, "numvale")
        best, peer = self.fastest_peer(export, operands)
        if mine is None or best is None:
            return None, None
        return mine / best, peer

    def ratio(self, export, operands, implementation,
              other="numvale"):
        """other's time over implementation's, when both were timed."""
        mine = self.t(export, operands, other)
        theirs = self.t(export, operands, implementation)
        return mine / theirs if mine and theirs else None


def fmt(value, digits=2):
    return "–" if value is None else ("%." + str(digits) + "f") % value


def ns(value):
    if value is None:
        return "–"
    return "%.0f" % value if value >= 100 else "%.1f" % value


def summary(runs, cases):
    """Numvale / fastest peer per export and operand set: the decimal
    exports with a column per build and set, the integer ones with a row
    per build."""
    widths = list(runs)

    def peers_of(export, sets):
        found = []
        for operands in sets:
            peer = runs["x86-64"].to_peer(export, operands)[1]
            if peer and LABELS[peer] not in found:
                found.append(LABELS[peer])
        return " / ".join(found) or "–"

    columns = [c for c, _ in DECIMAL_SETS]
    header = ["export"] + ["%s %s" % (w, c) for w in widths for c in columns]
    header.append("fastest peer on x86-64")
    out = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for export, sets in cases.items():
        if export in INTEGER_EXPORTS:
            continue
        picked = [next((s for s in names if s in sets), None)
                  for _, names in DECIMAL_SETS]
        if not any(picked):
            continue
        row = [export]
        for w in widths:
            row += [fmt(runs[w].to_peer(export, o)[0]) if o else "–"
                    for o in picked]
        row.append(peers_of(export, [o for o in picked if o]))
        out.append("| " + " | ".join(row) + " |")
    out.append("")

    integer = [e for e in cases if e in INTEGER_EXPORTS]
    used = [s for s in INTEGER_SETS if any(s in cases[e] for e in integer)]
    header = ["export", "build"] + used + ["fastest peer on x86-64"]
    out += ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for export in integer:
        sets = cases[export]
        for w in widths:
            row = [export, w]
            row += [fmt(runs[w].to_peer(export, o)[0]) if o in sets else "–"
                    for o in used]
            row.append(peers_of(export, [o for o in used if o in sets])
                       if w == "x86-64" else "")
            out.append("| " + " | ".join(row) + " |")
    out.append("")
    return out


def export_tables(run, cases, counts, allocations):
    """Per export: every implementation's best ns per call by operand set,
    Numvale's instructions and heap allocations, and its ratios."""
    out = []
    for export, sets in cases.items():
        present = [i for i in LABELS if any(i in s for s in sets.values())]
        header = (["operands"] + [LABELS[i] + " ns" for i in present] +
                  ["Numvale instructions", "Numvale allocations",
                   "Numvale ÷ fastest peer"])
        others = ["decnumber"] + [i for i in (LIMIT, "baseline")
                                  if i in present]
        header += ["Numvale ÷ " + LABELS[i] for i in others]
        out += ["#### %s\n" % export, "| " + " | ".join(header) + " |",
                "|" + "---|" * len(header)]
        for operands in sets:
            name = "%s/%s/numvale" % (export, operands)
            row = [operands] + [ns(run.t(export, operands, i)) for i in present]
            row.append(fmt(counts.get(name), 0))
            a = allocations.get(name)
            row.append("–" if a is None else "%.3g" % a)
            row.append(fmt(run.to_peer(export, operands)[0]))
            row += [fmt(run.ratio(export, operands, i)) for i in others]
            out.append("| " + " | ".join(row) + " |")
        out.append("")
    return out


def allocation_table(cases, allocations, calls):
    """Per export, the heap requests per call of Numvale and of its decNumber
    calls, naming only the sets where there are any."""
    out = ["#### Heap allocations per call\n",
           "malloc, calloc and realloc requests per call, over %d calls of "
           "each set.\n" % calls,
           "| export | Numvale | decNumber calls |", "|---|---|---|"]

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
        out.append("| %s | %s | %s |" % (export, where(export, sets, "numvale"),
                                         where(export, sets, "decnumber")))
    out.append("")
    return out


def wine_table(run, cases, native):
    """One DLL width: every implementation it has, by export and set, with
    Numvale's x86-64 Linux time beside."""
    present = [i for i in LABELS
               if any(n.endswith("/" + i) for n in run.times)]
    header = (["export", "operands"] + [LABELS[i] + " ns" for i in present] +
              ["Numvale ÷ fastest peer", "Numvale on x86-64 Linux ns"])
    out = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for export, sets in cases.items():
        for operands in sets:
            if run.t(export, operands, "numvale") is None:
                continue
            row = [export, operands]
            row += [ns(run.t(export, operands, i)) for i in present]
            row.append(fmt(run.to_peer(export, operands)[0]))
            row.append(ns(native.t(export, operands, "numvale")))
            out.append("| " + " | ".join(row) + " |")
    out.append("")
    return out


def growth_of(run):
    """export -> text length -> implementation -> best ns per call, for the
    operand sets of texts of one length (charsN)."""
    found = collections.OrderedDict()
    for name, value in run.times.items():
        export, operands, implementation = name.split("/")
        m = GROWTH.match(operands)
        if m:
            lengths = found.setdefault(export, collections.OrderedDict())
            lengths.setdefault(int(m.group(1)), {})[implementation] = value
    return found


def growth_table(runs):
    """ns per character of each export's texts of each length, per build."""
    out = []
    for width, run in runs.items():
        for export, lengths in growth_of(run).items():
            present = [i for i in LABELS
                       if any(i in v for v in lengths.values())]
            header = (["characters"] +
                      [LABELS[i] + " ns/char" for i in present] +
                      ["Numvale ns per call", "Numvale ÷ fastest peer",
                       "Numvale ÷ decNumber calls"])
            out += ["#### %s, %s\n" % (export, width),
                    "| " + " | ".join(header) + " |",
                    "|" + "---|" * len(header)]
            for length in sorted(lengths):
                v = lengths[length]
                row = [str(length)]
                row += ["%.3f" % (v[i] / length) if i in v else "–"
                        for i in present]
                operands = "chars%d" % length
                row += [ns(v.get("numvale")),
                        fmt(run.to_peer(export, operands)[0]),
                        fmt(run.ratio(export, operands, "decnumber"))]
                out.append("| " + " | ".join(row) + " |")
            out.append("")
    return out


def limit_table(run, cases):
    """Per decimal export with an r34 (or r16) set, Numvale's time over
    Intel's library on its own BID records on each operand set, what the
    DPD conversions cost Intel's library, and the empty call beside
    Numvale."""
    columns = [c for c, _ in DECIMAL_SETS]
    header = (["export"] + ["÷ %s %s" % (LABELS[LIMIT], c) for c in columns] +
              ["Intel+DPD ÷ %s, r34" % LABELS[LIMIT], "Numvale ns, r34",
               "empty call ns, r34"])
    out = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for export, sets in cases.items():
        if export in INTEGER_EXPORTS or not any(LIMIT in i for i in
                                                sets.values()):
            continue
        picked = [next((s for s in names if s in sets), None)
                  for _, names in DECIMAL_SETS]
        if not picked[0]:
            continue
        row = [export] + [fmt(run.ratio(export, o, LIMIT)) if o else "–"
                          for o in picked]
        row += [fmt(run.ratio(export, picked[0], LIMIT, "intel")),
                ns(run.t(export, picked[0], "numvale")),
                ns(run.t(export, picked[0], "null"))]
        out.append("| " + " | ".join(row) + " |")
    out.append("")
    return out


def load_runs(folder):
    """target -> Run, for the x86-64 run and each DLL width that ran, then
    any other NAME-times.txt of the folder as target NAME."""
    files = TARGETS + [
        (os.path.basename(path)[:-len("-times.txt")], os.path.basename(path))
        for path in sorted(glob.glob(os.path.join(folder, "*-times.txt")))
        if os.path.basename(path) not in dict((f, t) for t, f in TARGETS)]
    runs = collections.OrderedDict()
    for target, file in files:
        times = load_lines(os.path.join(folder, file))
        if times:
            runs[target] = Run(times)
    return runs


def main():
    folder, calls = sys.argv[1], int(sys.argv[2])
    runs = load_runs(folder)
    native = runs["x86-64"]
    counts = load_counts(os.path.join(folder, "callgrind"), calls)
    allocations = load_lines(os.path.join(folder, "allocations.txt"))
    machine = load_machine(os.path.join(folder, "machine.txt"))
    cases = cases_of(native.times)

    with open(os.path.join(folder, "summary.md"), "w") as f:
        f.write("\n".join(summary(runs, cases)))
    with open(os.path.join(folder, "limit.md"), "w") as f:
        f.write("\n".join(limit_table(native, cases)))
    tables = ["### x86-64 Linux\n",
              "Best of the rounds, ns per call; instructions and heap "
              "allocations per call of Numvale over %d calls.\n" % calls]
    tables += export_tables(native, cases, counts, allocations)
    tables += allocation_table(cases, allocations, calls)
    for width, run in runs.items():
        if width != "x86-64":
            tables += ["### %s under Wine\n" % width,
                       "Best of the rounds, ns per call.\n"]
            tables += wine_table(run, cases_of(run.times), native)
    tables += ["### Growth with text length\n",
               "Each text export (and the peers' same operation) over texts "
               "of random digits, from 3 characters on with a decimal point "
               "half way, so that a text of n characters has n - 1 "
               "significant digits; DecimalAdd adds each to \"1\", "
               "DecimalCompare compares it with the next text. Best ns per "
               "call divided by the length.\n"]
    tables += growth_table(runs)
    with open(os.path.join(folder, "tables.md"), "w") as f:
        f.write("\n".join(tables))
    with open(os.path.join(folder, "machine.md"), "w") as f:
        f.write("| | |\n|---|---|\n")
        for key, value in machine.items():
            f.write("| %s | %s |\n" % (key, value))
    print("\n".join(summary(runs, cases)))


if __name__ == "__main__":
    main()
