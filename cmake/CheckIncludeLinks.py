#!/usr/bin/env python3
"""Every include of one of our own headers lies within the link closure of the including target.

The floors (CheckFloors.cmake) judge folders; this judges the link graph. A source file may
include a header of our tree only when the target that owns the header is its own target or one
that its target reaches through its dependencies, transitively (PUBLIC, INTERFACE and PRIVATE
alike: the check is generous and asks only that the library is linked at all). The targets, their
sources and their dependencies come from the build itself, through CMake's file API (codemodel
v2), so the check names no target and follows whatever the folders' CMakeLists.txt declare.

Who owns a header:
- the targets that compile the source of the same stem beside it (Foo.h: whoever compiles
  Foo.cpp, be it its library or a test or fuzz target that compiles the file itself), and the
  libraries that list the header among their sources; any one of them linked is enough;
- a header of a library the program loads at run time by path (a shared or module library: the
  stand-ins in outside/, the PDF writer, the update library) declares the exported calls and needs
  no link, so anyone may include it;
- a header that brings no code of its own (no source of its stem, listed by no library: the
  test support headers, a folder of header-only values) belongs to no target. Including it costs
  only what it includes, so its own includes are judged as the including file's, transitively.
  Giving such a header to its folder's target instead would demand a link it does not need (the
  byte builders of the PDF writer's tests, which the image tool shares) and miss the link its
  includes do need.
Who is judged:
- a source file, for every target that lists it (each compiles it);
- a header that has owners, for its owners: it is fine when one of them may make its includes;
- an include inside "#ifdef X" or "#if defined(X)" only for the targets that define X (a test
  support header keeps its PDF library part for the tests that name the library);
- a source file that no target compiles is not judged (the floors check still holds it).
An include is ours when it resolves, beside the including file or from the source root, to a file
of the source tree outside any build folder; Qt, the system and generated headers are not judged.

The file API answers only a query that was written before CMake configured. The check writes its
query into the build folder it is run for, and reads that build's answer when the answer is at
least as new as the build's last generation; otherwise it configures a scratch build of its own
(<build>/layout-links, with the build's own options) once and reads that.

Run as: python3 CheckIncludeLinks.py <source root> <build folder> [<cmake>]
"""

import json
import os
import re
import subprocess
import sys

QUERY_CLIENT = "client-kivo-include-links"
SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".c", ".cc", ".cpp", ".cxx")
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY",
                 "INTERFACE_LIBRARY"}
# Libraries the program loads at run time by path: their headers declare the exported calls.
LOADED_TYPES = {"SHARED_LIBRARY", "MODULE_LIBRARY"}
HEADERS = (".h", ".hpp", ".hh")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^">]+)[">]')
DIRECTIVE = re.compile(r"^[ \t]*#[ \t]*(if|ifdef|ifndef|elif|else|endif)\b(.*)$")
DEFINED = re.compile(r"^[ \t]*(?:defined[ \t]*\(?[ \t]*)?([A-Za-z_][A-Za-z0-9_]*)[ \t]*\)?[ \t]*(?://.*|/\*.*)?$")
# The options of the build that change which targets exist, handed on to the scratch build.
HANDED_ON = re.compile(r"^(KIVO_[A-Z_]+|CMAKE_BUILD_TYPE|CMAKE_C_COMPILER|CMAKE_CXX_COMPILER)"
                       r":([A-Z]+)=(.*)$")


def write_query(build):
    folder = os.path.join(build, ".cmake", "api", "v1", "query", QUERY_CLIENT)
    os.makedirs(folder, exist_ok=True)
    query = os.path.join(folder, "query.json")
    text = json.dumps({"requests": [{"kind": "codemodel", "version": 2}]})
    if not os.path.exists(query) or open(query, encoding="utf-8").read() != text:
        with open(query, "w", encoding="utf-8") as out:
            out.write(text)


def answer_index(build):
    """The newest reply index of the build when it answers our query and is current, else None."""
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    try:
        indexes = sorted(name for name in os.listdir(reply) if name.startswith("index-"))
    except FileNotFoundError:
        return None
    if not indexes:
        return None
    index = os.path.join(reply, indexes[-1])
    # CMake writes the replies after the build files of the same generation.
    for generated in ("build.ninja", "Makefile"):
        path = os.path.join(build, generated)
        if os.path.exists(path) and os.path.getmtime(index) + 1 < os.path.getmtime(path):
            return None
    with open(index, encoding="utf-8") as f:
        data = json.load(f)
    if QUERY_CLIENT not in data.get("reply", {}):
        return None
    return index


def configure_scratch(root, build, cmake):
    scratch = os.path.join(build, "layout-links")
    write_query(scratch)
    options = []
    cache = os.path.join(build, "CMakeCache.txt")
    if os.path.exists(cache):
        with open(cache, encoding="utf-8", errors="replace") as f:
            for line in f:
                match = HANDED_ON.match(line.rstrip("\n"))
                if match:
                    options.append("-D%s:%s=%s" % match.groups())
    command = [cmake, "-S", root, "-B", scratch] + options
    if not os.path.exists(os.path.join(scratch, "CMakeCache.txt")):
        command += ["-G", "Ninja"]
    run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        sys.exit("the scratch configure for the link check failed:\n" + run.stdout)
    index = answer_index(scratch)
    if index is None:
        sys.exit("CMake gave no codemodel for the link check in " + scratch)
    return index


def load_targets(index):
    reply = os.path.dirname(index)
    with open(index, encoding="utf-8") as f:
        data = json.load(f)
    codemodel = data["reply"][QUERY_CLIENT]["query.json"]["responses"][0]["jsonFile"]
    with open(os.path.join(reply, codemodel), encoding="utf-8") as f:
        model = json.load(f)
    targets = {}
    for entry in model["configurations"][0]["targets"]:
        with open(os.path.join(reply, entry["jsonFile"]), encoding="utf-8") as f:
            target = json.load(f)
        targets[target["id"]] = target
    return targets


def closure(targets):
    """For each target id, the names of the libraries it reaches through its dependencies. The
    codemodel's dependencies are those of the build order, which add_dependencies() joins too:
    only a library can be linked, so an executable or custom target it waits for (the program,
    "dist") opens nothing."""
    reached = {}

    def visit(tid):
        if tid in reached:
            return reached[tid]
        reached[tid] = set()
        names = set()
        for dep in targets[tid].get("dependencies", []):
            if dep["id"] in targets and targets[dep["id"]]["type"] in LIBRARY_TYPES:
                names.add(targets[dep["id"]]["name"])
                names |= visit(dep["id"])
        reached[tid] = names
        return names

    for tid in targets:
        visit(tid)
    return {targets[tid]["name"]: names for tid, names in reached.items()}


def build_folders(root):
    """The folders of the source tree that hold a build (a CMakeCache.txt), whatever their name."""
    found = set()
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d != ".git"]
        if "CMakeCache.txt" in files:
            found.add(os.path.relpath(folder, root))
            dirs[:] = []
    return found


def main():
    root = os.path.realpath(sys.argv[1])
    build = os.path.realpath(sys.argv[2])
    cmake = sys.argv[3] if len(sys.argv) > 3 else "cmake"
    write_query(build)
    index = answer_index(build) or configure_scratch(root, build, cmake)
    targets = load_targets(index)
    linked = closure(targets)

    listed = {}      # source path relative to the root -> names of the targets that list it
    defines = {}     # target name -> the macros it compiles with
    for target in targets.values():
        name = target["name"]
        defines[name] = {entry["define"].split("=", 1)[0]
                         for group in target.get("compileGroups", [])
                         for entry in group.get("defines", [])}
        for source in target.get("sources", []):
            if source.get("isGenerated"):
                continue
            path = source["path"]
            if os.path.isabs(path):
                continue
            listed.setdefault(os.path.normpath(path), set()).add(name)

    libraries = {t["name"] for t in targets.values() if t["type"] in LIBRARY_TYPES}
    loaded = {t["name"] for t in targets.values() if t["type"] in LOADED_TYPES}
    skipped = build_folders(root)

    def owners(path):
        """The targets whose link makes an include of <path> sound; empty for a header that
        brings no code of its own."""
        if not path.endswith(HEADERS):
            return listed.get(path, set())
        stem = os.path.splitext(path)[0]
        compiled = set()
        for other in (".cpp", ".cc", ".cxx", ".c"):
            compiled |= listed.get(stem + other, set())
        return compiled | (listed.get(path, set()) & libraries)

    def ours(path):
        if path.startswith("..") or not os.path.isfile(os.path.join(root, path)):
            return False
        return not any(path == b or path.startswith(b + os.sep) for b in skipped)

    read = {}

    def includes(path):
        """(line, header, macros) of every include of <path> that names a file of our tree; the
        macros are those an enclosing "#ifdef X" or "#if defined(X)" asks for."""
        if path not in read:
            found = []
            folder = os.path.dirname(path)
            stack = []   # per open conditional block: the macro it asks for, or None
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    directive = DIRECTIVE.match(line)
                    if directive:
                        word, rest = directive.groups()
                        if word == "ifdef":
                            stack.append(rest.split()[0] if rest.split() else None)
                        elif word == "if":
                            asked = DEFINED.match(rest)
                            stack.append(asked.group(1) if asked and "defined" in rest else None)
                        elif word == "ifndef":
                            stack.append(None)
                        elif word in ("elif", "else") and stack:
                            stack[-1] = None
                        elif word == "endif" and stack:
                            stack.pop()
                        continue
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    kind, name = match.groups()
                    candidates = [name] if kind == "<" else [os.path.join(folder, name), name]
                    header = next((os.path.normpath(c) for c in candidates
                                   if ours(os.path.normpath(c))), None)
                    if header is not None:
                        found.append((number, header, frozenset(m for m in stack if m)))
            read[path] = found
        return read[path]

    def offences(path, including, seen, via=""):
        """The includes of <path> (and of the header-only headers it includes) that none of the
        targets <including> may make, as (path, line, header, owners, target, via); via names
        the include that brought a header-only header in."""
        found = []
        for number, header, macros in includes(path):
            compiled = {t for t in including if macros <= defines.get(t, set())}
            if not compiled:
                continue
            theirs = owners(header)
            if not theirs:
                if header not in seen:
                    seen.add(header)
                    found += offences(header, compiled, seen, via or "%s:%d" % (path, number))
                continue
            if theirs <= loaded:
                continue
            for target in sorted(compiled):
                if target not in theirs and not theirs & linked.get(target, set()):
                    found.append((path, number, header, theirs, target, via))
        return found

    failures = []
    for folder, dirs, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        relative = "" if relative == "." else relative
        dirs[:] = sorted(d for d in dirs if d != ".git"
                         and os.path.join(relative, d) not in skipped)
        for file in sorted(files):
            if not file.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(relative, file)
            if path.endswith(HEADERS):
                # A header is judged for its owners, and is fine when one of them may make its
                # includes; a header-only header is judged where it is included.
                including = owners(path)
                if not including:
                    continue
                found = offences(path, including, set())
                if {offence[4] for offence in found} >= including:
                    failures += found
            else:
                for target in sorted(listed.get(path, set())):
                    failures += offences(path, {target}, set())
    lines = []
    for path, number, header, theirs, target, via in sorted(
            {(o[0], o[1], o[2], tuple(sorted(o[3])), o[4], o[5]) for o in failures}):
        lines.append("%s:%d: includes %s of %s, which %s does not link%s"
                     % (path, number, header, " or ".join(theirs), target,
                        " (included from %s)" % via if via else ""))
    if lines:
        print("includes of headers whose target the including target does not link "
              "(targets as the build declares them, see cmake/CheckIncludeLinks.py):")
        print("\n".join(lines))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
