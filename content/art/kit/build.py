#!/usr/bin/env python3
"""Builds every adventure described in content/art/kit/adventures/ (or those named): its
scene content/scenes/<scene>.json and its ground pictures; and the pieces of the child's own
road: content/resources/Prefabs/Road/<Piece>.json with their pictures.

Run from anywhere:  python3 content/art/kit/build.py [SCENE ...]
                    python3 content/art/kit/build.py --piece-scenes DIR
The second writes, for the kit's own test, one small scene DIR/kit_<Piece>.json for every piece
alone on a road (no pictures), and prints a line for each: its name, the piece's length and, for
a machine that gives the car back braked, the selectors that hold one after another until it has.
"""
import importlib.util
import os
import sys

ART = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REPO = os.path.normpath(os.path.join(ART, "..", ".."))
sys.path.insert(0, ART)

from kit import Theme, builder, pieces, road  # noqa: E402

ADVENTURES = os.path.join(ART, "kit", "adventures")
TEST_THEME = Theme(art="kit/test")


def load(scene):
    spec = importlib.util.spec_from_file_location(f"kit.adventures.{scene}", os.path.join(ADVENTURES, scene + ".py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def piece_scenes(out):
    os.makedirs(out, exist_ok=True)
    for name, cls in sorted(pieces.ALL.items()):
        piece = cls()
        builder.build(REPO, f"kit_{name}", TEST_THEME, [piece], scenes_dir=out)
        print(" ".join([f"kit_{name}", f"{piece.length:g}", *piece.given_back]))
    return 0


def main(scenes):
    if scenes[:1] == ["--piece-scenes"] and len(scenes) == 2:
        return piece_scenes(scenes[1])
    scenes = scenes or sorted(f[:-3] for f in os.listdir(ADVENTURES) if f.endswith(".py") and not f.startswith("_"))
    for scene in scenes:
        adventure = load(scene)
        builder.build(REPO, scene, adventure.THEME, adventure.PIECES)
    road.write(REPO, pieces.ALL)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
