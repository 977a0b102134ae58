#!/usr/bin/python3 -B
"""Usage: scripts/layers.py [--edges]

Lists, for each library, which folders of its src/ include headers of which others, and fails when folders
include each other in a circle: each folder should be a layer that only looks down. A file directly in src/
counts as a layer of its own."""

import collections
import os
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# Both quoted and angle includes: src/ is on the include path, so either form reaches a folder's header.
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)


def folder_of(path):
    return path.parts[0]


def include_edges(src, files):
    """Maps (from, to) folder pairs to the includes that make them."""
    edges = collections.defaultdict(list)
    for file in files:
        source = file.relative_to(src)
        for name in INCLUDE.findall((ROOT / file).read_text(errors="replace")):
            for base in (source.parent, pathlib.Path()):
                target = pathlib.Path(os.path.normpath(base / name))
                if target.parts[0] != ".." and (ROOT / src / target).is_file():
                    break
            else:
                continue
            here, there = folder_of(source), folder_of(target)
            if here != there:
                edges[here, there].append(f"{source} -> {target}")
    return edges


def circles(edges):
    """The sets of more than one folder that reach each other (Tarjan's strongly connected components)."""
    graph = collections.defaultdict(set)
    for here, there in edges:
        graph[here].add(there)
        graph.setdefault(there, set())
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for next_node in sorted(graph[node]):
            if next_node not in index:
                visit(next_node)
                low[node] = min(low[node], low[next_node])
            elif next_node in on_stack:
                low[node] = min(low[node], index[next_node])
        if low[node] == index[node]:
            component = set()
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.add(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(component)

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def main():
    show_edges = "--edges" in sys.argv[1:]
    tracked = subprocess.run(["git", "ls-files", "*.cpp", "*.h"], cwd=ROOT, capture_output=True, text=True,
                             check=True).stdout.split()
    libraries = collections.defaultdict(list)
    for name in tracked:
        path = pathlib.PurePosixPath(name)
        if "src" in path.parts[:-1]:
            cut = path.parts.index("src")
            libraries[pathlib.Path(*path.parts[:cut + 1])].append(pathlib.Path(name))

    failed = False
    for src in sorted(libraries):
        edges = include_edges(src, libraries[src])
        if show_edges:
            for here, there in sorted(edges):
                print(f"{src}: {here} -> {there} ({len(edges[here, there])} includes)")
        for component in circles(edges):
            failed = True
            print(f"{src}: these folders include each other: {', '.join(sorted(component))}")
            for here, there in sorted(edges):
                if here in component and there in component:
                    print(f"  {here} -> {there}: {edges[here, there][0]}"
                          + (f" and {len(edges[here, there]) - 1} more" if len(edges[here, there]) > 1 else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
