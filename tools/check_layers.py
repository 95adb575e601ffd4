#!/usr/bin/env python3
"""Holds every include of the engine, its backends and the behaviours to the declared graph.

The build writes the graph (build/layers.json: each layered target's kind, files and the
libraries it links, PUBLIC ones also in "interface"). A file may include:
  - headers of its own target;
  - a source (.cpp): headers of every target it links, and what those expose publicly;
  - a header (.h): only what its target exposes publicly, since its includers see it too;
  - the C++ standard library; third-party headers only in a backend's sources.
No engine layer or backend may depend on itself through others (no cycle).

Usage: check_layers.py GRAPH [--root DIR]. Prints file:line: what for each include out of place
and exits 1; exits 0 with a one-line summary when there is none.
"""

import argparse
import json
import os
import re
import sys

STANDARD = set("""
algorithm any array atomic barrier bit bitset cassert ccomplex cctype cerrno cfenv cfloat charconv
chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable
coroutine experimental/coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
cwctype deque exception execution expected filesystem format forward_list fstream functional
future initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio regex
scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
stop_token streambuf string string_view syncstream system_error thread tuple type_traits
typeindex typeinfo unordered_map unordered_set utility valarray variant vector version
""".split())

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CHECKED_KINDS = ("engine", "backend", "behaviour")
LAYERED_KINDS = ("engine", "backend")


def exported(entries):
    """The target names a list of link entries exposes ($<LINK_ONLY:x> is private)."""
    return [e for e in entries if not e.startswith("$<")]


def linked(entries):
    """Every target name a list of link entries names, private or not."""
    out = []
    for e in entries:
        m = re.fullmatch(r"\$<LINK_ONLY:([^>]+)>", e)
        out.append(m.group(1) if m else e)
    return out


class Graph:
    def __init__(self, targets):
        self.targets = targets
        self.owner = {}
        for name, t in targets.items():
            for f in t["files"]:
                self.owner[f] = name
        self._public = {}

    def public(self, name):
        """name and everything it exposes, transitively."""
        if name not in self._public:
            self._public[name] = {name}
            for d in exported(self.targets[name]["interface"]):
                if d in self.targets:
                    self._public[name] |= self.public(d)
        return self._public[name]

    def allowed(self, name, header):
        t = self.targets[name]
        uses = exported(t["interface"]) if header else linked(t["link"])
        out = {name}
        for d in uses:
            if d in self.targets:
                out |= self.public(d)
        return out

    def cycles(self):
        """Engine layers and backends that reach themselves through what they link."""
        layered = [n for n, t in self.targets.items() if t["kind"] in LAYERED_KINDS]
        found = []
        for start in layered:
            seen, stack = set(), [start]
            while stack:
                n = stack.pop()
                for d in linked(self.targets[n]["link"]) + linked(self.targets[n]["interface"]):
                    if d == start:
                        found.append(start)
                        stack = []
                        break
                    if d in self.targets and d not in seen and self.targets[d]["kind"] in LAYERED_KINDS:
                        seen.add(d)
                        stack.append(d)
        return sorted(set(found))


def check(graph, root):
    problems = []
    checked = 0
    for name, t in sorted(graph.targets.items()):
        if t["kind"] not in CHECKED_KINDS:
            continue
        for f in t["files"]:
            header = f.endswith(".h")
            allowed = graph.allowed(name, header)
            try:
                with open(os.path.join(root, f), encoding="utf-8") as src:
                    lines = src.readlines()
            except OSError as e:
                problems.append(f"{f}: cannot be read ({e.strerror})")
                continue
            checked += 1
            for number, line in enumerate(lines, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quote, path = m.groups()
                where = f"{f}:{number}"
                if quote == '"' and os.path.isfile(os.path.join(root, path)):
                    owner = graph.owner.get(os.path.normpath(path))
                    if owner is None:
                        problems.append(f"{where}: includes {path}, which is in no library "
                                        f"{name} may use")
                    elif owner not in allowed:
                        how = "expose publicly" if header and owner in graph.allowed(name, False) \
                            else "declare"
                        problems.append(f"{where}: {name} includes {path} of {owner}, which it "
                                        f"does not {how}")
                    continue
                if quote == "<" and path in STANDARD:
                    continue
                if t["kind"] == "backend" and not header:
                    continue
                kind = "an engine header" if f.startswith("engine/") and header else \
                    f"the {t['kind']} {name}"
                problems.append(f"{where}: third-party header {path} in {kind}; only a "
                                f"backend's sources may include one")
    for c in graph.cycles():
        problems.append(f"{c}: depends on itself through the libraries it links")
    return problems, checked


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("graph", help="the layer graph the build wrote (build/layers.json)")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."),
                        help="the source tree (default: this tool's repository)")
    args = parser.parse_args()
    try:
        with open(args.graph, encoding="utf-8") as g:
            graph = Graph(json.load(g))
    except (OSError, ValueError, KeyError) as e:
        print(f"check_layers: {args.graph}: {e}", file=sys.stderr)
        return 2
    problems, checked = check(graph, args.root)
    for p in problems:
        print(p)
    if problems:
        print(f"layers: {len(problems)} include(s) out of place", file=sys.stderr)
        return 1
    print(f"layers: {checked} files of {len(graph.targets)} libraries, every include in place")
    return 0


if __name__ == "__main__":
    sys.exit(main())
