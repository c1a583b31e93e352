#!/usr/bin/env python3
"""The figure lines of several runs of one benchmark program, as one: every number the median of
the runs' numbers in its place, and each ratio that moved followed by the runs' own values.

    median_of_rounds.py <summary of run 1> <summary of run 2> ...

A program prints the same lines in each run with only the numbers changed. Where the runs do not
match so (one failed, or printed another line), their lines are given one run after the other.
"""

import re
import statistics
import sys

NUMBER = re.compile(r"\d+(?:\.\d+)?")
# A ratio as the programs print it, with its decimals: "2.43x", not a label such as "20x".
RATIO = re.compile(r"(\d+\.\d+)x\b")


def skeleton(line):
    # A table pads its columns to the numbers' widths.
    return " ".join(NUMBER.sub("#", line).split())


def merged(lines):
    """One line from the same line of every run."""
    numbers = [NUMBER.findall(line) for line in lines]
    pieces = NUMBER.split(lines[0])
    out = [pieces[0]]
    for place, piece in enumerate(pieces[1:]):
        values = [float(run[place]) for run in numbers]
        first = numbers[0][place]
        decimals = len(first.split(".")[1]) if "." in first else 0
        out.append(f"{statistics.median(values):.{decimals}f}")
        out.append(piece)
    text = "".join(out)
    # Once one ratio moved, every ratio has its place in the list, "=" for one that did not.
    ratios = [[RATIO.findall(line)[place] for line in lines] for place in range(len(RATIO.findall(lines[0])))]
    if any(len(set(values)) > 1 for values in ratios):
        groups = [", ".join(v + "x" for v in values) if len(set(values)) > 1 else "=" for values in ratios]
        text += "   [runs: " + "; ".join(groups) + "]"
    return text


def main(paths):
    runs = []
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            runs.append([line.rstrip("\n") for line in f if line.strip()])
    alike = runs and all(len(run) == len(runs[0]) for run in runs) and all(
        skeleton(run[i]) == skeleton(runs[0][i]) for run in runs for i in range(len(run))
    )
    if not alike:
        for number, run in enumerate(runs, 1):
            print(f"run {number}:")
            for line in run:
                print(line)
        return
    if len(runs) > 1:
        print(f"median of {len(runs)} runs, each a process of its own:")
    for i in range(len(runs[0])):
        print(merged([run[i] for run in runs]))


if __name__ == "__main__":
    main(sys.argv[1:])
