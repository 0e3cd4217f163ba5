#!/usr/bin/env python3
"""Draws the pictures of docs/performance.md from one scripts/bench run.

plots.py RESULTS_DIR OUT_DIR
  reads the times that report.py reads (the x86-64 run and each DLL width
  that ran) and writes
  OUT_DIR/performance-growth.svg  per export that was timed over texts of
                                  several lengths (operand sets charsN) and
                                  per target, every implementation's ns per
                                  character against the length
  OUT_DIR/performance-ratios.svg  per export and operand set, Numvale's time
                                  over the fastest peer's, one mark per
                                  target
Plain SVG written here, with no plotting library, so that the pictures come
from the same files as the tables and need nothing beyond Python. Exports,
operand sets, targets and implementations are those the results hold.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import report  # noqa: E402

FONT = "font-family=\"DejaVu Sans, Verdana, sans-serif\""
# An estimate of a character's width at the 12 px font, for laying out
# labels; generous, so that no label runs into the plot.
CHAR_WIDTH = 7.2
# One colour (and dash) per implementation, the same in every picture, and
# one colour and mark per target.
IMPLEMENTATION_STYLE = {
    "numvale": ("#1f4e9c", ""),
    "baseline": ("#7b3294", "6,3"),
    "decnumber": ("#7f7f7f", "2,3"),
    "decquad": ("#e66101", ""),
    "intel": ("#1a9641", ""),
    "intelbid": ("#1a9641", "6,3"),
    "int128": ("#e66101", ""),
    "absl": ("#1a9641", ""),
    "boost": ("#a6611a", ""),
}
OTHER_COLOURS = ["#d7191c", "#2c7bb6", "#984ea3", "#4d4d4d"]
TARGET_COLOURS = ["#1f4e9c", "#e66101", "#1a9641", "#984ea3", "#a6611a"]
TARGET_MARKS = ["circle", "square", "triangle", "diamond", "cross"]


def escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;")
            .replace(">", "&gt;"))


def text_width(text):
    return len(text) * CHAR_WIDTH


class Svg:
    def __init__(self):
        self.items = []

    def add(self, item):
        self.items.append(item)

    def text(self, x, y, content, anchor="start", size=12, weight="normal",
             colour="#222"):
        self.add('<text x="%.1f" y="%.1f" text-anchor="%s" font-size="%d" '
                 'font-weight="%s" fill="%s">%s</text>'
                 % (x, y, anchor, size, weight, colour, escape(content)))

    def line(self, x1, y1, x2, y2, colour="#ccc", width=1, dash=""):
        self.add('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" '
                 'stroke="%s" stroke-width="%s"%s/>'
                 % (x1, y1, x2, y2, colour, width,
                    ' stroke-dasharray="%s"' % dash if dash else ""))

    def rect(self, x, y, w, h, fill, stroke="none"):
        self.add('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" '
                 'fill="%s" stroke="%s"/>' % (x, y, w, h, fill, stroke))

    def mark(self, shape, x, y, colour, tip="", size=4.5):
        tip = "<title>%s</title>" % escape(tip) if tip else ""
        style = 'fill="%s" stroke="white" stroke-width="0.8"' % colour
        if shape == "circle":
            body = '<circle cx="%.1f" cy="%.1f" r="%.1f" %s>' % (
                x, y, size, style)
            end = "</circle>"
        elif shape == "square":
            s = size * 0.9
            body = '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" %s>' % (
                x - s, y - s, 2 * s, 2 * s, style)
            end = "</rect>"
        else:
            s = size * 1.15
            points = {
                "triangle": [(x, y - s), (x + s, y + s * 0.8),
                             (x - s, y + s * 0.8)],
                "diamond": [(x, y - s), (x + s, y), (x, y + s), (x - s, y)],
                "cross": [(x - s, y - s), (x + s, y + s), (x, y),
                          (x + s, y - s), (x - s, y + s), (x, y)],
            }[shape]
            body = '<polygon points="%s" %s>' % (
                " ".join("%.1f,%.1f" % p for p in points), style)
            end = "</polygon>"
        self.add(body + tip + end)

    def polyline(self, points, colour, width, dash="", tip=""):
        tip = "<title>%s</title>" % escape(tip) if tip else ""
        self.add('<polyline points="%s" fill="none" stroke="%s" '
                 'stroke-width="%s" stroke-linejoin="round"%s>%s</polyline>'
                 % (" ".join("%.1f,%.1f" % p for p in points), colour, width,
                    ' stroke-dasharray="%s"' % dash if dash else "", tip))

    def write(self, path, width, height):
        with open(path, "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" '
                    'height="%d" viewBox="0 0 %d %d" %s>\n'
                    % (width, height, width, height, FONT))
            f.write('<rect width="100%" height="100%" fill="white"/>\n')
            f.write("\n".join(self.items))
            f.write("\n</svg>\n")


def log_ticks(low, high):
    """Tick values on a logarithmic axis spanning low .. high: 1, 2 and 5
    times the powers of ten over a short span, the powers alone over a long
    one; and the axis' ends, widened to ticks."""
    first, last = math.floor(math.log10(low)), math.ceil(math.log10(high))
    steps = (1, 2, 5) if last - first <= 3 else (1,)
    ticks = [m * 10.0 ** e for e in range(first, last + 1) for m in steps]
    below = [t for t in ticks if t <= low]
    above = [t for t in ticks if t >= high]
    start = below[-1] if below else ticks[0]
    end = above[0] if above else ticks[-1]
    return [t for t in ticks if start <= t <= end], start, end


SUPERSCRIPTS = str.maketrans("0123456789", "⁰¹²³⁴⁵⁶⁷⁸⁹")


def tick_label(value):
    if value >= 1000:
        exponent = round(math.log10(value))
        if exponent > 3 and abs(value - 10 ** exponent) < 1e-9 * value:
            return "10" + str(exponent).translate(SUPERSCRIPTS)
        return "%d" % value
    if value >= 1:
        return "%g" % value
    return ("%.3f" % value).rstrip("0")


def implementation_style(implementation, index):
    colour, dash = IMPLEMENTATION_STYLE.get(
        implementation, (OTHER_COLOURS[index % len(OTHER_COLOURS)], "4,2"))
    return colour, dash


def legend(svg, x, y, entries):
    """entries: (label, draw(svg, x, y)) in a row from (x, y); returns the
    row's width."""
    start = x
    for label, draw in entries:
        draw(svg, x + 10, y - 4)
        svg.text(x + 24, y, label)
        x += 24 + text_width(label) + 18
    return x - start


def growth_picture(runs, path):
    """A panel per export (rows) and target (columns): ns per character
    against the text's length, both axes logarithmic."""
    panels = [(export, target, lengths)
              for target, run in runs.items()
              for export, lengths in report.growth_of(run).items()]
    if not panels:
        return False
    exports = []
    for export, _, _ in panels:
        if export not in exports:
            exports.append(export)
    targets = [t for t in runs if any(p[1] == t for p in panels)]
    implementations = [i for i in report.LABELS
                       if any(i in v for p in panels for v in p[2].values())]
    values = [t / length for p in panels for length, v in p[2].items()
              for t in v.values()]
    lengths = [length for p in panels for length in p[2]]
    y_ticks, y_low, y_high = log_ticks(min(values), max(values))
    x_ticks, x_low, x_high = log_ticks(min(lengths), max(lengths))

    plot_w, plot_h = 300, 210
    left, top, gap_x, gap_y = 62, 78, 52, 70
    width = left + len(targets) * (plot_w + gap_x)
    height = top + len(exports) * (plot_h + gap_y) - 10
    svg = Svg()
    svg.text(12, 22, "Growth with text length: best ns per call divided by "
             "the length (lower is faster)", size=14, weight="bold")
    entries = []
    for index, implementation in enumerate(implementations):
        colour, dash = implementation_style(implementation, index)
        entries.append((report.LABELS[implementation],
                        lambda s, x, y, c=colour, d=dash, n=implementation:
                        s.line(x - 9, y, x + 9, y, c,
                               3 if n == "numvale" else 2, d)))
    legend(svg, 12, 48, entries)

    def x_of(length, x0):
        return x0 + plot_w * (math.log(length / x_low) /
                              math.log(x_high / x_low))

    def y_of(value, y0):
        return y0 + plot_h - plot_h * (math.log(value / y_low) /
                                       math.log(y_high / y_low))

    for row, export in enumerate(exports):
        for column, target in enumerate(targets):
            found = [p[2] for p in panels if p[0] == export and p[1] == target]
            x0 = left + column * (plot_w + gap_x)
            y0 = top + row * (plot_h + gap_y)
            svg.text(x0, y0 - 8, "%s, %s" % (export, target), weight="bold")
            svg.rect(x0, y0, plot_w, plot_h, "none", "#999")
            for t in y_ticks:
                y = y_of(t, y0)
                svg.line(x0, y, x0 + plot_w, y, "#e5e5e5")
                svg.text(x0 - 5, y + 4, tick_label(t), "end", 11, colour="#555")
            for t in x_ticks:
                x = x_of(t, x0)
                svg.line(x, y0, x, y0 + plot_h, "#e5e5e5")
                svg.text(x, y0 + plot_h + 15, tick_label(t), "middle", 11,
                         colour="#555")
            svg.text(x0 + plot_w / 2, y0 + plot_h + 31,
                     "characters", "middle", 11, colour="#555")
            if not found:
                svg.text(x0 + plot_w / 2, y0 + plot_h / 2, "not measured",
                         "middle", colour="#999")
                continue
            by_length = found[0]
            # Numvale last, so that it lies on top.
            order = [i for i in implementations if i != "numvale"]
            order += ["numvale"] if "numvale" in implementations else []
            for implementation in order:
                points = [(length, v[implementation] / length)
                          for length, v in sorted(by_length.items())
                          if implementation in v]
                if not points:
                    continue
                colour, dash = implementation_style(
                    implementation, implementations.index(implementation))
                tip = "%s, %s, %s: %s" % (
                    export, target, report.LABELS[implementation],
                    "; ".join("%d chars %.3f ns/char" % p for p in points))
                svg.polyline([(x_of(n, x0), y_of(v, y0)) for n, v in points],
                             colour, 3 if implementation == "numvale" else 2,
                             dash, tip)
                for n, v in points:
                    svg.mark("circle", x_of(n, x0), y_of(v, y0), colour,
                             "%s, %d characters: %.3f ns/char" % (
                                 report.LABELS[implementation], n, v), 2.6)
        y = top + row * (plot_h + gap_y) + plot_h / 2
        svg.add('<text x="16" y="%.1f" text-anchor="middle" font-size="11" '
                'fill="#555" transform="rotate(-90 16 %.1f)">ns per '
                'character</text>' % (y, y))
    svg.write(path, width, height)
    return True


def ratio_picture(runs, path):
    """A row per export and operand set, a mark per target at Numvale's time
    over the fastest peer's, on a logarithmic axis with 1 marked."""
    targets = list(runs)
    cases = [report.cases_of(run.times) for run in runs.values()]
    exports = []
    for found in cases:
        exports += [e for e in found if e not in exports]
    rows = []  # (export, operands, {target: (ratio, peer)})
    for export in exports:
        sets = []
        for found in cases:
            for operands in found.get(export, {}):
                if operands not in sets:
                    sets.append(operands)
        for operands in sets:
            found = {}
            for target, run in runs.items():
                ratio, peer = run.to_peer(export, operands)
                if ratio is not None:
                    found[target] = (ratio, peer)
            if found:
                rows.append((export, operands, found))
    if not rows:
        return False
    values = [r for _, _, found in rows for r, _ in found.values()]
    ticks, low, high = log_ticks(min(values + [1.0]), max(values + [1.0]))

    label_w = max(text_width(e) for e, _, _ in rows) + 12
    set_w = max(text_width(o) for _, o, _ in rows) + 16
    left, plot_w, row_h, group_gap, top = label_w + set_w + 10, 560, 16, 8, 86
    groups = len(set(e for e, _, _ in rows))
    plot_h = len(rows) * row_h + (groups - 1) * group_gap
    width, height = left + plot_w + 30, top + plot_h + 50
    svg = Svg()
    svg.text(12, 22, "Numvale's time over the fastest peer's, per export and "
             "operand set (below 1: Numvale is ahead)", size=14,
             weight="bold")
    entries = []
    for index, target in enumerate(targets):
        entries.append((target, lambda s, x, y, i=index: s.mark(
            TARGET_MARKS[i % len(TARGET_MARKS)], x, y,
            TARGET_COLOURS[i % len(TARGET_COLOURS)])))
    legend(svg, 12, 50, entries)

    def x_of(value):
        return left + plot_w * (math.log(value / low) / math.log(high / low))

    svg.rect(left, top, x_of(1.0) - left, plot_h, "#eef4ea")
    for t in ticks:
        x = x_of(t)
        svg.line(x, top, x, top + plot_h, "#888" if t == 1 else "#e0e0e0",
                 1.5 if t == 1 else 1)
        svg.text(x, top + plot_h + 16, tick_label(t), "middle", 11,
                 colour="#555")
    svg.text(left + plot_w / 2, top + plot_h + 34,
             "Numvale ÷ fastest peer (logarithmic)", "middle", 11,
             colour="#555")
    svg.text(left + 4, top - 6, "Numvale ahead", size=11, colour="#4d7a38")
    svg.text(left + plot_w - 4, top - 6, "a peer ahead", "end", 11,
             colour="#555")
    y = top
    previous = None
    for export, operands, found in rows:
        if previous is not None and export != previous:
            y += group_gap
            svg.line(12, y - group_gap / 2, left + plot_w, y - group_gap / 2,
                     "#d0d0d0")
        centre = y + row_h / 2
        if export != previous:
            svg.text(12, centre + 4, export, weight="bold")
        svg.text(left - 8, centre + 4, operands if operands != "-" else
                 "(none)", "end", 11, colour="#444")
        svg.line(left, centre, left + plot_w, centre, "#f2f2f2")
        for index, target in enumerate(targets):
            if target not in found:
                continue
            ratio, peer = found[target]
            svg.mark(TARGET_MARKS[index % len(TARGET_MARKS)], x_of(ratio),
                     centre, TARGET_COLOURS[index % len(TARGET_COLOURS)],
                     "%s %s, %s: %.2f of %s" % (export, operands, target,
                                                ratio, report.LABELS[peer]))
        previous = export
        y += row_h
    svg.rect(left, top, plot_w, plot_h, "none", "#999")
    svg.write(path, width, height)
    return True


def main():
    folder, out = sys.argv[1], sys.argv[2]
    runs = report.load_runs(folder)
    written = []
    for name, draw in (("performance-growth.svg", growth_picture),
                       ("performance-ratios.svg", ratio_picture)):
        path = os.path.join(out, name)
        if draw(runs, path):
            written.append(path)
    print("pictures: " + ", ".join(written))


if __name__ == "__main__":
    main()
