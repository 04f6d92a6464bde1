#!/usr/bin/env python3
"""The machine park: a building site of tangerine and sun yellow where the car meets, in
order, a tipping plank over a dip, a springboard, a seesaw with its rock, a lift between a
lower and an upper road, a canal lock, a double door and a loop road.

Run from the repository root:  python3 content/art/exp3/build_level.py
It rewrites the pictures of content/art/exp3/ and content/scenes/exp3.json. Each machine is
one function below that returns its scene objects; add a prop by adding a function and a
line in build_scene. Pictures are drawn at half scale (50 px per unit) and shown at scale 2.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import adventure_kit  # noqa: E402

ROOT = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(ROOT, "..", "..", ".."))
INK = "#2B2B3A"
HALF = 50
SUN, TANGERINE, TOMATO, CREAM = "#FFC93C", "#FF9F1C", "#FF5A4E", "#FFF4D6"
SKY, SEA, GRAPE, GRASS, BUBBLEGUM = "#5BC0EB", "#2E86DE", "#8E6CEF", "#5CC85A", "#FF8CC6"
TEX = "Textures/exp3/"

LEFT = -20.0
WALL_TOP = 24.0
BOTTOM = -16.0
TILE = 10.0
OVERLAP = 0.1

# Where the machines stand (world x unless said otherwise).
DIP = (20.0, 32.0, -3.0)            # tipping plank: left bank, right bank (the hinge), floor
PIT = (46.0, 56.0, -2.2, 60.0)      # springboard: pit left, pit right, floor, top of the way out
SEESAW_X = 88.0
# A car thrown off the seesaw's high end flies far: it must come down on the road before the
# lift, not nose first into the lift's pit, where it would stand on end against the gate.
RUNOUT = 34.0
LIFT_X, LIFT_W, UPPER = 108.5 + RUNOUT, 9.0, 6.0  # lift: centre, platform width, upper road height
UPPER_END = LIFT_X + LIFT_W / 2 + 11.0  # where the upper road starts down the rubble slope
LOCK_X, LOCK_W, LOCK_FLOOR, LOCK_TOP = UPPER_END + 28.0, 12.0, -4.0, 4.0
DOOR_X = LOCK_X + 33.0
LOOP_X, LOOP_R = DOOR_X + 40.0, 6.0
PRE_X, FINISH_X = LOOP_X + 37.0, LOOP_X + 47.0
RIGHT = FINISH_X + 28.0


def profile():
    l0, l1, floor = DIP
    p0, p1, pfloor, pout = PIT
    lift_l, lift_r = LIFT_X - LIFT_W / 2, LIFT_X + LIFT_W / 2
    lock_l, lock_r = LOCK_X - LOCK_W / 2, LOCK_X + LOCK_W / 2
    p = [(LEFT, WALL_TOP), (LEFT, 0.0), (l0, 0.0), (l0, floor), (l1, floor), (l1, 0.0),
         (p0, 0.0), (p0, pfloor), (p1, pfloor), (pout, 0.0),
         (lift_l, 0.0), (lift_l, -0.8), (lift_r, -0.8), (lift_r, UPPER), (UPPER_END, UPPER)]
    # down the rubble slope to the lower road
    for i in range(1, 17):
        t = i / 16
        p.append((UPPER_END + 16 * t, UPPER * (1 - (1 - math.cos(math.pi * t)) / 2)))
    p += [(lock_l, 0.0), (lock_l, LOCK_FLOOR), (lock_r, LOCK_FLOOR), (lock_r, LOCK_TOP),
          (RIGHT, LOCK_TOP), (RIGHT, WALL_TOP)]
    return [(round(x, 3), round(y, 3)) for x, y in p]


CHAIN = profile()


def ground_y(x):
    return adventure_kit.ground_y(CHAIN, x)


def surface_between(a, b):
    return adventure_kit.surface_between(CHAIN, a, b)


def write(name, w, h, body, note):
    with open(os.path.join(ROOT, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:.0f}" height="{h:.0f}" '
                f'viewBox="0 0 {w:.1f} {h:.1f}">\n  <!-- {note} -->\n{body}</svg>\n')
    return TEX + name


def write_ground_tile(index, a, b):
    pts = surface_between(a, b)
    top = max(y for _, y in pts) + 0.4
    bottom = min(y for _, y in pts) - 3.0
    w, h = (b - a) * HALF, (top - bottom) * HALF

    def px(x, y):
        return f"{(x - a) * HALF:.1f} {(top - y) * HALF:.1f}"

    poly = "M" + " L".join(px(x, y) for x, y in pts) + f" L{w:.1f} {h:.1f} L0 {h:.1f} Z"
    line = "M" + " L".join(px(x, y) for x, y in surface_between(a - 0.6, b + 0.6))
    pebbles = []
    seed = index * 7919 + 17
    for k in range(10):
        seed = (seed * 1103515245 + 12345) % 2147483648
        sx = a + 0.6 + (seed % 1000) / 1000 * (b - a - 1.2)
        seed = (seed * 1103515245 + 12345) % 2147483648
        sy = ground_y(sx) - 0.9 - (seed % 1000) / 1000 * 1.8
        r = 0.1 + (k % 3) * 0.05
        pebbles.append(f'<ellipse cx="{(sx - a) * HALF:.1f}" cy="{(top - sy) * HALF:.1f}" rx="{r * HALF * 1.5:.1f}" '
                       f'ry="{r * HALF:.1f}" fill="#E8892E"/>')
    body = f'''  <defs><clipPath id="g"><path d="{poly}"/></clipPath></defs>
  <path d="{poly}" fill="#F7B660"/>
  <g clip-path="url(#g)">
    {"".join(pebbles)}
    <path d="{line}" fill="none" stroke="#E8892E" stroke-width="{1.1 * HALF:.0f}" stroke-linejoin="round"/>
    <path d="{line}" fill="none" stroke="{SUN}" stroke-width="{0.7 * HALF:.0f}" stroke-linejoin="round"/>
    <path d="{line}" fill="none" stroke="#FFE28A" stroke-width="{0.16 * HALF:.0f}" stroke-linejoin="round" transform="translate(0 {0.16 * HALF:.1f})"/>
  </g>
  <path d="{line}" fill="none" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>
'''
    name = f"ground_{index:02d}"
    write(name, w, h, body, f"Ground of the machine park from x = {a:g} to {b:g}, half scale; its top is the terrain line.")
    return TEX + name, top, bottom


def draw_art():
    """Every picture of the park but the ground; returns nothing, writes the files."""
    s = 3  # outline at half scale
    write("dirt", 32, 32, f'  <rect width="32" height="32" fill="#F7B660"/>\n', "Plain dirt under the ground tiles.")
    write("crane", 300, 420, f'''  <g stroke="{INK}" stroke-width="{s}" stroke-linejoin="round" stroke-linecap="round" opacity="0.75">
    <rect x="60" y="60" width="26" height="356" rx="6" fill="#FFD97A"/>
    <path d="M64 90 L82 130 M64 150 L82 190 M64 210 L82 250 M64 270 L82 310 M64 330 L82 370" stroke="#E8A94A" stroke-width="4"/>
    <rect x="10" y="40" width="280" height="24" rx="8" fill="#FFD97A"/>
    <rect x="20" y="64" width="46" height="30" rx="6" fill="#FFB85A"/>
    <path d="M250 64 L250 170" fill="none"/>
    <path d="M236 170 q14 24 28 0" fill="none" stroke-width="5"/>
    <rect x="84" y="18" width="24" height="24" rx="5" fill="#FFB85A"/>
  </g>
''', "A tall crane far behind the road, light so that the machines stand out.")
    write("cog", 120, 120, f'''  <g transform="translate(60 60)" stroke="{INK}" stroke-width="{s}" stroke-linejoin="round">
    {"".join(f'<rect x="-10" y="-56" width="20" height="24" rx="5" fill="{TANGERINE}" transform="rotate({a})"/>' for a in range(0, 360, 45))}
    <circle r="40" fill="{TANGERINE}"/>
    <circle r="28" fill="{SUN}"/>
    <circle r="11" fill="{CREAM}"/>
    <path d="M-20 -14 a24 24 0 0 1 22 -10" fill="none" stroke="#FFF4D6" stroke-width="5" stroke-linecap="round"/>
  </g>
''', "A big friendly cog.")
    write("rock_pile", 260, 130, f'''  <g stroke="{INK}" stroke-width="{s}" stroke-linejoin="round">
    <ellipse cx="130" cy="122" rx="124" ry="8" fill="#2B2B3A" opacity="0.15" stroke="none"/>
    <path d="M20 122 Q30 70 70 66 Q90 30 130 34 Q170 28 190 64 Q236 66 242 122 Z" fill="#C9A27A"/>
    <path d="M60 122 Q70 92 100 92 Q120 70 150 80 Q180 84 186 122 Z" fill="#B48A62"/>
    <circle cx="110" cy="52" r="10" fill="#E6C9A6" stroke="none"/>
    <circle cx="200" cy="90" r="8" fill="#E6C9A6" stroke="none"/>
  </g>
''', "A heap of rocks on the building site.")
    write("cone", 60, 80, f'''  <g stroke="{INK}" stroke-width="{s}" stroke-linejoin="round">
    <rect x="4" y="66" width="52" height="12" rx="4" fill="{TOMATO}"/>
    <path d="M14 66 L26 6 Q30 2 34 6 L46 66 Z" fill="{TANGERINE}"/>
    <path d="M20 40 L40 40 L43 54 L17 54 Z" fill="{CREAM}" stroke="none"/>
  </g>
''', "A traffic cone.")
    write("sign", 90, 150, f'''  <g stroke="{INK}" stroke-width="{s}" stroke-linejoin="round">
    <rect x="40" y="60" width="10" height="88" rx="3" fill="#B48A62"/>
    <path d="M45 6 L86 70 L4 70 Z" fill="{SUN}"/>
    <circle cx="45" cy="48" r="9" fill="{INK}" stroke="none"/>
    <path d="M30 58 q15 -18 30 0" fill="none"/>
  </g>
''', "A yellow site sign with a smiling helmet.")
    # Tipping plank: 12 long, 0.4 thick.
    write("plank", 12 * HALF + 6, 0.4 * HALF + 6, f'''  <g stroke="{INK}" stroke-width="{s}" stroke-linejoin="round">
    <rect x="3" y="3" width="{12 * HALF}" height="{0.4 * HALF}" rx="8" fill="#E0A060"/>
    {"".join(f'<path d="M{x} 5 L{x} {0.4 * HALF + 1}" stroke="#B37B4A" stroke-width="3"/>' for x in range(60, 600, 90))}
    <path d="M14 8 L{12 * HALF - 10} 8" stroke="#F6C48A" stroke-width="4" stroke-linecap="round"/>
    <circle cx="{12 * HALF - 12}" cy="{0.2 * HALF + 3}" r="6" fill="{TOMATO}"/>
  </g>
''', "The tipping plank, 12 units long, half scale.")
    write("post", 30, 200, f'''  <rect x="3" y="3" width="24" height="194" rx="6" fill="#B37B4A" stroke="{INK}" stroke-width="{s}"/>
  <path d="M10 20 L10 180" stroke="#D9A066" stroke-width="4" stroke-linecap="round"/>
''', "A wooden post holding a plank's hinge.")
    # Springboard: plank 9.6 long, coils.
    w = 9.6 * HALF
    write("spring_board", w + 6, 0.5 * HALF + 6, f'''  <g stroke="{INK}" stroke-width="{s}" stroke-linejoin="round">
    <rect x="3" y="3" width="{w}" height="{0.5 * HALF}" rx="10" fill="{TOMATO}"/>
    {"".join(f'<rect x="{x}" y="5" width="30" height="{0.5 * HALF - 4}" fill="{CREAM}" stroke="none"/>' for x in range(40, int(w) - 30, 80))}
    <path d="M16 9 L{w - 12} 9" stroke="#FF9A90" stroke-width="4" stroke-linecap="round"/>
  </g>
''', "The springboard's plank, striped like a toy.")
    write("coil_back", 1.6 * HALF, 0.7 * HALF, f'''  <ellipse cx="{0.8 * HALF}" cy="{0.35 * HALF}" rx="{0.75 * HALF}" ry="{0.28 * HALF}" fill="none" stroke="#9A9AB0" stroke-width="7"/>
''', "The back half of a coil ring.")
    write("coil_front", 1.6 * HALF, 0.7 * HALF, f'''  <path d="M{0.05 * HALF} {0.35 * HALF} A{0.75 * HALF} {0.28 * HALF} 0 0 0 {1.55 * HALF} {0.35 * HALF}" fill="none" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>
  <path d="M{0.05 * HALF} {0.35 * HALF} A{0.75 * HALF} {0.28 * HALF} 0 0 0 {1.55 * HALF} {0.35 * HALF}" fill="none" stroke="#D8D8E8" stroke-width="5" stroke-linecap="round"/>
''', "The front half of a coil ring.")
    # Seesaw: board 14 long.
    write("seesaw_board", 14 * HALF + 6, 0.5 * HALF + 6, f'''  <g stroke="{INK}" stroke-width="{s}" stroke-linejoin="round">
    <rect x="3" y="3" width="{14 * HALF}" height="{0.5 * HALF}" rx="10" fill="{GRAPE}"/>
    <path d="M16 9 L{14 * HALF - 12} 9" stroke="#B9A4F7" stroke-width="4" stroke-linecap="round"/>
    <circle cx="{7 * HALF + 3}" cy="{0.25 * HALF + 3}" r="8" fill="{SUN}"/>
  </g>
''', "The seesaw's board.")
    write("fulcrum", 2.4 * HALF, 1.4 * HALF, f'''  <path d="M{1.2 * HALF} 4 L{2.3 * HALF} {1.4 * HALF - 3} L{0.1 * HALF} {1.4 * HALF - 3} Z" fill="{SUN}" stroke="{INK}" stroke-width="{s}" stroke-linejoin="round"/>
''', "The seesaw's yellow wedge.")
    write("rock", 2.2 * HALF, 2.2 * HALF, f'''  <g stroke="{INK}" stroke-width="{s}" stroke-linejoin="round">
    <path d="M10 60 Q4 24 36 10 Q70 0 96 28 Q110 62 88 94 Q56 108 26 94 Q8 84 10 60 Z" fill="#A8A0B8"/>
    <path d="M30 30 Q46 18 64 22" fill="none" stroke="#D8D2E4" stroke-width="6" stroke-linecap="round"/>
    <circle cx="42" cy="58" r="5" fill="{INK}" stroke="none"/><circle cx="68" cy="58" r="5" fill="{INK}" stroke="none"/>
    <path d="M46 74 q10 8 20 0" fill="none"/>
  </g>
''', "The seesaw's rock, with a sleepy smile.")
    write("hook", 60, 260, f'''  <g stroke="{INK}" stroke-width="{s}" stroke-linejoin="round" stroke-linecap="round">
    <path d="M30 0 L30 210" stroke-width="5"/>
    <rect x="14" y="200" width="32" height="22" rx="6" fill="{TANGERINE}"/>
    <path d="M30 222 L30 236 q0 16 -14 12" fill="none" stroke-width="6"/>
  </g>
''', "The crane's hook that holds the seesaw's rock.")
    # Lift.
    write("platform", LIFT_W * HALF + 6, 0.6 * HALF + 6, f'''  <g stroke="{INK}" stroke-width="{s}" stroke-linejoin="round">
    <rect x="3" y="3" width="{LIFT_W * HALF}" height="{0.6 * HALF}" rx="8" fill="{SUN}"/>
    {"".join(f'<path d="M{x} {0.6 * HALF + 2} L{x + 24} 5" stroke="{INK}" stroke-width="8"/>' for x in range(20, int(LIFT_W * HALF) - 20, 48))}
    <path d="M12 8 L{LIFT_W * HALF - 8} 8" stroke="#FFE28A" stroke-width="4" stroke-linecap="round"/>
  </g>
''', "The lift's platform with its black and yellow stripes.")
    write("gate", 0.4 * HALF + 6, 2.5 * HALF + 6, f'''  <rect x="3" y="3" width="{0.4 * HALF}" height="{2.5 * HALF}" rx="8" fill="{TOMATO}" stroke="{INK}" stroke-width="{s}"/>
  {"".join(f'<rect x="5" y="{y}" width="{0.4 * HALF - 4}" height="12" fill="{CREAM}"/>' for y in range(16, int(2.5 * HALF) - 10, 28))}
''', "A lift gate bar, red and white.")
    write("pulley", 3.2 * HALF, 3.2 * HALF, f'''  <g transform="translate({1.6 * HALF} {1.6 * HALF})" stroke="{INK}" stroke-width="{s}" stroke-linejoin="round">
    <circle r="{1.5 * HALF}" fill="{TANGERINE}"/>
    <circle r="{1.2 * HALF}" fill="{SUN}"/>
    {"".join(f'<rect x="-5" y="{-1.2 * HALF}" width="10" height="{1.2 * HALF}" fill="{TANGERINE}" transform="rotate({a})"/>' for a in range(0, 360, 60))}
    <circle r="14" fill="{TOMATO}"/>
  </g>
''', "The lift's big pulley wheel.")
    write("tower", 0.5 * HALF + 6, 13 * HALF, f'''  <rect x="3" y="3" width="{0.5 * HALF}" height="{13 * HALF - 6}" rx="6" fill="#FFD97A" stroke="{INK}" stroke-width="{s}"/>
  {"".join(f'<path d="M6 {y} L{0.5 * HALF} {y + 24}" stroke="#E8A94A" stroke-width="4"/>' for y in range(20, 13 * HALF - 30, 40))}
''', "A post of the lift's tower.")
    write("rope", 8, 10 * HALF, f'  <rect x="2" y="0" width="4" height="{10 * HALF}" fill="{INK}"/>\n', "The lift's rope.")
    # Canal lock.
    write("water", LOCK_W * HALF, 10 * HALF, f'''  <rect x="0" y="0" width="{LOCK_W * HALF}" height="{10 * HALF}" fill="{SEA}" opacity="0.7"/>
  <path d="M0 6 q{LOCK_W * HALF / 8} -8 {LOCK_W * HALF / 4} 0 t{LOCK_W * HALF / 4} 0 t{LOCK_W * HALF / 4} 0 t{LOCK_W * HALF / 4} 0" fill="none" stroke="#A8DDF5" stroke-width="8"/>
''', "The water of the lock chamber; its top is the surface.")
    write("sluice", 1.0 * HALF + 6, 5 * HALF + 6, f'''  <g stroke="{INK}" stroke-width="{s}" stroke-linejoin="round">
    <rect x="3" y="3" width="{HALF}" height="{5 * HALF}" rx="8" fill="#B37B4A"/>
    {"".join(f'<path d="M6 {y} L{HALF} {y}" stroke="#8A5A32" stroke-width="4"/>' for y in range(30, 5 * HALF, 40))}
    <rect x="{HALF / 2 - 7}" y="10" width="20" height="20" rx="4" fill="{TANGERINE}"/>
  </g>
''', "The lock's chunky wooden gate.")
    write("lock_frame", (LOCK_W + 2) * HALF, 3 * HALF, f'''  <g stroke="{INK}" stroke-width="{s}" stroke-linejoin="round">
    <rect x="3" y="{1.6 * HALF}" width="{(LOCK_W + 2) * HALF - 6}" height="{0.6 * HALF}" rx="8" fill="{TANGERINE}"/>
    <rect x="{0.4 * HALF}" y="6" width="{0.5 * HALF}" height="{2.9 * HALF}" rx="6" fill="{SUN}"/>
    <circle cx="{(LOCK_W + 2) * HALF / 2}" cy="{1.9 * HALF}" r="20" fill="{SUN}"/>
  </g>
''', "The beam over the lock that the gate hangs from.")
    # Double door.
    write("door_upper", 0.5 * HALF + 6, 4.4 * HALF + 6, f'''  <g stroke="{INK}" stroke-width="{s}" stroke-linejoin="round">
    <rect x="3" y="3" width="{0.5 * HALF}" height="{4.4 * HALF}" rx="8" fill="{BUBBLEGUM}"/>
    <circle cx="{0.25 * HALF + 3}" cy="{4.4 * HALF - 14}" r="7" fill="{SUN}"/>
  </g>
''', "The upper leaf of the double door, hanging from its hinge.")
    write("door_lower", 0.5 * HALF + 6, 2.1 * HALF + 6, f'''  <g stroke="{INK}" stroke-width="{s}" stroke-linejoin="round">
    <rect x="3" y="3" width="{0.5 * HALF}" height="{2.1 * HALF}" rx="8" fill="{BUBBLEGUM}"/>
    <circle cx="{0.25 * HALF + 3}" cy="16" r="7" fill="{SUN}"/>
  </g>
''', "The lower leaf of the double door, standing on its hinge.")
    write("door_frame", 3 * HALF, 8 * HALF, f'''  <g stroke="{INK}" stroke-width="{s}" stroke-linejoin="round">
    <rect x="{0.2 * HALF}" y="{0.8 * HALF}" width="{0.5 * HALF}" height="{7.2 * HALF - 4}" rx="6" fill="{SUN}"/>
    <rect x="{2.3 * HALF}" y="{0.8 * HALF}" width="{0.5 * HALF}" height="{7.2 * HALF - 4}" rx="6" fill="{SUN}"/>
    <rect x="4" y="4" width="{3 * HALF - 8}" height="{0.9 * HALF}" rx="10" fill="{TANGERINE}"/>
    <circle cx="{1.5 * HALF}" cy="{0.45 * HALF + 4}" r="12" fill="{TOMATO}"/>
  </g>
''', "The double door's frame.")
    # Loop road: the fixed ring and the two flap pieces, candy striped.
    def arc(name, a0, a1, note):
        size = (LOOP_R + 1.0) * 2 * HALF
        c = size / 2
        r = (LOOP_R + 0.3) * HALF  # the stripe sits just outside the running surface

        def pt(a):
            return f"{c + r * math.cos(math.radians(a)):.1f} {c - r * math.sin(math.radians(a)):.1f}"

        large = 1 if (a1 - a0) > 180 else 0
        d = f"M{pt(a0)} A{r:.1f} {r:.1f} 0 {large} 0 {pt(a1)}"
        write(name, size, size, f'''  <path d="{d}" fill="none" stroke="{INK}" stroke-width="{0.6 * HALF + 6:.0f}" stroke-linecap="round"/>
  <path d="{d}" fill="none" stroke="{CREAM}" stroke-width="{0.6 * HALF:.0f}" stroke-linecap="round"/>
  <path d="{d}" fill="none" stroke="{TOMATO}" stroke-width="{0.6 * HALF:.0f}" stroke-dasharray="22 22"/>
''', note)
    arc("loop_ring", *ROAD_ARC, "The loop road's fixed ring, candy striped.")
    arc("flap_a", *FLAP_A, "The loop's switch flap: the piece that leads in from the bottom right.")
    arc("flap_b", *FLAP_B, "The loop's switch flap: the piece that leads out at the bottom left.")


# The loop, in degrees round its centre: the fixed road and the two flap pieces in the flap's
# own frame. At the flap's Right (19) piece A closes the bottom right and the car goes round;
# at Left (147) piece B closes the bottom left and the car comes down and out to the right.
ROAD_ARC = (-30.0, 220.0)
FLAP_A = (-109.0, -46.0)
FLAP_B = (73.0, 121.0)


def arc_points(a0, a1, r=LOOP_R, step=6.0):
    n = max(2, int(math.ceil((a1 - a0) / step)) + 1)
    return [[round(r * math.cos(math.radians(a0 + (a1 - a0) * i / (n - 1))), 3),
             round(r * math.sin(math.radians(a0 + (a1 - a0) * i / (n - 1))), 3)] for i in range(n)]


def sprite(name, pos, tex, order, scale=2, rot=None, flip=False, color=None):
    o = {"name": name, "position": [round(pos[0], 3), round(pos[1], 3), 0]}
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = scale
    c = {"type": "SpriteRenderer", "sprite": tex, "sortingOrder": order}
    if flip:
        c["flipX"] = True
    if color is not None:
        c["color"] = color
    o["components"] = [c]
    return o


def box(size, offset=(0, 0), trigger=False, friction=None):
    c = {"type": "BoxCollider2D", "size": list(size)}
    if offset != (0, 0):
        c["offset"] = list(offset)
    if trigger:
        c["isTrigger"] = True
    if friction is not None:
        c["friction"] = friction
    return c


def trigger(name, pos, size):
    return {"name": name, "position": [pos[0], pos[1], 0], "components": [box(size, trigger=True)]}


def tipping_plank():
    l0, l1, floor = DIP
    length = l1 - l0
    return [{"name": "Tipping Plank", "position": [l0 + length / 2, -0.2, 0], "tag": "SingleBridge",
             "components": [
                 box((length, 0.4), friction=1.0),
                 {"type": "Rigidbody2D", "mass": 600, "gravityScale": 0, "angularDrag": 0.5},
                 {"type": "HingeJoint2D", "anchor": [length / 2, 0.2], "useLimits": True, "limits": {"min": 0, "max": 14}},
                 {"type": "TippingPlank", "_LeftTri": "Plank Trigger", "_Ignore": "Terrain"}],
             "children": [sprite("Art", (0, 0), TEX + "plank", -2, 2 * 1.0)]},
            trigger("Plank Trigger", (l0 - 3.5, 2.5), (3, 5)),
            sprite("Plank Post", (l1 + 0.2, -1.6), TEX + "post", -3)]


def springboard():
    p0, p1, floor, out = PIT
    width = p1 - p0 - 0.4
    cx = (p0 + p1) / 2
    left_x, right_x = p0 + 1.6, p1 - 1.6
    pairs = 3
    coils, left, right = [], [], []
    for side, x, names in (("L", left_x, left), ("R", right_x, right)):
        for k in range(pairs):
            for part, order in (("Back", -4), ("Front", -1)):
                n = f"Coil {side}{k} {part}"
                coils.append(sprite(n, (x, floor + 0.3 + k * 0.6), TEX + ("coil_back" if part == "Back" else "coil_front"), order))
                names.append("Springboard/" + n)
    return [{"name": "Springboard",
             "components": [{"type": "Springboard", "_LeftSprings": left, "_RightSprings": right,
                             "_EnterTri": "Springboard/Enter", "_Bottom": "Springboard/Foot",
                             "_Bridge": "Springboard/Board", "_BridgeSprite": "Springboard/Board/Art",
                             "_UpMass": 2500, "_AddForce": [3000, 12000], "_DownTri": True}],
             "children": [
                 {"name": "Board", "position": [cx, -0.25, 0],
                  "components": [box((width, 0.5), friction=1.0),
                                 {"type": "Rigidbody2D", "mass": 300, "freezeRotation": True, "gravityScale": 1},
                                 {"type": "WheelJoint2D", "suspension": {"dampingRatio": 0.4, "frequency": 2.5, "angle": 90}}],
                  "children": [sprite("Art", (0, 0), TEX + "spring_board", -2)]},
                 {"name": "Foot", "position": [cx, floor, 0]},
                 {"name": "Enter", "position": [p0 + 2, 2.0, 0], "components": [box((3, 4), trigger=True)]},
                 *coils]}]


def seesaw():
    x = SEESAW_X
    return [{"name": "Seesaw",
             "components": [{"type": "Seesaw", "_EnterTri": "Seesaw/Enter", "_Ball": "Seesaw/Rock", "_Body": "Seesaw/Board"}],
             "children": [
                 {"name": "Board", "position": [x, 1.2, 0], "rotation": 8,
                  "components": [box((14, 0.5), friction=1.0),
                                 {"type": "Rigidbody2D", "mass": 400, "angularDrag": 0.2},
                                 {"type": "HingeJoint2D", "useLimits": True, "limits": {"min": -9, "max": 9}}],
                  "children": [sprite("Art", (0, 0), TEX + "seesaw_board", -2)]},
                 sprite("Fulcrum", (x, 0.55), TEX + "fulcrum", -3),
                 {"name": "Rock", "position": [x + 5.2, 8.5, 0],
                  "components": [{"type": "SpriteRenderer", "sprite": TEX + "rock", "sortingOrder": -1},
                                 {"type": "CircleCollider2D", "radius": 1.0, "friction": 0.6},
                                 {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 9000}]},
                 sprite("Hook", (x + 5.2, 12.4), TEX + "hook", -9),
                 {"name": "Enter", "position": [x - 14, 6, 0], "components": [box((2, 12), trigger=True)]}]}]


def lift():
    half = LIFT_W / 2
    return [{"name": "Lift", "position": [LIFT_X, 0, 0],
             "components": [{"type": "Lift", "_Move": "Lift/Platform", "_Left": "Lift/Platform/Left Gate",
                             "_Right": "Lift/Platform/Right Gate", "_UpPos": [0, UPPER, 0], "_DownPos": [0, 0, 0],
                             "_Wheels": ["Lift/Pulley"]}],
             "children": [
                 sprite("Tower L", (-half - 0.6, 6.2), TEX + "tower", -9),
                 sprite("Tower R", (half + 0.6, 6.2), TEX + "tower", -9, flip=True),
                 sprite("Rope", (0, 6.6 + 5), TEX + "rope", -8, scale=[2, 2]),
                 {"name": "Platform",
                  "components": [box((LIFT_W, 0.6), (0, -0.3), friction=1.0), {"type": "Rigidbody2D", "bodyType": "Kinematic"}],
                  "children": [
                      sprite("Art", (0, -0.3), TEX + "platform", -2),
                      {"name": "Left Gate", "position": [-half, 0, 0], "rotation": 90,
                       "components": [box((0.3, 2.5), (0, 1.25))],
                       "children": [sprite("Art", (0, 1.25), TEX + "gate", -1)]},
                      {"name": "Right Gate", "position": [half, 0, 0],
                       "components": [box((0.3, 2.5), (0, 1.25))],
                       "children": [sprite("Art", (0, 1.25), TEX + "gate", -1)]}]},
                 sprite("Pulley", (0, 13.2), TEX + "pulley", -7)]}]


def canal_lock():
    w = LOCK_W
    return [{"name": "Canal Lock", "position": [LOCK_X, 0, 0],
             "components": [{"type": "CanalLock", "_Water": "Canal Lock/Water", "_UpTri": "Canal Lock/Up Level",
                             "_DownTri": "Canal Lock/Down Level", "_Doors": ["Canal Lock/Gate"],
                             "_WaterTri": "Canal Lock/Chamber", "_WaterUpPos": LOCK_TOP, "_WaterDownPos": 0,
                             "_WaterMidPos": 2, "_DoorUpPos": 7.2, "_DoorDownPos": -1.5}],
             "children": [
                 {"name": "Water", "position": [0, LOCK_TOP, 0], "tag": "Water",
                  "components": [box((w - 0.2, 1.0), (0, -0.5), friction=1.0)],
                  # The raft under the surface carries the car up; the water on it splashes.
                  "children": [sprite("Art", (0, -5.6), TEX + "water", -7),
                               {"template": "Prefabs/Props/Water", "name": "Chamber Water", "position": [0, -1.5, 0],
                                "set": {"": {"Water._Size": [w - 0.2, 3.0], "Water._EdgeCount": 110}}}]},
                 {"name": "Gate", "position": [-w / 2 + 0.6, 7.2, 0],
                  "components": [box((0.9, 5))],
                  "children": [sprite("Art", (0, 0), TEX + "sluice", -3)]},
                 sprite("Beam", (0, 9.9), TEX + "lock_frame", -8),
                 trigger("Down Level", (-16, 4), (1, 10)),
                 trigger("Up Level", (w / 2 + 6, 8), (1, 8)),
                 trigger("Chamber", (1.5, 2.0), (7, 3))]}]


def double_door():
    y = LOCK_TOP
    return [{"name": "Double Door", "position": [DOOR_X - 4, y + 2.5, 0],
             "components": [box((8, 5), trigger=True),
                            {"type": "DoubleDoor", "_LeftJoint": "Upper Leaf", "_RightJoint": "Lower Leaf",
                             "_IgnoreColliders": ["Door Beam"]}]},
            {"name": "Upper Leaf", "position": [DOOR_X, y + 6.6, 0],
             "components": [box((0.5, 4.4), (0, -2.2)),
                            {"type": "Rigidbody2D", "mass": 3000, "gravityScale": 0, "angularDrag": 1.5},
                            {"type": "HingeJoint2D", "useLimits": True, "limits": {"min": 0, "max": 0}}],
             "children": [sprite("Art", (0, -2.2), TEX + "door_upper", -2)]},
            {"name": "Lower Leaf", "position": [DOOR_X, y + 0.1, 0],
             "components": [box((0.5, 2.1), (0, 1.05)),
                            {"type": "Rigidbody2D", "mass": 3000, "gravityScale": 0, "angularDrag": 1.5},
                            {"type": "HingeJoint2D", "useLimits": True, "limits": {"min": 0, "max": 0}}],
             "children": [sprite("Art", (0, 1.05), TEX + "door_lower", -2)]},
            {"name": "Door Beam", "position": [DOOR_X, y + 7.4, 0], "components": [box((3, 0.9))],
             "children": [sprite("Art", (0, -3.2), TEX + "door_frame", -3)]}]


def loop_road():
    cx, cy = LOOP_X, LOCK_TOP + LOOP_R
    y = LOCK_TOP
    a = math.radians(60)
    return [{"name": "Loop Road", "position": [cx, cy, 0],
             "components": [{"type": "LoopRoad", "_Pole": "Loop Road/Flap", "_Road": "Loop Road/Road",
                             "_EnterTrigger": "Loop Road/Enter", "_PoleModeTriLeft": "Loop Road/Flap Left",
                             "_PoleModeTriRight": "Loop Road/Flap Right", "_ExitTriLeft": "Loop Road/Exit Left",
                             "_ExitTriRight": "Loop Road/Exit Right", "_PreEnterTriLeft": "Loop Road/Before Left",
                             "_PreEnterTriRight": "Loop Road/Before Right"}],
             "children": [
                 {"name": "Road", "components": [{"type": "EdgeCollider2D", "points": arc_points(*ROAD_ARC), "friction": 1.0}],
                  "children": [sprite("Art", (0, 0), TEX + "loop_ring", -2)]},
                 {"name": "Flap", "rotation": 19,
                  "children": [
                      {"name": "Piece A", "components": [{"type": "EdgeCollider2D", "points": arc_points(*FLAP_A), "friction": 1.0}],
                       "children": [sprite("Art", (0, 0), TEX + "flap_a", -1)]},
                      {"name": "Piece B", "components": [{"type": "EdgeCollider2D", "points": arc_points(*FLAP_B), "friction": 1.0}],
                       "children": [sprite("Art", (0, 0), TEX + "flap_b", -1)]}]},
                 trigger("Enter", (2.0, y - cy + 1.6), (2, 3)),
                 trigger("Flap Left", (round(4.6 * math.cos(a), 3), round(4.6 * math.sin(a), 3)), (2.5, 2.5)),
                 trigger("Exit Left", (-20, y - cy + 2.5), (1, 5)),
                 trigger("Before Left", (-15, y - cy + 2.5), (1, 5)),
                 trigger("Exit Right", (13, y - cy + 2.5), (1, 5)),
                 trigger("Flap Right", (17, y - cy + 2.5), (1, 5)),
                 trigger("Before Right", (20, y - cy + 2.5), (1, 5))]}]


# The scenery that answers the car. A child holding a finger right of the car meets one every
# few seconds: coins along the road, up the lift's shaft, over the lock and round the loop;
# boxes to knock; wrecking balls that swing; balloons, dandelions between the rubble, and
# fireworks at the finish. Nothing stands where a machine moves or could be pushed into one,
# and nothing tips the car just before one: a car that meets the lock's raised gate nose up
# wedges under it. No windmill: its sails lift the front of a tall car and can turn it over.
BALL_PIVOT = 3.6  # a wrecking ball's hinge above the ground: it swings against the car's roof


def wrecking_balls():
    return [SEESAW_X + 30, DOOR_X + 14]


def draw_scenery_art():
    s = 3
    # Shown at scale 1 on the template's ball (full scale): the ring at its top reaches the hinge.
    write("wrecking_ball", 120, 160, f'''  <g stroke="{INK}" stroke-width="6" stroke-linejoin="round">
    <path d="M60 6 L60 26" stroke-width="10" stroke-linecap="round"/>
    <circle cx="60" cy="18" r="9" fill="none" stroke-width="6"/>
    <circle cx="60" cy="80" r="54" fill="{GRAPE}"/>
    <path d="M24 66 Q30 40 56 34" fill="none" stroke="#B9A4F7" stroke-width="9" stroke-linecap="round"/>
    <circle cx="44" cy="80" r="6" fill="{INK}" stroke="none"/><circle cx="76" cy="80" r="6" fill="{INK}" stroke="none"/>
    <circle cx="41" cy="77" r="2" fill="#FFFFFF" stroke="none"/><circle cx="73" cy="77" r="2" fill="#FFFFFF" stroke="none"/>
    <path d="M46 98 q14 12 28 0" fill="none" stroke-width="5" stroke-linecap="round"/>
    <circle cx="32" cy="96" r="7" fill="{BUBBLEGUM}" stroke="none" opacity="0.8"/><circle cx="88" cy="96" r="7" fill="{BUBBLEGUM}" stroke="none" opacity="0.8"/>
  </g>
''', "A round, friendly wrecking ball that swings when the car bumps it.")
    # A little crane over a wrecking ball: mast on the left, the chain ends at the ball's hinge.
    top = BALL_PIVOT + 2.2
    w, h = 4.0 * HALF, top * HALF
    chain_x, chain_end = 3.2 * HALF, (top - BALL_PIVOT) * HALF
    links = "".join(f'<ellipse cx="{chain_x:.0f}" cy="{y:.0f}" rx="4" ry="7" fill="none" stroke="{INK}" stroke-width="3"/>'
                    for y in range(int(0.9 * HALF), int(chain_end) - 4, 12))
    write("jib", w, h, f'''  <ellipse cx="{0.5 * HALF}" cy="{h - 5}" rx="{0.8 * HALF}" ry="5" fill="{INK}" opacity="0.15"/>
  <g stroke="{INK}" stroke-width="{s}" stroke-linejoin="round">
    <rect x="{0.3 * HALF}" y="{0.5 * HALF}" width="{0.45 * HALF}" height="{h - 0.5 * HALF - 4}" rx="5" fill="{SUN}"/>
    {"".join(f'<path d="M{0.34 * HALF} {y} L{0.72 * HALF} {y + 18}" stroke="#E8A94A" stroke-width="3"/>' for y in range(int(0.8 * HALF), int(h) - 30, 30))}
    <rect x="4" y="{0.3 * HALF}" width="{w - 8}" height="{0.5 * HALF}" rx="8" fill="{TANGERINE}"/>
    <path d="M12 {0.42 * HALF} L{w - 16} {0.42 * HALF}" stroke="#FFD08A" stroke-width="4" stroke-linecap="round"/>
    <rect x="{chain_x - 9}" y="{0.75 * HALF}" width="18" height="10" rx="3" fill="{TOMATO}"/>
  </g>
  {links}
''', "A little crane whose chain holds a wrecking ball.")


def wrecking_ball_jibs():
    return [sprite(f"Jib {k}", (x - 1.2, ground_y(x) + (BALL_PIVOT + 2.2) / 2), TEX + "jib", -9)
            for k, x in enumerate(wrecking_balls())]


def props():
    def at(template, name, x, y, **extra):
        o = {"template": f"Prefabs/Scenery/{template}", "name": name, "position": [round(x, 3), round(y, 3), 0]}
        o.update(extra)
        return o

    def on_ground(template, name, x, lift, **extra):
        return at(template, name, x, ground_y(x) + lift, **extra)

    cy = LOCK_TOP + LOOP_R
    low = [-6.5, -5.2, 2, 3.5, 13, 15, 35, 37, 114, 116, UPPER_END - 5, UPPER_END - 3, UPPER_END + 5, UPPER_END + 9,
           UPPER_END + 13, LOCK_X + 10, LOCK_X + 12, LOCK_X + 14, DOOR_X + 5, DOOR_X + 7, PRE_X - 8, PRE_X - 6, PRE_X - 4]
    high = [(61, 3.8), (65, 4.3), (69, 4.0),  # where the springboard throws the car
            (98, 5.0), (102, 4.6), (106, 4.0),  # and where the seesaw does
            # up the lift's shaft and over the lock's chamber, eaten on the way up
            (LIFT_X + 1.2, 4.6), (LIFT_X + 1.2, 6.6), (LIFT_X + 1.2, 8.6), (LOCK_X + 2.5, 3.6), (LOCK_X + 2.5, 5.6)]
    # round the inside of the loop, where the car's body passes
    high += [(LOOP_X + 4.1 * math.cos(math.radians(a)), cy + 4.1 * math.sin(math.radians(a))) for a in (45, 90, 135)]
    coins = [on_ground("Coin", "", x, 1.3) for x in low] + [at("Coin", "", x, y) for x, y in high]
    coins.sort(key=lambda c: c["position"][0])
    for k, c in enumerate(coins):
        c["name"] = f"Coin {k}"

    # A knocked box slides on: drag keeps it within a few units, and each stack stands where the
    # road ahead is long and free (the start, the seesaw's run-out, the last stretch).
    def box(name, x, lift, template="Box"):
        return on_ground(template, name, x, lift, set={"": {"Rigidbody2D.drag": 2}})

    boxes = [box("Box 0", -3.15, 0.61), box("Box 1", -1.85, 0.61), box("Box 2", -2.5, 1.83),
             box("Box 3", SEESAW_X + 20, 0.61), box("Box 4", SEESAW_X + 21.3, 0.61),
             box("Box 5", LOOP_X + 27, 0.61), box("Box 6", LOOP_X + 28.3, 0.61), box("Box 7", LOOP_X + 27.65, 1.83),
             box("Bone", LOOP_X + 33, 0.26, "Bone")]
    balls = [on_ground("Tethered Ball", f"Wrecking Ball {k}", x, BALL_PIVOT,
                       set={"Ball": {"SpriteRenderer.sprite": TEX + "wrecking_ball"}, "Post": {"SpriteRenderer.enabled": False}})
             for k, x in enumerate(wrecking_balls())]
    others = [on_ground("Balloons", "Balloons 0", 17, 1.1), on_ground("Balloons", "Balloons 1", FINISH_X + 11, 1.1),
              *[on_ground("Dandelion", f"Dandelion {k}", x, 1.0)
                for k, x in enumerate([7, 42, LOCK_X + 17, LOOP_X + 31])],
              on_ground("Fireworks", "Fireworks 0", FINISH_X - 4, 0.7),
              on_ground("Fireworks", "Fireworks 1", FINISH_X + 5, 0.7)]
    return coins + boxes + balls + others


def drifting_clouds():
    return [{"template": "Prefabs/Scenery/Cloud", "name": f"Cloud {k}", "position": [-24 + 7 * k, 8, 0],
             "scale": 0.7 if k % 2 else 1} for k in range(7)]


def build_scene():
    draw_art()
    draw_scenery_art()
    ground = []
    x, i = LEFT, 0
    while x < RIGHT - 1e-6:
        b = min(x + TILE, RIGHT)
        name, top, bottom = write_ground_tile(i, x, b + OVERLAP)
        ground.append(sprite(f"Ground {i:02d}", ((x + b + OVERLAP) / 2, (top + bottom) / 2), name, -5))
        depth = bottom + OVERLAP - BOTTOM
        ground.append(sprite(f"Dirt {i:02d}", ((x + b) / 2, (bottom + OVERLAP + BOTTOM) / 2), TEX + "dirt", -6,
                             [(b - x + OVERLAP) / 0.32, depth / 0.32]))
        x, i = b, i + 1

    def on_ground(name, x, tex, order, lift, scale=2):
        return sprite(name, (x, ground_y(x) + lift), tex, order, scale)

    scenery = []
    for k, x in enumerate([-6, 40, 100, LIFT_X + 18, DOOR_X - 14, LOOP_X + 25]):
        scenery.append(on_ground(f"Crane {k}", x, TEX + "crane", -12, 4.1))
    for k, x in enumerate([8, 64, 110, UPPER_END + 12, DOOR_X + 8, FINISH_X + 14]):
        scenery.append(on_ground(f"Rock Pile {k}", x, TEX + "rock_pile", -4, 1.2))
    for k, x in enumerate([-12, 14, 38, 62, 98, 126, LIFT_X + 8, UPPER_END + 8, LOCK_X + 14, DOOR_X - 7, DOOR_X + 21,
                           LOOP_X + 31]):
        scenery.append(on_ground(f"Cone {k}", x, TEX + "cone", -3, 0.75, 1.2))
    for k, (x, lift_, sc) in enumerate([(4, 6.5, 1.6), (72, 7.5, 2.2), (118, 8.5, 1.8), (LIFT_X + 12, 11.5, 1.4),
                                        (LOCK_X + 26, 11.5, 2.0), (LOOP_X + 21, 14.5, 1.6), (FINISH_X + 8, 10.5, 1.8)]):
        scenery.append(adventure_kit.tappable(sprite(f"Cog {k}", (x, lift_), TEX + "cog", -11, sc), "Turn", "cog_turn",
                                              (1.1, 1.1)))
    scenery.append(on_ground("Start Sign", -16.0, TEX + "sign", -9, 1.4))
    scenery += wrecking_ball_jibs()

    terrain = {"name": "Terrain", "tag": "Terrain",
               "components": [{"type": "EdgeCollider2D", "points": [list(p) for p in CHAIN], "friction": 0.9}]}

    def layer(name, factor, children):
        return {"name": name, "position": [-6, 3, 0],
                "components": [{"type": "ParallaxLayer", "factor": factor}], "children": children}

    far = [
        layer("Sun", [1, 1], [sprite("Sun", (9.5, 4.8), "Textures/exp1/sun", -32, None)]),
        layer("Mountains", [0.92, 1], [sprite(f"Mountains {k}", (32 * k, -2.6), "Textures/exp1/far_hills", -30, 2,
                                              flip=bool(k % 2)) for k in range(-1, 3)]),
    ]

    camera = adventure_kit.follow_camera("#BFE6F7", LEFT, RIGHT, -3.0, 12.0)

    finish, pre = adventure_kit.finish_line(FINISH_X, PRE_X, LOCK_TOP)

    home = adventure_kit.home_button()

    objects = [
        camera,
        *far,
        *adventure_kit.controller_objects(),
        terrain,
        {"name": "Ground Art", "children": ground},
        {"name": "Scenery", "children": scenery},
        *tipping_plank(),
        *springboard(),
        *seesaw(),
        *lift(),
        *canal_lock(),
        *double_door(),
        *loop_road(),
        {"name": "Clouds", "children": drifting_clouds()},
        {"name": "Props", "children": props()},
        pre,
        finish,
        adventure_kit.ui_root(home),
    ]
    adventure_kit.write_scene(os.path.join(REPO, "content", "scenes"), "exp3", objects)


if __name__ == "__main__":
    build_scene()
