#!/usr/bin/env python3
"""Builds every adventure described in content/art/kit/adventures/ (or those named):
its scene content/scenes/<scene>.json and its ground pictures.

Run from anywhere:  python3 content/art/kit/build.py [SCENE ...]
"""
import importlib.util
import os
import sys

ART = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPO = os.path.normpath(os.path.join(ART, "..", ".."))
sys.path.insert(0, ART)

from kit import builder  # noqa: E402

ADVENTURES = os.path.join(ART, "kit", "adventures")


def load(scene):
    spec = importlib.util.spec_from_file_location(f"kit.adventures.{scene}", os.path.join(ADVENTURES, scene + ".py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def main(scenes):
    scenes = scenes or sorted(f[:-3] for f in os.listdir(ADVENTURES) if f.endswith(".py") and not f.startswith("_"))
    for scene in scenes:
        adventure = load(scene)
        builder.build(REPO, scene, adventure.THEME, adventure.PIECES)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
