#!/usr/bin/env python3
"""The first adventure's landscape, written once from one height profile so that the
ground pictures follow the terrain collider exactly.

Run from the repository root:  python3 content/art/exp1/build_level.py
It rewrites content/art/exp1/ground_*.svg and content/scenes/exp1.json.
Ground tiles are drawn at half scale (50 px per unit) and shown at scale 2.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import adventure_kit  # noqa: E402

ROOT = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(ROOT, "..", "..", ".."))
INK = "#2B2B3A"
HALF = 50  # px per world unit of the half-scale pictures

LEFT, RIGHT = -20.0, 500.0
WALL_TOP = 14.0
BOTTOM = -16.0        # the dirt reaches this deep
TILE = 10.0           # ground picture width, world units
OVERLAP = 0.1         # each picture reaches this far into the next, hiding the seams


def profile():
    """The terrain chain from left to right, world units."""
    p = [(LEFT, WALL_TOP), (LEFT, 0.0), (10.0, 0.0)]
    # a gentle hill
    for i in range(1, 31):
        x = 10 + i
        p.append((x, 2.5 * (1 - math.cos(2 * math.pi * i / 30)) / 2))
    # the ramp with its jump-off drop
    p += [(48.0, 0.0), (58.0, 3.0), (58.4, 3.0), (58.9, 0.0), (75.0, 0.0)]
    # a wide dip
    for i in range(1, 26):
        x = 75 + i
        p.append((x, -2.5 * (1 - math.cos(2 * math.pi * i / 25)) / 2))
    p.append((108.0, 0.0))
    # a short bump that kicks the car up
    for i in range(1, 13):
        x = 108 + i * 0.5
        p.append((x, 1.0 * (1 - math.cos(2 * math.pi * i / 12)) / 2))
    p.append((120.0, 0.0))
    # up onto a ledge and a small drop off it
    for i in range(1, 11):
        p.append((120.0 + i, 2.0 * (1 - math.cos(math.pi * i / 10)) / 2))
    p += [(140.0, 2.0), (140.3, 0.0), (146.0, 0.0)]
    # rolling waves
    for i in range(1, 31):
        p.append((146.0 + i, 1.2 * math.sin(2 * math.pi * i / 15)))
    # the long meadow: flat runs where the car rolls into boxes and the bone, with gentle
    # hills and a shallow dip between them that never throw it into the air
    p.append((200.0, 0.0))
    for i in range(1, 16):
        p.append((200.0 + i, 2.0 * (1 - math.cos(2 * math.pi * i / 15)) / 2))
    p.append((235.0, 0.0))
    for i in range(1, 26):
        p.append((235.0 + i, -1.5 * (1 - math.cos(2 * math.pi * i / 25)) / 2))
    p.append((285.0, 0.0))
    for i in range(1, 16):
        p.append((285.0 + i, 1.5 * (1 - math.cos(2 * math.pi * i / 15)) / 2))
    p.append((315.0, 0.0))
    for i in range(1, 16):
        p.append((315.0 + i, 1.2 * (1 - math.cos(2 * math.pi * i / 15)) / 2))
    p.append((345.0, 0.0))
    for i in range(1, 31):
        p.append((345.0 + i, -2.0 * (1 - math.cos(2 * math.pi * i / 30)) / 2))
    p.append((400.0, 0.0))
    for i in range(1, 21):
        p.append((400.0 + i, 2.5 * (1 - math.cos(2 * math.pi * i / 20)) / 2))
    p += [(RIGHT, 0.0), (RIGHT, WALL_TOP)]
    return [(round(x, 3), round(y, 3)) for x, y in p]


CHAIN = profile()


def ground_y(x):
    return adventure_kit.ground_y(CHAIN, x)


def surface_between(a, b):
    return adventure_kit.surface_between(CHAIN, a, b)


def write_ground_tile(index, a, b):
    pts = surface_between(a, b)
    top = max(y for _, y in pts) + 0.4
    bottom = min(y for _, y in pts) - 3.0
    w, h = (b - a) * HALF, (top - bottom) * HALF

    def px(x, y):
        return f"{(x - a) * HALF:.1f} {(top - y) * HALF:.1f}"

    surf = " L".join(px(x, y) for x, y in pts)
    poly = f"M{surf} L{w:.1f} {h:.1f} L0 {h:.1f} Z"
    # The grass is stroked past both edges and clipped there, so neighbouring tiles meet without a notch.
    line = "M" + " L".join(px(x, y) for x, y in surface_between(a - 0.6, b + 0.6))
    stones = []
    seed = index * 7919
    for k in range(9):
        seed = (seed * 1103515245 + 12345) % 2147483648
        sx = a + 0.6 + (seed % 1000) / 1000 * (b - a - 1.2)
        seed = (seed * 1103515245 + 12345) % 2147483648
        depth = 1.0 + (seed % 1000) / 1000 * 1.6
        sy = ground_y(sx) - depth
        r = 0.12 + (k % 3) * 0.05
        stones.append(f'<ellipse cx="{(sx - a) * HALF:.1f}" cy="{(top - sy) * HALF:.1f}" rx="{r * HALF * 1.4:.1f}" '
                      f'ry="{r * HALF:.1f}" fill="#B37B4A"/>')
    svg = f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w:.0f}" height="{h:.0f}" viewBox="0 0 {w:.1f} {h:.1f}">
  <!-- Ground of the first adventure from x = {a:g} to {b:g}, half scale; its top is the terrain line. -->
  <defs><clipPath id="g"><path d="{poly}"/></clipPath></defs>
  <path d="{poly}" fill="#D9A066"/>
  <g clip-path="url(#g)">
    {"".join(stones)}
    <path d="{line}" fill="none" stroke="#4BAF4A" stroke-width="{1.3 * HALF:.0f}" stroke-linejoin="round"/>
    <path d="{line}" fill="none" stroke="#5CC85A" stroke-width="{0.8 * HALF:.0f}" stroke-linejoin="round"/>
    <path d="{line}" fill="none" stroke="#8EDC7E" stroke-width="{0.22 * HALF:.0f}" stroke-linejoin="round" transform="translate(0 {0.18 * HALF:.1f})"/>
  </g>
  <path d="{line}" fill="none" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>
</svg>
'''
    name = f"ground_{index:02d}"
    with open(os.path.join(ROOT, name + ".svg"), "w") as f:
        f.write(svg)
    return name, top, bottom


def sprite(name, pos, tex, order, scale=None, rot=None, flip=False):
    o = {"name": name, "position": [round(pos[0], 3), round(pos[1], 3), 0]}
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = scale
    c = {"type": "SpriteRenderer", "sprite": tex, "sortingOrder": order}
    if flip:
        c["flipX"] = True
    o["components"] = [c]
    return o


def build_scene():
    # Ground pictures along the chain, with plain dirt beneath them.
    ground = []
    x = LEFT
    i = 0
    while x < RIGHT - 1e-6:
        b = min(x + TILE, RIGHT)
        name, top, bottom = write_ground_tile(i, x, b + OVERLAP)
        ground.append(sprite(f"Ground {i:02d}", ((x + b + OVERLAP) / 2, (top + bottom) / 2), f"Textures/exp1/{name}",
                             -5, 2))
        depth = bottom + OVERLAP - BOTTOM
        ground.append(sprite(f"Dirt {i:02d}", ((x + b) / 2, (bottom + OVERLAP + BOTTOM) / 2),
                             "Textures/exp1/dirt", -6, [(b - x + OVERLAP) / 0.32, depth / 0.32]))
        x, i = b, i + 1

    # Near hills behind the track slide by at a part of the ground's speed.
    hills = [sprite(f"Hills {k:02d}", (-30 + 20 * k, 0.5), "Textures/exp1/near_hills", -20, 2,
                    flip=bool(k % 2)) for k in range(28)]

    # Scenery standing on the ground.
    def on_ground(name, x, tex, order, lift, scale=None):
        return sprite(name, (x, ground_y(x) + lift), tex, order, scale)

    scenery = []
    for k, x in enumerate([-4, 18, 34, 66, 96, 126, 152, 170, 196, 222, 250, 276, 304, 334, 362, 390, 428, 456,
                           488]):
        scenery.append(on_ground(f"Tree {k}", x, "Textures/exp1/tree", -10, 1.3, 1.0 if k % 2 else 0.85))
    for k, x in enumerate([3, 44, 70, 104, 116, 134, 160, 180, 208, 229, 262, 292, 318, 340, 368, 396, 432, 448,
                           494]):
        scenery.append(on_ground(f"Bush {k}", x, "Textures/exp1/bush", -4, 0.2))
    for k, x in enumerate([-14, 8, 28, 62, 86, 112, 147, 176, 190, 214, 240, 268, 283, 310, 328, 352, 380, 398,
                           425, 440, 462, 480]):
        scenery.append(adventure_kit.tappable(on_ground(f"Flower {k}", x, "Textures/exp1/flower", -3, 0.3),
                                              "Shake", "flower_shake", (1.6, 1.6)))
    scenery.append(sprite("Ramp Planks", (53.45, 1.5), "Textures/exp1/ramp", -4, 2))
    scenery.append(sprite("Ledge Rock", (139.3, 1.0), "Textures/exp1/ledge", -4, 2))
    scenery.append(sprite("Left Cliff", (LEFT - 1.8, 4.0), "Textures/exp1/cliff", -4, 2))
    scenery.append(sprite("Right Cliff", (RIGHT + 1.8, 4.0), "Textures/exp1/cliff", -4, 2, flip=True))
    scenery.append(on_ground("Start Sign", -16.2, "Textures/exp1/start_sign", -9, 1.6))

    # Props that answer the car, so that a child holding a finger right of the car meets one
    # every second or two: coins over the hills and through the air after the ramp, dandelions,
    # wide mushrooms to roll over, a windmill, balloons, fireworks, and boxes and a bone on flat
    # ground where the car rolls into them (never just after a jump, where it flies over them).
    def prop(template, name, x, lift, **extra):
        o = {"template": f"Prefabs/Scenery/{template}", "name": name, "position": [x, round(ground_y(x) + lift, 3), 0]}
        o.update(extra)
        return o

    props = []
    coins = [-4, -2.5, -1, 17, 20, 23, 26, 29, 86, 88, 90, 110, 112, 150, 157, 165, 172, 178.5, 180,
             194, 196, 205, 207.5, 210, 244, 247.5, 251, 264, 266, 289, 292.5, 296, 306, 308,
             320, 322.5, 325, 354, 357, 360, 363, 381, 383, 408, 410.5, 413, 430, 433, 441, 443]
    props += [prop("Coin", f"Coin {k}", x, 1.3) for k, x in enumerate(coins)]
    props += [{"template": "Prefabs/Scenery/Coin", "name": f"Coin {len(coins) + k}", "position": [x, y, 0]}
              for k, (x, y) in enumerate([(60.5, 4.2), (62.5, 4.4), (64.5, 4.0)])]
    props += [prop("Dandelion", f"Dandelion {k}", x, 1.0)
              for k, x in enumerate([4, 33, 72, 97, 127, 160, 183, 218, 256, 281, 312, 350, 392, 424, 446])]
    props += [prop("Mushroom", f"Mushroom {k}", x, 0.35) for k, x in enumerate([44, 135, 228, 272, 386, 436])]
    props += [prop("Box", "Box 0", 188, 0.61), prop("Box", "Box 1", 189.3, 0.61), prop("Box", "Box 2", 188.65, 1.83),
              prop("Box", "Box 3", 223, 0.61), prop("Bone", "Bone", 262, 0.26),
              prop("Box", "Box 4", 337, 0.61), prop("Box", "Box 5", 338.3, 0.61), prop("Box", "Box 6", 337.65, 1.83),
              prop("Bone", "Bone 1", 365, 0.26)]
    props.append(prop("Windmill", "Windmill", 104, 2.8))
    props += [prop("Balloons", "Balloons 0", 8, 1.1), prop("Balloons", "Balloons 1", 176.5, 1.1),
              prop("Balloons", "Balloons 2", 300.5, 1.1), prop("Balloons", "Balloons 3", 372, 1.1),
              prop("Balloons", "Balloons 4", 485, 1.1), prop("Tethered Ball", "Tethered Ball", 122, 2.0)]
    props += [prop("Fireworks", "Fireworks 0", 467, 0.7), prop("Fireworks", "Fireworks 1", 474, 0.7)]
    clouds = [{"template": "Prefabs/Scenery/Cloud", "name": f"Cloud {k}", "position": [-24 + 7 * k, 8, 0],
               "scale": 0.7 if k % 2 else 1} for k in range(7)]

    terrain = {"name": "Terrain", "tag": "Terrain",
               "components": [{"type": "EdgeCollider2D", "points": [list(p) for p in CHAIN], "friction": 0.9}]}

    # Far away, laid out around where the camera starts (-6, 3): the sun keeps its place in
    # the sky and the mountains drift back slowly as the car drives on; the clouds drift by themselves.
    def layer(name, factor, children):
        return {"name": name, "position": [-6, 3, 0],
                "components": [{"type": "ParallaxLayer", "factor": factor}], "children": children}

    far = [
        layer("Sun", [1, 1], [sprite("Sun", (9.5, 4.8), "Textures/exp1/sun", -32)]),
        layer("Mountains", [0.92, 1], [sprite(f"Mountains {k}", (32 * k, -2.6), "Textures/exp1/far_hills", -30, 2,
                                              flip=bool(k % 2)) for k in range(-1, 4)]),
    ]

    camera = adventure_kit.follow_camera("#A8DDF5", LEFT, RIGHT, -3.0, 8.0)

    finish_x, pre_x = 470.0, 460.0
    finish, pre = adventure_kit.finish_line(finish_x, pre_x)

    home = adventure_kit.home_button()

    objects = [
        camera,
        *far,
        *adventure_kit.controller_objects(),
        terrain,
        {"name": "Ground Art", "children": ground},
        {"name": "Hills", "components": [{"type": "ParallaxLayer", "factor": [0.4, 0]}], "children": hills},
        {"name": "Scenery", "children": scenery},
        {"name": "Clouds", "children": clouds},
        {"name": "Props", "children": props},
        pre,
        finish,
        adventure_kit.ui_root(home),
    ]
    adventure_kit.write_scene(REPO, "exp1", objects)


if __name__ == "__main__":
    build_scene()
