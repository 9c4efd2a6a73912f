#!/usr/bin/env python3
"""The include graph between the folders of src/: which folder includes which, and any cycle among them.

A folder is a top-level folder of src/ with everything below it: each "#include "a/b/c.h"" in a file under
src/X/ is an edge from X to a. Prints the edges with their counts, then the cycles and the edges that go against the layers; with --check,
exits 1 when there is either.

The layers, from the bottom: win/ (the Win32 toolkit); system/ and config/ (the settings file) on it; the
subsystems on those, each including no other subsystem; app/ at the top, wiring them together.
"""
import pathlib
import re
import sys
from collections import defaultdict

BASE = {"win": set(), "system": {"win"}, "config": {"win"}}
SUBSYSTEM = {"win", "system", "config"}
ALLOWED = {**BASE, **{name: SUBSYSTEM for name in ("lock", "scheduler", "settings", "timesync", "tray")}}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_graph(src: pathlib.Path):
    edges = defaultdict(lambda: defaultdict(list))
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        for target in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if "/" not in target:
                continue  # a file of the same folder
            to = target.split("/", 1)[0]
            if to != folder and (src / target).exists():
                edges[folder][to].append(f"{path.relative_to(src).as_posix()} -> {target}")
    return edges


def cycles(edges):
    """Each strongly connected set of more than one folder (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for to in edges.get(node, {}):
            if to not in index:
                visit(to)
                low[node] = min(low[node], low[to])
            elif to in on_stack:
                low[node] = min(low[node], index[to])
        if low[node] == index[node]:
            group = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                group.append(top)
                if top == node:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    nodes = set(edges) | {to for tos in edges.values() for to in tos}
    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return found


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    edges = folder_graph(root / "src")
    for folder in sorted(edges):
        for to in sorted(edges[folder]):
            print(f"{folder} -> {to} ({len(edges[folder][to])})")
    found = cycles(edges)
    for group in found:
        print("cycle: " + " <-> ".join(group))
        for a in group:
            for b in group:
                for line in edges.get(a, {}).get(b, []):
                    print("  " + line)
    if not found:
        print("no cycle between folders")
    against = [(a, b) for a in sorted(edges) for b in sorted(edges[a])
               if a != "app" and b not in ALLOWED.get(a, set())]
    for a, b in against:
        print(f"against the layers: {a} -> {b}")
        for line in edges[a][b]:
            print("  " + line)
    if not against:
        print("every include goes down the layers")
    if "--check" in sys.argv and (found or against):
        sys.exit(1)


if __name__ == "__main__":
    main()
