#!/usr/bin/env python3
"""Fails when the folders of src/ include each other in a cycle, printing every cycle found.

A folder is a top-level folder of src/ (levelplay, ads, ...) or a folder of the engine
(platform/core, platform/render, ...). An edge A -> B is an #include "B/..." in a file of A.
Usage: folder_cycles.py SRC_DIR
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def folder_of(path):
    parts = path.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "platform":
        return "/".join(parts[:2]) if len(parts) > 2 else None
    return parts[0]


def graph(src):
    edges = {}
    for root, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".h", ".cpp", ".inl")):
                continue
            full = os.path.join(root, name)
            here = folder_of(os.path.relpath(full, src).replace(os.sep, "/"))
            if here is None:
                continue
            with open(full, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for inc in INCLUDE.findall(text):
                there = folder_of(inc)
                if there and there != here and os.path.exists(os.path.join(src, inc)):
                    edges.setdefault(here, {}).setdefault(there, []).append(
                        os.path.relpath(full, src))
    return edges


def cycles(edges):
    """Strongly connected components of more than one folder (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, {})):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return out


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else "src"
    edges = graph(src)
    found = cycles(edges)
    for comp in found:
        print("folder cycle: " + " <-> ".join(comp))
        for a in comp:
            for b in comp:
                if b in edges.get(a, {}):
                    files = sorted(set(edges[a][b]))
                    print("  %s -> %s: %s" % (a, b, ", ".join(files)))
    if found:
        return 1
    print("no folder cycles among %d folders" % len(edges))
    return 0


if __name__ == "__main__":
    sys.exit(main())
