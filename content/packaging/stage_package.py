#!/usr/bin/env python3
"""Stages what one asset or scene package holds, with the paths the game reads.

stage_package.py CONTENT_ROOT MAIN_FILE STAGE_DIR

MAIN_FILE (relative to the built CONTENT_ROOT, e.g. "scenes/title.json" or
"resources/Prefabs/Wheel0.json") is copied with every resource it names, found by
following the text values of its JSON: a value "Textures/dino/body" brings
resources/Textures/dino/body.png, a template name brings its JSON (followed in turn).
The stage folder is emptied first, so a package never keeps a file it no longer needs.
"""
import json
import os
import shutil
import sys

# Content files by the name the game asks for: templates, pictures, atlases, clips, animations, materials.
SUFFIXES = [".json", ".png", ".atlas.json", ".wav", ".anim", ".controller", ".mat.json"]


def names_in(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from names_in(item)
    elif isinstance(value, dict):
        for item in value.values():
            yield from names_in(item)


def main():
    root, main_file, stage = sys.argv[1], sys.argv[2], sys.argv[3]
    shutil.rmtree(stage, ignore_errors=True)
    wanted, queue = set(), [main_file]
    while queue:
        rel = queue.pop()
        if rel in wanted:
            continue
        wanted.add(rel)
        if not rel.endswith(".json") and not rel.endswith(".anim") and not rel.endswith(".controller"):
            continue
        with open(os.path.join(root, rel), encoding="utf-8") as f:
            doc = json.load(f)
        for name in names_in(doc):
            base = name.split("#", 1)[0]
            if not base or ".." in base.split("/") or base.startswith("/"):
                continue
            for suffix in SUFFIXES:
                candidate = "resources/" + base + suffix
                if os.path.isfile(os.path.join(root, candidate)):
                    queue.append(candidate)
    for rel in sorted(wanted):
        out = os.path.join(stage, rel)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        shutil.copyfile(os.path.join(root, rel), out)


if __name__ == "__main__":
    main()
