#!/usr/bin/env python3
"""Checks that no engine folder includes a header of a folder above it.

The engine's folders, lowest first; a folder may include its own level and those below, and
folders of one level do not include each other. Exits non-zero and lists each include that runs
upward.
"""
import os
import re
import sys

LEVELS = [
    {""},                      # the engine root: what every folder uses
    {"data"},
    {"graphics"},
    {"effect", "sound"},
    {"screens"},
    {"script"},
    {"save"},
    {"app"},
    {"main"},
]
LEVEL_OF = {folder: i for i, level in enumerate(LEVELS) for folder in level}
INCLUDE = re.compile(rb'^\s*#\s*include\s+"engine/(?:([A-Za-z0-9_]+)/)?[^"/]+"', re.M)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine")
    bad = []
    for dirpath, _, files in os.walk(root):
        folder = os.path.relpath(dirpath, root).split(os.sep)[0]
        folder = "" if folder == "." else folder
        if folder not in LEVEL_OF:
            bad.append(f"engine/{folder}: folder has no level")
            continue
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(dirpath, name), "rb") as f:
                text = f.read()
            for match in INCLUDE.finditer(text):
                target = (match.group(1) or b"").decode()
                if target not in LEVEL_OF:
                    bad.append(f"engine/{folder}/{name}: includes unknown folder {target}")
                    continue
                mine, theirs = LEVEL_OF[folder], LEVEL_OF[target]
                if theirs > mine or (theirs == mine and target != folder):
                    where = os.path.join("engine", folder, name)
                    bad.append(f"{where}: {match.group(0).decode().strip()}")
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
