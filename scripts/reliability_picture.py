#!/usr/bin/python3
"""Draws docs/images/reliability.svg and docs/images/reliability-ja.svg from the program's own
reliability report at its defaults: how one measurement's result spreads for a few thresholds,
and its 95 % limits of agreement beside the figures published for letter charts.

Usage: scripts/reliability_picture.py [PROGRAM]   (default: build-run/app/tivorel, which
       scripts/run.sh builds)
"""

import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Thresholds whose distributions are drawn: one near each end of the chart and one in the middle.
SHOWN_THRESHOLDS = ("0.900", "0.500", "0.100")

# Published 95 % limits for the difference between two measurements of the same eye, the quantity
# limits_one gives (docs/reliability.md says where each was read). Arditi & Cagenello's ±0.1 is how
# precisely one measurement fixes acuity, another quantity, so their figure for a change is used.
PUBLISHED = (
    (0.14, {"en": "ETDRS, practised subjects, a change (Arditi & Cagenello 1993)",
            "ja": "ETDRS、熟練した被検者、変化（Arditi & Cagenello 1993）"}),
    (0.15, {"en": "a large eye clinic (Siderov & Tiu 1999)",
            "ja": "大きな眼科外来（Siderov & Tiu 1999）"}),
    (0.18, {"en": "ETDRS chart, clinic outpatients (Rosser, Laidlaw & Murdoch 2001)",
            "ja": "ETDRS 視力表、外来患者（Rosser, Laidlaw & Murdoch 2001）"}),
    (0.24, {"en": "Snellen chart, scored letter by letter (Rosser, Laidlaw & Murdoch 2001)",
            "ja": "スネレン視力表、1 文字ずつ採点（Rosser, Laidlaw & Murdoch 2001）"}),
    (0.33, {"en": "Snellen chart, scored by line (Rosser, Laidlaw & Murdoch 2001)",
            "ja": "スネレン視力表、1 行ごとに判定（Rosser, Laidlaw & Murdoch 2001）"}),
)

# The least distance between two labels of published figures, in pixels, so that close figures
# (0.14 and 0.15) stay readable.
LABEL_SPACING = 14

TEXTS = {
    "en": {
        "font": "sans-serif",
        "title": "One measurement's result for a model observer (spread %s logMAR, lapse %s)",
        "threshold": "threshold %s",
        "chance": "chance",
        "result": "result (logMAR)",
        "beyond": "1.0超",
        "below": "0.0以下",
        "limits_title": "95 % limits of agreement (± logMAR) by threshold",
        "one": "Tivorel, two single measurements",
        "two": "Tivorel, two means of two",
        "axis": "threshold (logMAR)",
    },
    "ja": {
        "font": "'IPAPGothic', 'IPAexGothic', 'Noto Sans CJK JP', sans-serif",
        "title": "モデル観察者の 1 回の測定結果（広がり %s logMAR、うっかりミス %s）",
        "threshold": "閾値 %s",
        "chance": "確率",
        "result": "結果（logMAR）",
        "beyond": "1.0超",
        "below": "0.0以下",
        "limits_title": "95 % 一致限界（± logMAR）と閾値",
        "one": "Tivorel、1 回ずつの測定どうし",
        "two": "Tivorel、2 回の平均どうし",
        "axis": "閾値（logMAR）",
    },
}


def reliability_output(program, *options):
    """What `tivorel --reliability` prints, in English, with no display to open a window on."""
    environment = {key: value for key, value in os.environ.items()
                   if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE")}
    environment["LC_ALL"] = "C.UTF-8"
    return subprocess.run([program, "--reliability", *options], env=environment, check=True,
                          capture_output=True, text=True).stdout


def report(program, *options):
    """The program's table for the options, as rows of cells; the first row is the heading."""
    output = reliability_output(program, *options)
    rows = []
    for line in output.splitlines():
        cells = line.split()
        if rows and (len(cells) != len(rows[0]) or not cells[0][0].isdigit()):
            break  # the sentences after the table
        rows.append(cells)
    return rows


def model_line(program):
    """The spread and lapse the report used, from its first sentence."""
    output = reliability_output(program)
    sentence = next(line for line in output.splitlines() if line.startswith("Model observer:"))
    words = sentence.replace(";", "").replace(",", "").split()
    return words[words.index("spread") + 1], words[words.index("lapse") + 1]


class Svg:
    def __init__(self, width, height, font):
        self.width, self.height = width, height
        self.parts = ['<?xml version="1.0" encoding="UTF-8"?>',
                      f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                      f'viewBox="0 0 {width} {height}" font-family="{font}" font-size="13">',
                      f'<rect width="{width}" height="{height}" fill="#ffffff"/>']

    def add(self, element):
        self.parts.append(element)

    def text(self, x, y, content, anchor="start", size=None, weight=None, fill="#000000"):
        extra = (f' font-size="{size}"' if size else "") + (f' font-weight="{weight}"' if weight else "")
        content = content.replace("&", "&amp;").replace("<", "&lt;")
        self.add(f'<text x="{x:.1f}" y="{y:.1f}" text-anchor="{anchor}" fill="{fill}"{extra}>{content}</text>')

    def line(self, x1, y1, x2, y2, stroke="#000000", width=1, dash=None):
        dashes = f' stroke-dasharray="{dash}"' if dash else ""
        self.add(f'<line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{stroke}" '
                 f'stroke-width="{width}"{dashes}/>')

    def write(self, path):
        path.write_text("\n".join(self.parts + ["</svg>"]) + "\n", encoding="utf-8")


def draw_distribution(svg, texts, left, top, width, height, results, chances, threshold):
    """Bars of the chance of each result, worst on the left, the threshold marked."""
    top_chance = 0.6
    svg.text(left + width / 2, top - 8, texts["threshold"] % threshold.rstrip("0").rstrip("."),
             anchor="middle", weight="bold")
    svg.line(left, top + height, left + width, top + height)
    svg.line(left, top, left, top + height)
    for tick in (0, 0.2, 0.4, 0.6):
        y = top + height - tick / top_chance * height
        svg.line(left - 4, y, left, y)
        svg.line(left, y, left + width, y, stroke="#dddddd")
        svg.text(left - 6, y + 4, f"{tick:.1f}", anchor="end", size=11)
    step = width / len(results)
    for i, (result, chance) in enumerate(zip(results, chances)):
        bar = chance / top_chance * height
        x = left + i * step
        svg.add(f'<rect x="{x + 2:.1f}" y="{top + height - bar:.1f}" width="{step - 4:.1f}" '
                f'height="{bar:.1f}" fill="#3a6ea5"/>')
        label = {"1.1": texts["beyond"], "0.0": texts["below"]}.get(result, result)
        # Every other line, and the last, whose label is wide.
        if (i % 2 == 0 and i < len(results) - 2) or i == len(results) - 1:
            svg.text(x + step / 2, top + height + 15, label, anchor="middle", size=10)
        if abs(float(result) - float(threshold)) < 1e-9:
            svg.line(x + step / 2, top, x + step / 2, top + height, stroke="#c05000", dash="4 3")


def draw_limits(svg, texts, language, left, top, width, height, summary):
    """limits_one and limits_two over the thresholds, and the published figures as level lines."""
    heading = summary[0]
    rows = summary[1:]
    top_limit = 0.35
    thresholds = [float(row[heading.index("threshold")]) for row in rows]

    def x_of(threshold):
        return left + (1.0 - threshold) * width

    def y_of(limit):
        return top + height - limit / top_limit * height

    svg.text(left, top - 10, texts["limits_title"], weight="bold")
    svg.line(left, top + height, left + width, top + height)
    svg.line(left, top, left, top + height)
    for tick in (0, 0.1, 0.2, 0.3):
        svg.line(left - 4, y_of(tick), left, y_of(tick))
        svg.text(left - 6, y_of(tick) + 4, f"{tick:.1f}", anchor="end", size=11)
    for threshold in thresholds:
        svg.line(x_of(threshold), top + height, x_of(threshold), top + height + 4)
        svg.text(x_of(threshold), top + height + 17, f"{threshold:.1f}", anchor="middle", size=11)
    svg.text(left + width / 2, top + height + 34, texts["axis"], anchor="middle", size=12)

    label_y = None
    for limit, names in sorted(PUBLISHED):
        svg.line(left, y_of(limit), left + width, y_of(limit), stroke="#888888", dash="2 3")
        label_y = y_of(limit) if label_y is None else min(y_of(limit), label_y - LABEL_SPACING)
        svg.text(left + width + 8, label_y + 4, f"±{limit:.2f} {names[language]}", size=11,
                 fill="#555555")
    for column, colour, dash, name in (("limits_one", "#c05000", None, "one"),
                                       ("limits_two", "#3a6ea5", "6 4", "two")):
        limits = [float(row[heading.index(column)]) for row in rows]
        points = " ".join(f"{x_of(t):.1f},{y_of(v):.1f}" for t, v in zip(thresholds, limits))
        dashes = f' stroke-dasharray="{dash}"' if dash else ""
        svg.add(f'<polyline points="{points}" fill="none" stroke="{colour}" stroke-width="2.5"{dashes}/>')
        for t, v in zip(thresholds, limits):
            svg.add(f'<circle cx="{x_of(t):.1f}" cy="{y_of(v):.1f}" r="3" fill="{colour}"/>')
    # The legend, above the lines at the chart's larger thresholds.
    for row, (colour, dash, name) in enumerate((("#c05000", None, "one"), ("#3a6ea5", "6 4", "two"))):
        y = top + 12 + row * 18
        svg.line(left + 12, y - 4, left + 42, y - 4, stroke=colour, width=2.5, dash=dash)
        svg.text(left + 50, y, texts[name], size=12, fill=colour, weight="bold")


def draw(language, program, path):
    texts = TEXTS[language]
    spread, lapse = model_line(program)
    distribution = report(program, "--distribution")
    summary = report(program)
    results = distribution[0][1:]

    svg = Svg(900, 610, texts["font"])
    # No double hyphen may stand in an XML comment, so the options are not named here.
    svg.add("<!-- Made by scripts/reliability_picture.py from the program's reliability report. -->")
    svg.text(20, 26, texts["title"] % (spread, lapse), size=15, weight="bold")
    panel_width = 250
    for i, threshold in enumerate(SHOWN_THRESHOLDS):
        row = next(r for r in distribution[1:] if r[0] == threshold)
        draw_distribution(svg, texts, 50 + i * (panel_width + 40), 70, panel_width, 150, results,
                          [float(c) for c in row[1:]], threshold)
    svg.add(f'<text x="16" y="145" text-anchor="middle" font-size="12" transform="rotate(-90 16 145)">'
            f'{texts["chance"]}</text>')
    svg.text(450, 262, texts["result"], anchor="middle", size=12)
    draw_limits(svg, texts, language, 50, 320, 360, 230, summary)
    svg.write(path)


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build-run" / "app" / "tivorel")
    images = ROOT / "docs" / "images"
    draw("en", program, images / "reliability.svg")
    draw("ja", program, images / "reliability-ja.svg")


if __name__ == "__main__":
    main()
