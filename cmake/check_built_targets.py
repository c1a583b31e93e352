#!/usr/bin/python3
"""Every binary a build tree makes by default is run by one of its tests or ships in the program
folder: nothing is compiled that no stage uses.

  check_built_targets.py <build dir>

The binaries are the executables and libraries the default target "all" makes (read from ninja).
A binary is used when it lies in dist/ (what ships), when ctest runs it (a test executable of
kivo_add_test or kivo_fuzz_target, listed by the configure step in test-executables.txt, or the
command of another registered test), or when one of those needs it to be built (linked, or an
order dependency such as a helper a test starts). One line for each binary that nothing uses;
exit 1 when there is one."""
import json
import os
import re
import subprocess
import sys


def build_graph(build):
    """The nodes ninja would build for "all" and, for each, what it is built from (inputs,
    implicit and order-only alike), read from ninja's own graph output."""
    dot = subprocess.run(["ninja", "-C", build, "-t", "graph", "all"], check=True,
                         capture_output=True, text=True).stdout
    label, into = {}, {}
    for m in re.finditer(r'^"(\w+)" \[label="([^"]*)"', dot, re.M):
        label[m.group(1)] = m.group(2)
    for m in re.finditer(r'^"(\w+)" -> "(\w+)"', dot, re.M):
        into.setdefault(m.group(2), []).append(m.group(1))
    files = {}
    for node, name in label.items():
        if name != "phony":
            files.setdefault(name, node)
    inputs = {}
    for name, node in files.items():
        # node <- edge <- inputs
        inputs[name] = [label[i] for e in into.get(node, []) for i in into.get(e, [])]
    return inputs


def binary(build, name):
    rel = os.path.relpath(name if os.path.isabs(name) else os.path.join(build, name), build)
    if rel.startswith("..") or "/" not in rel or "/CMakeFiles/" in rel:
        return None
    base = os.path.basename(rel)
    if rel.split("/", 1)[0] in ("dist", "tests", "lib", "fuzz") and (
            "." not in base or base.endswith((".so", ".a"))):
        return rel
    return None


def main():
    build = os.path.abspath(sys.argv[1])
    inputs = build_graph(build)
    built = {binary(build, n) for n in inputs} - {None}
    roots = {b for b in built if b.startswith("dist/")}
    with open(os.path.join(build, "test-executables.txt"), encoding="utf-8") as listed:
        roots |= {os.path.relpath(line.strip(), build) for line in listed if line.strip()}
    shown = json.loads(subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                                      check=True, capture_output=True, text=True).stdout)
    for test in shown.get("tests", []):
        roots |= {binary(build, word) for word in test.get("command") or []} - {None}
    by_rel = {binary(build, n): n for n in inputs if binary(build, n)}
    used, todo = set(), [by_rel[r] for r in roots if r in by_rel]
    while todo:
        node = todo.pop()
        if node in used:
            continue
        used.add(node)
        todo.extend(inputs.get(node, []))
    unused = sorted(built - {binary(build, n) for n in used})
    for b in unused:
        print(f"{b}: built by default, but no test runs it and it does not ship")
    return 1 if unused else 0


if __name__ == "__main__":
    sys.exit(main())
