#!/usr/bin/env python3
"""Every piece of the level kit alone, driven by one body: each piece gets a small scene of
its own (the flat lead-in, the piece, the run-out with the finish), all played in one run of
the game, one after another. A finger held right of the car must bring it from the start over
the piece to the finish's first trigger within a bound of game time, or the run fails naming
the piece.

    kit_pieces_test.py TOYCAR BAKE_WATER BUILD_DIR REPO BODY
"""
import os
import shutil
import subprocess
import sys

# Game seconds for the car to drop in, set off and cross the lead-in (20 units) and the
# run-out up to the finish's trigger (12 units), and then for each unit of the piece: a
# held finger drives the slowest body at about 5 units a second on flat road.
BOUND_BASE = 14.0
BOUND_PER_UNIT = 0.4


def main(toycar, bake_water, build, repo, body):
    out = os.path.join(build, "kit_pieces", f"body{body}")
    shutil.rmtree(out, ignore_errors=True)
    scenes = os.path.join(out, "content", "scenes")
    os.makedirs(scenes)
    os.makedirs(os.path.join(out, "data"))
    made = subprocess.run([sys.executable, "-B", os.path.join(repo, "content", "art", "kit", "build.py"),
                           "--piece-scenes", scenes], capture_output=True, text=True)
    if made.returncode != 0:
        print("the kit could not write the piece scenes:\n" + made.stderr, file=sys.stderr)
        return 1
    listed = [line.split() for line in made.stdout.splitlines()]
    names = [line[0] for line in listed]
    # Water is baked as the build bakes the adventures' scenes.
    for name in names:
        scene = os.path.join(scenes, name + ".json")
        if "Water" in open(scene).read():
            baked = subprocess.run([bake_water, scene, scene + ".baked", os.path.join(repo, "content", "resources")],
                                   capture_output=True, text=True)
            if baked.returncode != 0:
                print(f"the water of {name} could not be baked:\n" + baked.stderr, file=sys.stderr)
                return 1
            os.replace(scene + ".baked", scene)
    # The game's own content beside the test scenes.
    content = os.path.join(build, "content")
    os.symlink(os.path.join(content, "resources"), os.path.join(out, "content", "resources"))
    for scene in os.listdir(os.path.join(content, "scenes")):
        os.symlink(os.path.join(content, "scenes", scene), os.path.join(scenes, scene))

    lines, piece_of_line = ["# Every piece of the kit alone, one after another."], {}
    for k, (name, length, *given_back) in enumerate(listed):
        length = float(length)
        bound = BOUND_BASE + BOUND_PER_UNIT * length
        if k:
            lines.append(f"load-scene {name}")
        first = len(lines) + 1
        lines += [f"wait-scene {name} 10", "wait-until @Car 5", "wait 1", "down 0.95 0.5"]
        if given_back:
            # Braked where the machine set it down: the child lifts the finger and puts it down.
            lines += [f"wait-until {selector} {bound:g}" for selector in given_back]
            lines += ["up", "wait 0.3", "down 0.95 0.5"]
        lines += [f"wait-until @Car[m_DriveState=PreArrived] {bound:g}", "up"]
        for n in range(first, len(lines) + 1):
            piece_of_line[n] = (name, length, bound)
    lines += ["log run.log", "quit"]
    script = os.path.join(out, "pieces.script")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")

    run = subprocess.run([toycar, "--headless", "--content", os.path.join(out, "content"), "--data-dir",
                          os.path.join(out, "data"), "--size", "1280x720", "--seed", "5", "--set", f"_Car._ID={body}",
                          "--scene", names[0], "--script", script], cwd=out, capture_output=True, text=True)
    if run.returncode != 0:
        where = ""
        for line_no, (name, length, bound) in piece_of_line.items():
            if f"pieces.script line {line_no}:" in run.stderr:
                where = (f"body {body} did not get over {name[4:]} ({length:g} units) within {bound:g} s "
                         f"of game time:\n")
        print(where + run.stderr[-4000:], file=sys.stderr)
        return 1
    with open(os.path.join(out, "run.log")) as f:
        errors = [line for line in f if line.startswith(("[error]", "[warning]"))]
    if errors:
        print("".join(errors), file=sys.stderr)
        return 1
    print(f"body {body} drove {len(names)} pieces: {' '.join(n[4:] for n in names)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:6]))
