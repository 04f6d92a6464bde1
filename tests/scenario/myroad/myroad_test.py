#!/usr/bin/env python3
"""The child's own road, played by the real game headless.

    myroad_test.py TOYCAR BUILD_DIR scenario
        A road built by dragging pieces from the tray (one dragged off again), driven to the
        finish by a held finger, back in the builder with the same road; the road is still
        there when the game is closed and opened again.
    myroad_test.py TOYCAR BUILD_DIR random BODY
        Seeded random roads, each built in the builder and driven by a finger held right of
        the car and lifted now and then, all in one run of the game for car body BODY: every
        road must reach the finish within a bound of game time, and back to the builder.
"""
import os
import random
import shutil
import subprocess
import sys

# The tray's first page of pieces as a child sees them at 1280 x 720, and how many places each
# takes; every one may go anywhere.
PIECES = {"Ramp": 2, "Bump": 1, "Dip": 2, "Hill": 2, "Waves": 2, "Ledge": 2, "TippingPlank": 2, "DoubleDoor": 2,
          "WreckingBall": 1, "Coins": 1, "Balloons": 1, "Mushroom": 1, "Boxes": 1, "Bone": 1, "Dandelion": 1,
          "Windmill": 1, "TetheredBall": 1, "Fireworks": 1, "Clouds": 1, "Flat": 1}
PLACES = 8
PLACE_UNITS = 12
SEEDS_PER_BODY = 3
# Game seconds from the flag back to the builder: the lead-in and run-out and the finish's
# cheer, then for each unit of road what the kit allows a piece alone.
BOUND_BASE = 22.0
BOUND_PER_UNIT = 0.4


def run(toycar, out, scene, lines, name, extra=()):
    """One run of the game on the test's data folder; False (with why) when it fails or logs a
    warning."""
    script = os.path.join(out, name + ".script")
    with open(script, "w") as f:
        f.write("\n".join(lines + ["log " + name + ".log", "quit"]) + "\n")
    done = subprocess.run([toycar, "--headless", "--data-dir", os.path.join(out, "data"), "--size", "1280x720",
                           "--seed", "3", *extra, "--scene", scene, "--script", script],
                          cwd=out, capture_output=True, text=True)
    if done.returncode != 0:
        print(f"{name}: the game failed:\n{done.stderr[-4000:]}", file=sys.stderr)
        return False
    with open(os.path.join(out, name + ".log")) as f:
        faults = [line for line in f if line.startswith(("[error]", "[warning]"))]
    if faults:
        print(f"{name}: warnings:\n" + "".join(faults), file=sys.stderr)
        return False
    return True


def put(piece, place):
    return [f'drag-object-to Tray/{piece} "Road/Place {place}" 0.4', "wait 0.4"]


def drive(bound, rhythm):
    """The flag, then a finger held right of the car and lifted now and then, to the finish and
    back in the builder."""
    lines = ["tap-object Flag", "wait-scene roaddrive 15", "wait-until @Car 5", "wait 1", "down 0.95 0.5"]
    for hold in rhythm:
        lines += [f"wait {hold:g}", "up", "wait 0.3", "down 0.95 0.5"]
    # Only the finish leads back to the builder.
    return lines + [f"wait-scene myroad {bound:g}", "up", "wait 1"]


def placed(piece, place):
    return f"expect @RoadPiece[_PlacedAt={place}] RoadPiece._Piece == {piece}"


def scenario(toycar, out):
    built = put("Ramp", 0) + put("Coins", 2) + put("Mushroom", 3)
    # The mushroom dragged off the road goes back to the tray; the bump takes its place.
    built += ['drag-object "@RoadPiece[_PlacedAt=3]" 0.5 0.9 0.4', "wait 0.5"]
    built += put("Bump", 4)
    the_road = [placed("Ramp", 0), placed("Coins", 2), placed("Bump", 4)]
    lines = ["wait 1"] + built + the_road + ["screenshot built.png"]
    lines += drive(BOUND_BASE + BOUND_PER_UNIT * 4 * PLACE_UNITS, [3, 3]) + the_road
    if not run(toycar, out, "myroad", lines, "build_and_drive"):
        return 1
    # Closed and opened again: the builder opens on the same road.
    if not run(toycar, out, "myroad", ["wait 1"] + the_road + ["screenshot reopened.png"], "reopened"):
        return 1
    print("the road was built, driven to the finish, and kept through a restart")
    return 0


def random_roads(toycar, out, body):
    lines = []
    for k in range(SEEDS_PER_BODY):
        rng = random.Random(100 * int(body) + k)
        if k:
            lines += ["load-scene myroad"]
        lines += ["wait-scene myroad 10", "wait 1"]
        # Every place gets a piece or is left as it was, in a random order: pieces land over
        # pieces and long pieces at the end move back a place, as a child's would.
        for place in rng.sample(range(PLACES), PLACES):
            if rng.random() < 0.8:
                lines += put(rng.choice(sorted(PIECES)), place)
        rhythm = [round(rng.uniform(1.5, 5), 1) for _ in range(rng.randint(1, 4))]
        lines += drive(BOUND_BASE + BOUND_PER_UNIT * PLACES * PLACE_UNITS, rhythm)
    if not run(toycar, out, "myroad", lines, f"random_roads_body{body}", ("--set", f"_Car._ID={body}")):
        return 1
    print(f"body {body} drove {SEEDS_PER_BODY} random roads to the finish")
    return 0


def main(toycar, build, mode, body="0"):
    out = os.path.join(build, "myroad", mode + body)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "data"))
    return scenario(toycar, out) if mode == "scenario" else random_roads(toycar, out, body)


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
