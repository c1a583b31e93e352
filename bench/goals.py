#!/usr/bin/env python3
"""The benchmarks' goal lines, from Google Benchmark's JSON files as bench/figures writes them.

    goals.py <folder> [calc|search|cache|project|pdf|startup|keys|open|lookup]...

<folder>/<name>.json is the timed run (with repetitions: their median is the figure),
<folder>/<name>-instructions.json the run counted under callgrind. Each line gives one ratio, its
goal and whether it is met; a ratio with no goal is given for reading beside the others. The exit
status is 1 when a goal is not met or a figure is missing.
"""

import json
import os
import re
import sys

UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
# What Google Benchmark appends to a name for a setting, not an argument.
SETTINGS = re.compile(r"/(iterations|repeats|threads):\d+|/(real_time|process_time|manual_time)")


def load(path):
    """name -> the median aggregate (timed run) or the single run (counted run), and the run's load."""
    if not os.path.exists(path):
        return None, None
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except ValueError:
        # A program that ended before its last benchmark leaves the file unfinished.
        return None, None
    runs = {}
    for run in data.get("benchmarks", []):
        if run.get("error_occurred"):
            continue
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        runs[SETTINGS.sub("", run.get("run_name", run["name"]))] = run
    loads = data.get("context", {}).get("load_avg") or []
    return runs, (loads[0] if loads else None)


def value(runs, name, field):
    """A counter, or a time in seconds ("cpu_time", "real_time"); None when not measured."""
    run = (runs or {}).get(name)
    if run is None or field not in run:
        return None
    if field in ("cpu_time", "real_time"):
        return run[field] * UNITS[run.get("time_unit", "ns")]
    return float(run[field])


class Lines:
    def __init__(self):
        self.failed = False

    def ratio(self, label, numerator, denominator, most=None, least=None):
        """One line: numerator / denominator against at most `most` or at least `least`."""
        if not numerator or not denominator:
            print(f"  {label}: not measured" + ("" if most is None and least is None else " (goal not met)"))
            self.failed = self.failed or most is not None or least is not None
            return
        figure = numerator / denominator
        if most is not None:
            met = figure <= most
            goal = f"goal at most {most:g}x"
        elif least is not None:
            met = figure >= least
            goal = f"goal at least {least:g}x"
        else:
            print(f"  {label}: {figure:.2f}x (no goal)")
            return
        self.failed = self.failed or not met
        print(f"  {label}: {figure:.2f}x ({goal}): {'met' if met else 'NOT MET'}")


def pairs(lines, timed, counted, names, most):
    """Benchmarks timing both sides pass for pass (TimePair): the median of the repetitions' ratios."""
    for name in names:
        lines.ratio(f"{name}, instructions", value(counted, name, "program_instructions"),
                    value(counted, name, "bare_instructions"), most=most)
        lines.ratio(f"{name}, processor time", value(timed, name, "ratio"), 1, most=most)


def sides(lines, timed, counted, program, bare, label, most=None, least=None, time_goal=None, fields=("cpu_time",)):
    """Two benchmarks, one a side: the instructions of one run and the medians of their times."""
    lines.ratio(f"{label}, instructions", value(counted, program, "instructions"), value(counted, bare, "instructions"),
                most=most, least=least)
    for field in fields:
        what = {"cpu_time": "processor time", "real_time": "real time", "cpu_ms": "processor time"}[field]
        goal = time_goal or {}
        lines.ratio(f"{label}, {what}", value(timed, program, field), value(timed, bare, field), **goal)


def report(name, timed, counted, lines):
    if name == "calc":
        print("calc: calcRadData against the bare formula, per catalogue")
        pairs(lines, timed, counted, ["CalcAgainstBare/sample", "CalcAgainstBare/20x"], 2.0)
    elif name == "search":
        print("search: a search over the largest product group against its bare calculations")
        pairs(lines, timed, counted, ["SearchAgainstBare/sample", "SearchAgainstBare/x20"], 1.3)
    elif name == "cache":
        print("cache: the product-data cache load against bare SQLCipher reads and the database layer's reads")
        for catalogue in ("sample", "x20"):
            sides(lines, timed, counted, f"CacheLoad/{catalogue}", f"BareRead/{catalogue}", f"{catalogue} against bare reads")
            sides(lines, timed, counted, f"CacheLoad/{catalogue}", f"LayerRead/{catalogue}", f"{catalogue} against the layer")
    elif name == "project":
        print("project: project load against a bare pugixml parse, save against a bare write")
        for n in (250, 1000, 4000):
            sides(lines, timed, counted, f"Load/{n}", f"BareParse/{n}", f"load {n}", most=1.3, time_goal={"most": 1.5})
        for n in (250, 1000, 4000):
            sides(lines, timed, counted, f"Save/{n}", f"BareWrite/{n}", f"save {n}", fields=("cpu_time", "real_time"))
        lines.ratio("load 4000 against 250 positions, processor time (16x is linear)",
                    value(timed, "Load/4000", "cpu_time"), value(timed, "Load/250", "cpu_time"))
    elif name == "pdf":
        print("pdf: how many times VexoPDF's work QPdfWriter's takes, 25/50/100/200 pages")
        for pages in (25, 50, 100, 200):
            sides(lines, timed, counted, f"QtPdfWriter/{pages}", f"VexoPDF/{pages}", f"{pages} pages", least=20.0,
                  time_goal={"least": 10.0})
    elif name == "startup":
        print("startup: the program's start against a bare Qt window")
        lines.ratio("processor time, median of the paired starts", value(timed, "StartPair", "ratio"), 1, most=2.0)
        sides(lines, timed, counted, "ProgramStart", "BareWindow", "single starts", fields=("cpu_ms", "real_time"))
    elif name == "keys":
        print("keys: the raw key derived by the connection against SQLCipher's own derivation")
        lines.ratio("processor time, median of the paired runs", value(timed, "RawKeyAgainstLibrary", "ratio"), 1)
    elif name == "open":
        print("open: a project opened as the window opens it, and the steps after it, 8000 against 2000 positions (4x is linear)")
        lines.ratio("Open, processor time", value(timed, "Open/8000", "cpu_time"), value(timed, "Open/2000", "cpu_time"),
                    most=4.5)
        for step in ("Sort", "ScrollToEnd", "EditQuantity", "Offer", "Order", "OfferPdf"):
            lines.ratio(f"{step}, processor time", value(timed, f"{step}/8000", "cpu_time"),
                        value(timed, f"{step}/2000", "cpu_time"))
    elif name == "lookup":
        print("lookup: a loader's rows read by column name on every row against the columns resolved once")
        lines.ratio("processor time", value(timed, "ByNameOnEveryRow", "cpu_time"), value(timed, "ResolvedOnce", "cpu_time"))


def main(folder, names):
    lines = Lines()
    for name in names or ["calc", "search", "cache", "project", "pdf", "startup", "keys", "open", "lookup"]:
        timed, timed_load = load(os.path.join(folder, f"{name}.json"))
        counted, counted_load = load(os.path.join(folder, f"{name}-instructions.json"))
        report(name, timed, counted, lines)
        loads = [f"{what} run {figure:.2f}" for what, figure in (("timed", timed_load), ("counted", counted_load))
                 if figure is not None]
        print(f"  load at the start: {', '.join(loads) if loads else 'no run'}")
    return 1 if lines.failed else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2:]))
