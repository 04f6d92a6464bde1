#!/usr/bin/env python3
"""The harbour adventure, written from one list of solid shapes so that the ground pictures
follow the colliders exactly, with its props placed along the way.

Run from the repository root:  python3 content/art/exp2/build_level.py
It rewrites content/art/exp2/tile_*.svg and content/scenes/exp2.json.

Along the way, left to right: an up-draft on the first quay; a pool with floating crates, a
ball and a duck; a river the boat ferries the car over; a creek by a waterfall that bubbles
float the car over; a run-up and a booster strip; a rocket pick-up; a magnet loop up a wall,
along a ceiling and down into a chute; a pipe through a tank of water; balloons; the finish.
Fish swim in every water and coins line the way. Each prop is one function call in
build_scene(); to add one, add a call there.
Ground pictures are drawn at half scale (50 px per unit) and shown at scale 2.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import adventure_kit  # noqa: E402
from kit.piece import line_y  # noqa: E402

ROOT = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(ROOT, "..", "..", ".."))
INK = "#2B2B3A"
HALF = 50
LEFT, RIGHT = -20.0, 336.0
TOP = 16.0
DEEP = -16.0
VIEW_BOTTOM = -13.0            # the lowest the camera ever shows
TILE = 10.0
OVERLAP = 0.1

# Places along the way (world x).
POOL = (8.0, 24.0)             # its banks
RIVER = (40.0, 68.0)           # the two quays
RIVER_BED = -2.2
RIVER_RAMP = 4.5
CREEK = (71.0, 79.0)           # its banks: the bubbles set the car down past it with room to run
CREEK_BED = -1.3               # up to the booster
CREEK_SLOPE = 3.0              # gentle enough that a car the bubbles miss drives down and up again
BUBBLE_X = 69.5                # where the bubbles wait on the quay, just off the ferry
BUBBLE_SCALE = 2.0             # big enough to hold a whole car; its path grows with it
UPDRAFT_X = -1.0               # on the first quay: the car comes to it with speed
UPDRAFT_WIDTH = 2.0            # times the template's column
BOOSTER_X = 94.0               # the run-up lies before it
ROCKET_X = 146.0               # just before the loop: its kick carries the car over the shaft
LOOP_A, LOOP_B = 160.0, 186.0  # faces of the loop's left and right walls
LOOP_TOP = 13.0                # underside of its ceiling
BEND = 5.0                     # radius of its corners: a car needs room to turn
PIT = (159.0, 175.0)           # the shaft under the left wall: the rocket's kick carries the car
                               # over it, a car let go at the foot of the left wall drops in
CHUTE_Y = -9.5
SLAB_UNDER = -3.0              # the chute under the loop's floor is taller than a car is long:
                               # a car standing on its nose in the shaft has room to fall over
TANK = (222.0, 270.0)          # the pipe's ramps down and up
PIPE_Y = -4.2
ROOF = 1.2                     # underside of the pipe's roof: the big bus fits under it
PIPE_RAMP = 12.0               # the gentle slopes down into the pipe and up out of it
BALLOONS_X = 286.0
FINISH_X, PRE_X = 318.0, 308.0


def arc(cx, cy, r, a0, a1, n=8):
    """Points of a circle arc from angle a0 to a1 (degrees), ends included."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def rounded(points):
    return [(round(x, 3), round(y, 3)) for x, y in points]


def shapes():
    """Solid ground as closed outlines (counter-clockwise or not: only edges matter), each
    with the indices of its edges that are walkable tops (drawn with grass) or magnet track."""
    out = []
    # The main ground from the left wall to the loop's pit: the pool's basin and the river.
    p = [(LEFT - 4, DEEP), (LEFT - 4, TOP), (LEFT, TOP), (LEFT, 0.0), (POOL[0], 0.0)]
    p += [(POOL[0] + 3.5, -2.6), (POOL[1] - 3.5, -2.6), (POOL[1], 0.0)]
    # The river's far end is a ramp out of the water, under where the ferry lands (the ferry
    # passes through the ground): a car that misses the ferry and falls in drives out there.
    p += [(RIVER[0], 0.0), (RIVER[0], RIVER_BED), (RIVER[1] - RIVER_RAMP, RIVER_BED), (RIVER[1], 0.0)]
    # The creek the bubbles carry the car over; a car they miss splashes through it.
    p += [(CREEK[0], 0.0), (CREEK[0] + CREEK_SLOPE, CREEK_BED), (CREEK[1] - CREEK_SLOPE, CREEK_BED), (CREEK[1], 0.0)]
    # A low kicker at the shaft's near edge lifts a kicked car over it.
    p += [(PIT[0] - 4.0, 0.0), (PIT[0], 0.4), (PIT[0], CHUTE_Y)]
    # The chute under the loop and its ramp back up.
    p += [(LOOP_B + 6, CHUTE_Y)]
    # Rounded at the top, so that a fast car keeps its wheels on it.
    for i in range(1, 11):
        t = i / 10
        p.append((LOOP_B + 6 + 26 * t, CHUTE_Y * (1 + math.cos(math.pi * t)) / 2))
    # On to the tank: down into the pipe, along its floor, up again.
    for i in range(0, 11):
        t = i / 10
        p.append((TANK[0] + PIPE_RAMP * t, PIPE_Y * (1 - math.cos(math.pi * t)) / 2))
    for i in range(0, 11):
        t = i / 10
        p.append((TANK[1] - PIPE_RAMP + PIPE_RAMP * t, PIPE_Y * (1 + math.cos(math.pi * t)) / 2))
    p += [(RIGHT, 0.0), (RIGHT, TOP), (RIGHT + 4, TOP), (RIGHT + 4, DEEP)]
    out.append({"name": "Ground", "points": rounded(p), "kind": "ground"})

    # The loop's floor: a slab over the chute, curving up into the right wall.
    # Its near end is one ramp down into the shaft, with no steep face: a car falling onto it
    # slides in, and one that ends up on it drives up it or rolls down it, never pinned to a
    # wall by its own wheels.
    slab = [(PIT[1], SLAB_UNDER), (LOOP_B - BEND, 0.0)]
    slab += arc(LOOP_B - BEND, BEND, BEND, 270, 360, 12)[1:]
    slab += [(LOOP_B, LOOP_TOP - BEND)]
    slab += arc(LOOP_B - BEND, LOOP_TOP - BEND, BEND, 0, 90, 12)[1:]
    slab += [(LOOP_A + BEND, LOOP_TOP)]
    slab += arc(LOOP_A + BEND, LOOP_TOP - BEND, BEND, 90, 180, 12)[1:]
    slab += [(LOOP_A, 3.5), (LOOP_A - 1.5, 3.5), (LOOP_A - 1.5, LOOP_TOP + 1.2),
             (LOOP_B + 2, LOOP_TOP + 1.2), (LOOP_B + 2, SLAB_UNDER)]
    inner = len(slab) - 4  # the track runs from the shaft's edge to the left wall's foot
    out.append({"name": "Magnet Loop", "points": rounded(slab), "kind": "loop", "track": inner})

    # The tank's walls around the pipe and the pipe's roof under the water.
    # The tank: the pipe's roof under the water and the walls that hold the water in,
    # high enough that a car coming fast goes into the pipe and not over the tank.
    x0, x1 = TANK[0] + PIPE_RAMP + 3, TANK[1] - PIPE_RAMP - 3
    out.append({"name": "Pipe Roof", "points": rounded([(x0, ROOF), (x1, ROOF), (x1, ROOF + 0.25), (x0, ROOF + 0.25)]),
                "kind": "pipe"})
    for name, a, b in (("Tank Wall Left", x0 - 0.8, x0), ("Tank Wall Right", x1, x1 + 0.8)):
        out.append({"name": name, "points": rounded([(a, ROOF), (b, ROOF), (b, ROOF + 3.5), (a, ROOF + 3.5)]),
                    "kind": "pipe"})
    return out


SHAPES = shapes()
# The cave wall behind the chute follows the ramp out of it, so that no sky shows between.
CHUTE_RAMP = [(LOOP_B + 6 + 26 * i / 20, CHUTE_Y * (1 + math.cos(math.pi * i / 20)) / 2) for i in range(21)]
BACKDROPS = [
    ([(PIT[0], 0.0)] + CHUTE_RAMP[::-1] + [(PIT[0], CHUTE_Y)], "#B98350"),
    ([(LOOP_A - 1.5, LOOP_TOP + 1.2), (LOOP_B + 2, LOOP_TOP + 1.2), (LOOP_B + 2, 0.0), (LOOP_A - 1.5, 0.0)], "#DCE8F2"),
]


def ground_y(x):
    """Height of the main ground's top at x, for scenery."""
    return line_y(SHAPES[0]["points"], x)


def top_edges(points):
    """Edges that face up (walkable from above) and so carry grass."""
    edges = []
    n = len(points)
    for i in range(n):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
        if x1 > x0 and abs(y1 - y0) <= (x1 - x0) * 1.2:
            edges.append(((x0, y0), (x1, y1)))
    return edges


def highest(a, b):
    """The highest point of any solid shape between x = a and b."""
    best = DEEP
    for s in SHAPES:
        pts = s["points"]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
            lo, hi = max(min(x0, x1), a), min(max(x0, x1), b)
            if lo > hi:
                continue
            if x0 == x1:
                best = max(best, y0, y1)
                continue
            for x in (lo, hi):
                best = max(best, y0 + (y1 - y0) * (x - x0) / (x1 - x0))
    return best


def write_tile(index, a, b):
    """The ground between x = a and b, every shape drawn and clipped by the picture's edge.
    Each picture reaches only as high as its shapes and as deep as the camera can look, so
    that the screen is not filled with transparent pixels."""
    top, bottom = min(highest(a - 1, b + 1), TOP) + 1.2, VIEW_BOTTOM
    # A cave wall reaches as high as its own top: it is not cut off at the ground's.
    for pts, _ in BACKDROPS:
        if min(x for x, _ in pts) < b and max(x for x, _ in pts) > a:
            top = max(top, max(y for _, y in pts) + 0.2)
    w, h = (b - a) * HALF, (top - bottom) * HALF

    def px(x, y):
        return f"{(x - a) * HALF:.1f} {(top - y) * HALF:.1f}"

    parts = []
    # Behind the chute and inside the loop: cave walls, drawn under the solid shapes.
    for pts, fill in BACKDROPS:
        d = "M" + " L".join(px(x, y) for x, y in pts) + " Z"
        parts.append(f'<path d="{d}" fill="{fill}"/>')
    # The cave behind the chute is rock: a darker seam along its top and scattered stones.
    cave_end = CHUTE_RAMP[-1][0]
    if PIT[0] < b and cave_end > a:
        seam = [(PIT[0], -0.2), (cave_end, -0.2), (cave_end, -1.0), (PIT[0], -1.0)]
        parts.append('<path d="M' + " L".join(px(x, y) for x, y in seam) + ' Z" fill="#A8743F"/>')
        # Grass along its top, as along every ground the car drives on.
        line = f"M{px(PIT[0], 0.0)} L{px(cave_end, 0.0)}"
        parts.append(f'<path d="{line}" stroke="#4BAF4A" stroke-width="{0.9 * HALF:.0f}" fill="none" '
                     f'transform="translate(0 {0.42 * HALF:.1f})"/>')
        parts.append(f'<path d="{line}" stroke="#8EDC7E" stroke-width="{0.18 * HALF:.0f}" fill="none" '
                     f'transform="translate(0 {0.2 * HALF:.1f})"/>')
        parts.append(f'<path d="{line}" stroke="{INK}" stroke-width="3" fill="none"/>')
    stone_seed = 4242
    for k in range(26):
        stone_seed = (stone_seed * 1103515245 + 12345) % 2147483648
        sx = PIT[0] + 1.0 + (stone_seed % 1000) / 1000 * (LOOP_B + 4 - PIT[0] - 1.0)
        stone_seed = (stone_seed * 1103515245 + 12345) % 2147483648
        sy = CHUTE_Y + 2.0 + (stone_seed % 1000) / 1000 * (-2.0 - CHUTE_Y - 2.0)
        if not a - 1 < sx < b + 1:
            continue
        r = 0.22 + (k % 4) * 0.09
        parts.append(f'<ellipse cx="{(sx - a) * HALF:.1f}" cy="{(top - sy) * HALF:.1f}" rx="{r * HALF * 1.5:.1f}" '
                     f'ry="{r * HALF:.1f}" fill="#A06C3C" stroke="#8E5E33" stroke-width="2"/>')
    for s in SHAPES:
        d = "M" + " L".join(px(x, y) for x, y in s["points"]) + " Z"
        fill = {"ground": "#E8B872", "loop": "#9FB4C7", "pipe": "#9FB4C7"}[s["kind"]]
        parts.append(f'<path d="{d}" fill="{fill}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
        if s["kind"] == "ground":
            for (x0, y0), (x1, y1) in top_edges(s["points"]):
                if x1 < a - 1 or x0 > b + 1:
                    continue
                line = f"M{px(x0, y0)} L{px(x1, y1)}"
                parts.append(f'<path d="{line}" stroke="#4BAF4A" stroke-width="{0.9 * HALF:.0f}" '
                             f'stroke-linecap="round" fill="none" transform="translate(0 {0.42 * HALF:.1f})"/>')
                parts.append(f'<path d="{line}" stroke="#8EDC7E" stroke-width="{0.18 * HALF:.0f}" '
                             f'stroke-linecap="round" fill="none" transform="translate(0 {0.2 * HALF:.1f})"/>')
                parts.append(f'<path d="{line}" stroke="{INK}" stroke-width="3" fill="none"/>')
        else:
            # The loop's inside is a magnet track: red and white bands along every face.
            pts = s["points"][:s.get("track", 0)]
            for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
                if math.hypot(x1 - x0, y1 - y0) > 0.1:
                    parts.append(f'<path d="M{px(x0, y0)} L{px(x1, y1)}" stroke="#FF5A4E" stroke-width="{0.3 * HALF:.0f}" '
                                 f'stroke-dasharray="{0.5 * HALF:.0f} {0.5 * HALF:.0f}" fill="none"/>')
    # Pebbles in the dirt.
    seed = index * 7919 + 17
    for k in range(10):
        seed = (seed * 1103515245 + 12345) % 2147483648
        sx = a + 0.5 + (seed % 1000) / 1000 * (b - a - 1.0)
        seed = (seed * 1103515245 + 12345) % 2147483648
        sy = ground_y(sx) - 1.2 - (seed % 1000) / 1000 * 5
        if PIT[0] - 1 < sx < LOOP_B + 32 or TANK[0] < sx < TANK[1]:
            continue
        r = 0.14 + (k % 3) * 0.05
        parts.append(f'<ellipse cx="{(sx - a) * HALF:.1f}" cy="{(top - sy) * HALF:.1f}" rx="{r * HALF * 1.4:.1f}" '
                     f'ry="{r * HALF:.1f}" fill="#C98B4F"/>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:.0f}" height="{h:.0f}" viewBox="0 0 {w:.1f} {h:.1f}">\n'
           f'  <!-- Harbour ground from x = {a:g} to {b:g}, half scale; its edges are the colliders. -->\n  '
           + "\n  ".join(parts) + "\n</svg>\n")
    name = f"tile_{index:02d}"
    with open(os.path.join(ROOT, name + ".svg"), "w") as f:
        f.write(svg)
    return name, top, bottom


def sprite(name, pos, tex, order, scale=None, rot=None, flip=False, children=None):
    o = {"name": name, "position": [round(pos[0], 3), round(pos[1], 3), 0]}
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = scale
    c = {"type": "SpriteRenderer", "sprite": tex, "sortingOrder": order}
    if flip:
        c["flipX"] = True
    o["components"] = [c]
    if children:
        o["children"] = children
    return o


def box(name, pos, size, trigger=True, extra=None, tag=None):
    o = {"name": name, "position": [round(pos[0], 3), round(pos[1], 3), 0],
         "components": [{"type": "BoxCollider2D", "isTrigger": trigger, "size": list(size)}] + (extra or [])}
    if tag:
        o["tag"] = tag
    return o


def water(name, x0, x1, top, bottom, shape="Rectangle", kind="Interaction", waves=2):
    w, h = x1 - x0, top - bottom
    return {"template": "Prefabs/Props/Water", "name": name,
            "position": [round((x0 + x1) / 2, 3), round((top + bottom) / 2, 3), 0],
            "set": {"": {"Water._Size": [round(w, 3), round(h, 3)], "Water._EdgeCount": int(w * 8),
                         "Water._Shape": shape, "Water._Type": kind, "Water._IdleWaveNum": waves,
                         "Water._VelocityScale": [0.4, 0.4]}}}


def floater(name, pos, tex, collider, size, mass, density=0.5):
    return {"name": name, "position": [round(pos[0], 3), round(pos[1], 3), 0],
            "components": [{"type": "SpriteRenderer", "sprite": tex, "sortingOrder": 8},
                           collider,
                           {"type": "Rigidbody2D", "mass": mass, "angularDrag": 1},
                           {"type": "FloatingObject", "_Size": list(size), "_Density": density,
                            "_SinikDepth": 0.25 * size[1], "_FixRotation": True}]}


# ---------------------------------------------------------------- props


def pool():
    things = [
        floater("Crate 1", (12.5, 0.2), "Textures/exp2/crate", {"type": "BoxCollider2D", "size": [1.0, 1.0]}, (1, 1), 15),
        floater("Ball", (15.5, 0.2), "Textures/exp2/ball", {"type": "CircleCollider2D", "radius": 0.45}, (0.9, 0.9), 6),
        floater("Duck", (18.0, 0.2), "Textures/exp2/duck", {"type": "BoxCollider2D", "size": [1.1, 0.8]}, (1.1, 0.8), 5),
        floater("Crate 2", (20.5, 0.2), "Textures/exp2/crate", {"type": "BoxCollider2D", "size": [1.0, 1.0]}, (1, 1), 15),
    ]
    return [water("Pool Water", POOL[0] + 0.3, POOL[1] - 0.3, -0.3, -2.6, shape="BottomEllipse"),
            {"name": "Pool Things", "children": things}]


def river():
    # The boat waits at the left quay with its deck level with it. The car brakes once it is
    # wholly aboard (the boarding trigger lies a car's length past the stern, so that no
    # wheel is left on the quay when the boat casts off) and slides to a stop on the rough
    # deck; at the right quay it drives off over the bow, clear of the trigger at the stern
    # that waits for a car coming back.
    half = 7.0
    left_landing = RIVER[0] + half + 0.05
    right_landing = RIVER[1] - half - 0.05
    centre_y = RIVER_BED + 1.1
    boat = {"name": "Boat", "position": [left_landing, centre_y, 0],
            "components": [
                {"type": "BoxCollider2D", "size": [2 * half, 0.5], "offset": [0, -centre_y - 0.25], "friction": 3},
                {"type": "Rigidbody2D", "bodyType": "Static", "mass": 3000, "freezeRotation": True, "drag": 0.4},
                {"type": "Boat", "_ExitTri": "Boat/Deck", "_Left": "Boat/Board Left", "_Right": "Boat/Board Right",
                 "_MinX": left_landing, "_MaxX": right_landing}],
            "children": [
                sprite("Hull", (0, 0), "Textures/exp2/boat", 20, 2),
                {"name": "Keel", "position": [0, -0.25, 0],
                 "components": [{"type": "BoxCollider2D", "size": [2 * half - 0.2, 1.6], "friction": 0}]},
                box("Deck", (0, -centre_y + 0.8), (2 * half, 1.5)),
                box("Board Left", (-half + 0.25, -centre_y + 1.0), (0.4, 2.0)),
                box("Board Right", (-half + 6.8, -centre_y + 1.0), (0.5, 2.0)),
            ]}
    reeds = [sprite(f"Reeds {k}", (x, 0.55), "Textures/exp2/reeds", 62, flip=bool(k % 2))
             for k, x in enumerate([RIVER[0] - 1.2, RIVER[1] + 1.4, POOL[0] - 0.6, POOL[1] + 0.8])]
    posts = [sprite(f"Mooring Post {k}", (x, 0.6), "Textures/exp2/post", -2)
             for k, x in enumerate([RIVER[0] - 0.6, RIVER[1] + 0.6])]
    return [water("River Water", RIVER[0], RIVER[1], -0.3, RIVER_BED, waves=3), boat,
            {"name": "Riverside", "children": reeds + posts}]


def booster():
    run_up = {"name": "Run-up", "position": [BOOSTER_X - 4, -0.14, 0],
              "components": [{"type": "SpriteRenderer", "sprite": "Textures/exp2/runup", "sortingOrder": -1},
                             {"type": "BoxCollider2D", "size": [8.0, 0.3], "friction": 0.9}]}
    strip = {"name": "Booster", "position": [BOOSTER_X + 5, -0.14, 0],
             "components": [{"type": "SpriteRenderer", "sprite": "Textures/exp2/booster", "sortingOrder": -1},
                            {"type": "BoxCollider2D", "size": [10.0, 0.3], "friction": 0.9},
                            {"type": "Booster", "_Direction": "Right", "_Force": 0.8, "_PreAcc": "Run-up"}]}
    return [run_up, strip]


def rocket():
    return [{"name": "Rocket", "position": [ROCKET_X, 1.7, 0],
             "components": [{"type": "SpriteRenderer", "sprite": "Textures/exp2/rocket", "sortingOrder": 12},
                            {"type": "BoxCollider2D", "isTrigger": True, "size": [1.6, 2.4]},
                            {"type": "RocketPickup", "_Right": True, "_DoubleDir": True, "_Rate": 0.6}]}]


def magnet_loop():
    # Attaches at the foot of the right wall; lets go at the foot of the left wall, over the
    # shaft, which the car drops into and drives out of through the chute under the loop
    # (should the track still hold it there, it lets go anywhere in the chute). A car that
    # comes to the loop without the rocket's kick drops into the shaft at once.
    return [{"name": "Magnet Track", "position": [LOOP_B - 4, 1.6, 0],
             "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [3.0, 2.6]},
                            {"type": "MagnetTrackTwoExits", "_ExitTri": "Magnet Exit", "_ExitTri2": "Chute Exit"}]},
            box("Magnet Exit", (LOOP_A + 1.5, 5.0), (3.0, 1.0)),
            box("Chute Exit", ((PIT[0] + LOOP_B + 6) / 2, (CHUTE_Y + SLAB_UNDER) / 2),
                (LOOP_B + 6 - PIT[0], SLAB_UNDER - CHUTE_Y)),
            sprite("Magnet Sign", ((LOOP_A + LOOP_B) / 2, LOOP_TOP / 2), "Textures/exp2/magnet", -3, 1.5)]


def pipe():
    x0, x1 = TANK[0] + PIPE_RAMP + 3, TANK[1] - PIPE_RAMP - 3
    mid = (x0 + x1) / 2
    return [water("Tank Water", x0, x1, ROOF + 1.2, PIPE_Y - 1.0, waves=2),
            {"name": "Pipe", "position": [mid, (PIPE_Y + ROOF + 0.25) / 2, 0], "scale": 2,
             "components": [{"type": "SpriteRenderer", "sprite": "Textures/exp2/pipe", "sortingOrder": 61}]},
            # Both ends reach from the pipe's floor to its roof: a car may come in flying.
            box("Pipe Mouth", (x0 + 0.5, (PIPE_Y + ROOF) / 2), (1.0, ROOF - PIPE_Y),
                extra=[{"type": "PipeEntrance", "_Water": "Tank Water"}]),
            box("Pipe End", (x1 - 0.5, (PIPE_Y + ROOF) / 2), (1.0, ROOF - PIPE_Y),
                extra=[{"type": "PipeExit", "_Water": "Tank Water"}])]


def balloons():
    out = []
    colours = ["red", "yellow", "blue", "red", "blue"]
    for k, c in enumerate(colours):
        x = BALLOONS_X + k * 3.2
        y = 1.4 + (k % 2) * 1.1
        balloon = {"name": f"Balloon {k}", "position": [x, y, 0],
                   "components": [{"type": "SpriteRenderer", "sprite": f"Textures/exp2/balloon_{c}", "sortingOrder": 14},
                                  {"type": "CircleCollider2D", "radius": 0.55, "offset": [0, 0.25]},
                                  {"type": "Rigidbody2D", "mass": 2, "gravityScale": 0, "angularDrag": 2},
                                  {"type": "Balloon"},
                                  {"type": "TapAnswer", "_Answer": "Wobble", "_Clip": "balloon_wobble"}]}
        out.append(adventure_kit.finger_area(balloon, {"type": "CircleCollider2D", "radius": 0.8, "offset": [0, 0.25]},
                                             f"Balloon {k}"))
    return out


# ---------------------------------------------------------------- scenery that answers the car


def template(name, kind, pos, scale=None, set_=None):
    o = {"template": f"Prefabs/Scenery/{kind}", "name": name, "position": [round(pos[0], 3), round(pos[1], 3), 0]}
    if scale is not None:
        o["scale"] = scale
    if set_:
        o["set"] = set_
    return o


def creek():
    # Bubbles form at the near bank one after another from the same spot, so that whenever a
    # car comes one is there to take it; each rises and floats it over the creek and bursts
    # above the far bank. The harbour's bubbles keep their full size all the while they can
    # take a car (they fade in instead of growing: a car caught in a growing bubble would grow
    # with it), and their delays share out the 8.5 s round between the three.
    # A short spring from the car's balance point holds it in the middle of its bubble and
    # level: hung from any other point the car would swing and tumble.
    rest_y = 2.6
    bubbles = [template(f"Bubble {k}", "Bubble", (BUBBLE_X, rest_y), BUBBLE_SCALE,
                        {"Bubble": {"Bubble._Delay": delay, "Animator.controller": "Animations/harbour_bubble",
                                    "SpringJoint2D.distance": 0.1,
                                    "SpringJoint2D.connectedAnchor": [0.1, -0.6]}})
               for k, delay in enumerate([0.1, 2.93, 5.77])]
    # A waterfall tumbles off a rock behind the creek; the bubbles rise in front of it.
    falls = template("Waterfall", "Waterfall", ((CREEK[0] + CREEK[1]) / 2, 3.6))
    return [{"name": "Bubbles", "children": bubbles}, falls]


def creek_water():
    # The creek's water and the rock the waterfall spills from belong to the harbour itself.
    rock = sprite("Falls Rock", ((CREEK[0] + CREEK[1]) / 2, 3.3), "Textures/exp2/falls_rock", -7)
    return [water("Creek Water", CREEK[0] + 0.3, CREEK[1] - 0.3, -0.3, CREEK_BED, shape="BottomEllipse"), rock]


def updraft(name, x, coins):
    # A column of rising air over a vent: it lifts a car driving through, and a car lifted
    # high enough eats the coins up in it.
    y = ground_y(x)
    out = [template(name, "Updraft", (x, y + 4.5), [UPDRAFT_WIDTH, 1]),
           sprite(f"{name} Vent", (x, y + 0.05), "Textures/exp2/vent", 4)]
    out += [template(f"{name} Coin {k}", "Coin", (x + dx, y + dy)) for k, (dx, dy) in enumerate(coins)]
    return out


def fish_touch(scale, least_size):
    # A small fish keeps a tap area of a finger's size (1.6 units across) however small it is
    # drawn: `scale` is its holder's, `least_size` the smallest it makes itself when it swims.
    return round(max(1.0, 0.8 / (scale * least_size)), 3)


def school(name, pos, scale, reach, rise):
    # A mother fish and her young swimming about `pos`: `reach` to each side, `rise` up and
    # down. The young keep their place behind her and drift up to a unit above it.
    x, y = pos
    return template(name, "Fish School", pos, scale,
                    {"Mother": {"Fish._MinRange": [-2 * reach, -rise], "Fish._MaxRange": [2 * reach, rise],
                                "CircleCollider2D.radius": fish_touch(scale, 1.1)}})


def lone_fish(name, pos, scale, reach, rise):
    # The fish sets its own size when it swims; the holder keeps it small for shallow water.
    return {"name": name, "position": [round(pos[0], 3), round(pos[1], 3), 0], "scale": scale,
            "children": [template("Fish", "Fish", (0, 0),
                                  set_={"": {"Fish._MinRange": [-2 * reach, -rise], "Fish._MaxRange": [2 * reach, rise],
                                             "CircleCollider2D.radius": fish_touch(scale, 0.5)}})]}


def fish():
    return [school("Pool Fish", ((POOL[0] + POOL[1]) / 2, -1.8), 0.45, 2.5, 0.2),
            lone_fish("Creek Fish", ((CREEK[0] + CREEK[1]) / 2 + 1, -0.85), 0.35, 1.8, 0.1),
            school("River Fish", ((RIVER[0] + RIVER[1]) / 2 - 3, -1.75), 0.45, 5.0, 0.15),
            lone_fish("River Fish Alone", (RIVER[1] - 6, -1.3), 0.4, 3.0, 0.2),
            school("Tank Fish", ((TANK[0] + TANK[1]) / 2, -1.6), 0.8, 5.0, 2.0),
            lone_fish("Tank Fish Alone", ((TANK[0] + TANK[1]) / 2 + 4, 0.2), 0.7, 4.0, 1.5)]


def coins():
    # Along the road wherever the car drives on its own: on the quays, in the air where the
    # bubbles float the car, in the chute under the loop, in the glass pipe, before the finish.
    on_road = [-7, -5.5, 27, 29, 31, 33, 86.5, 110, 114, 118, 126, 130, 196, 200, 274, 277, 280, 301, 304]
    out = [template(f"Coin {k}", "Coin", (x, ground_y(x) + 1.8)) for k, x in enumerate(on_road)]
    deep = [(178, CHUTE_Y + 1.8), (182, CHUTE_Y + 1.8), (186, CHUTE_Y + 1.8),  # the chute
            (240, PIPE_Y + 1.8), (244, PIPE_Y + 1.8), (248, PIPE_Y + 1.8), (252, PIPE_Y + 1.8)]  # the pipe
    out += [template(f"Coin {len(on_road) + k}", "Coin", p) for k, p in enumerate(deep)]
    # High over the creek, only a car floating in a bubble reaches these.
    aloft = [(72.0, 7.4), (74.5, 7.7), (77.0, 7.9)]
    out += [template(f"Bubble Ride Coin {k}", "Coin", p) for k, p in enumerate(aloft)]
    return out


def drifting_clouds():
    return [template(f"Cloud {k}", "Cloud", (-24 + 7 * k, 8), 0.7 if k % 2 else 1) for k in range(7)]


# ---------------------------------------------------------------- scene


def build_scene():
    tiles = []
    x, i = LEFT - 4, 0
    while x < RIGHT + 4 - 1e-6:
        b = min(x + TILE, RIGHT + 4)
        name, top, bottom = write_tile(i, x, b + OVERLAP)
        tiles.append(sprite(f"Ground {i:02d}", ((x + b + OVERLAP) / 2, (top + bottom) / 2), f"Textures/exp2/{name}", -5, 2))
        x, i = b, i + 1

    solids = [{"name": s["name"], "tag": "Terrain",
               "components": [{"type": "EdgeCollider2D", "points": [list(p) for p in s["points"] + s["points"][:1]],
                               "friction": 0.9}]} for s in SHAPES]

    def on_ground(name, x, tex, order, lift, scale=None, flip=False):
        return sprite(name, (x, ground_y(x) + lift), tex, order, scale, flip=flip)

    scenery = []
    for k, x in enumerate([-6, 30, 84.5, 104, 136, 204, 258, 288]):
        scenery.append(on_ground(f"Palm {k}", x, "Textures/exp2/palm", -10, 2.0, flip=bool(k % 2)))
    for k, x in enumerate([-15, 4, 34, 83, 128, 200, 254, 284, 312]):
        scenery.append(on_ground(f"Bush {k}", x, "Textures/exp1/bush", -4, 0.2))
    for k, x in enumerate([-12, 28, 68, 110, 148, 208, 262, 296]):
        scenery.append(adventure_kit.tappable(on_ground(f"Flower {k}", x, "Textures/exp1/flower", -3, 0.3),
                                              "Shake", "flower_shake", (1.6, 1.6)))
    scenery.append(on_ground("Start Sign", -16.2, "Textures/exp1/start_sign", -9, 1.6))

    def layer(name, factor, children):
        return {"name": name, "position": [-6, 3, 0],
                "components": [{"type": "ParallaxLayer", "factor": factor}], "children": children}

    far = [
        layer("Sun", [1, 1], [sprite("Sun", (9.5, 4.8), "Textures/exp1/sun", -32)]),
        layer("Sea", [0.9, 1], [sprite(f"Sea {k}", (-12 + 24 * k, -0.8), "Textures/exp2/sea", -30, 2)
                                for k in range(4)] +
              # Deeper water below, for when the camera climbs with a car floating in a bubble.
              [sprite(f"Deep Sea {k}", (-12 + 24 * k, -6.79), "Textures/exp2/sea_deep", -30, 2) for k in range(4)]),
        layer("Lighthouse", [0.85, 1], [sprite("Lighthouse", (44.0, 2.2), "Textures/exp2/lighthouse", -29)]),
        layer("Sailboats", [0.8, 1], [sprite(f"Sailboat {k}", (-4 + 19 * k, 0.6), "Textures/exp2/sailboat", -29,
                                             0.8 if k % 2 else None, flip=bool(k % 2)) for k in range(5)]),
    ]

    camera = adventure_kit.follow_camera("#A8DDF5", LEFT, RIGHT, -4.5, 8.0)

    finish, pre = adventure_kit.finish_line(FINISH_X, PRE_X)

    home = adventure_kit.home_button()

    props = pool() + river() + creek_water() + booster() + rocket() + magnet_loop() + pipe() + balloons()
    # The scenery that answers the car, under roots of its own.
    scenery_props = (creek() + updraft("Updraft", UPDRAFT_X, [(-1.5, 4.2), (0, 5.4), (1.5, 4.2)]) +
                     fish() + coins())

    objects = [
        camera,
        *far,
        *adventure_kit.controller_objects(),
        *solids,
        {"name": "Ground Art", "children": tiles},
        {"name": "Scenery", "children": scenery},
        *props,
        {"name": "Clouds", "children": drifting_clouds()},
        {"name": "Props", "children": scenery_props},
        pre,
        finish,
        adventure_kit.ui_root(home),
    ]
    adventure_kit.write_scene(os.path.join(REPO, "content", "scenes"), "exp2", objects)


if __name__ == "__main__":
    build_scene()
