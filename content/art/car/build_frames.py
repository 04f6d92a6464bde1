#!/usr/bin/env python3
"""Flip-book frames of the decorations that move: the propeller turns, the flag waves,
the siren flashes red and blue, the star twinkles and the heart lamp glows.

Run from the repository root:  python3 content/art/car/build_frames.py
It rewrites content/art/car/*_f??.svg and the clips and controllers of
content/resources/Animations/deco_*.  Each frame keeps the size and the drawing of the
decoration's still picture, so a frame swap never moves the piece.
"""
import json
import os

ROOT = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(ROOT, "..", "..", ".."))
ANIMATIONS = os.path.join(REPO, "content", "resources", "Animations")
INK = "#2B2B3A"
LINE = f'stroke="{INK}" stroke-width="6" stroke-linejoin="round"'
STAND = (f'<path d="M20 108 L30 84 Q32 78 40 78 L90 78 Q98 78 100 84 L110 108 Z" '
         f'fill="#8A8AA0" {LINE}/>')


def svg(width, height, comment, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n  <!-- {comment} -->\n{body}</svg>\n')


def propeller(turn):
    """Prop 0 turned by `turn` degrees: mast, three coloured blades, hub."""
    blades = "".join(
        f'<ellipse cx="70" cy="36" rx="16" ry="34" transform="rotate({start + turn} 70 70)" '
        f'fill="{colour}" {LINE}/>'
        for start, colour in ((20, "#5BC0EB"), (140, "#FFC93C"), (260, "#FF5A4E")))
    return svg(140, 170, f"Prop 0 turning: blades at {turn} degrees.",
               f'  <rect x="62" y="70" width="16" height="96" rx="6" fill="#8A8AA0" {LINE}/>\n'
               f'  {blades}\n'
               f'  <circle cx="70" cy="70" r="14" fill="#FFF4D6" {LINE}/>\n')


def flag(phase):
    """Prop 1 with its cloth at one of two phases of a wave."""
    cloth = ("M38 30 Q70 18 96 34 Q116 44 132 36 L126 92 Q108 100 88 88 Q64 74 38 86 Z",
             "M38 30 Q62 42 90 30 Q112 22 132 34 L128 90 Q106 80 84 92 Q60 102 38 86 Z")[phase]
    star_y = (0, 6)[phase]
    star = " ".join(f"{x:.1f},{y + star_y:.1f}" for x, y in (
        (84.0, 43.0), (88.7, 53.5), (100.2, 54.7), (91.6, 62.5), (94.0, 73.8),
        (84.0, 68.0), (74.0, 73.8), (76.4, 62.5), (67.8, 54.7), (79.3, 53.5)))
    shine = ("M48 42 Q66 34 84 40", "M48 48 Q64 52 80 44")[phase]
    return svg(140, 170, f"Prop 1 waving, phase {phase}.",
               f'  <rect x="26" y="22" width="12" height="144" rx="6" fill="#8A8AA0" {LINE}/>\n'
               f'  <path d="{cloth}" fill="#FF5A4E" {LINE}/>\n'
               f'  <polygon points="{star}" fill="#FFC93C" stroke="{INK}" stroke-width="4" '
               f'stroke-linejoin="round"/>\n'
               f'  <circle cx="32" cy="18" r="12" fill="#FFC93C" {LINE}/>\n'
               f'  <path d="{shine}" fill="none" stroke="#FF9A92" stroke-width="6" stroke-linecap="round"/>\n')


def siren(red_lit):
    """Roof light 1 with one half lit and its rays out, the other half dimmed."""
    red, blue = ("#FF5A4E", "#2F6F8F") if red_lit else ("#8F2F2A", "#5BC0EB")
    rays = ('M4 40 L18 46 M6 66 L20 64 M20 14 L30 24' if red_lit else
            'M126 40 L112 46 M124 66 L110 64 M110 14 L100 24')
    ray_colour = "#FF5A4E" if red_lit else "#5BC0EB"
    return svg(130, 112, f"Roof light 1 flashing {'red' if red_lit else 'blue'}.",
               f'  <g stroke="{ray_colour}" stroke-width="7" stroke-linecap="round"><path d="{rays}"/></g>\n'
               f'  {STAND}\n'
               f'  <path d="M28 80 L28 52 Q28 14 65 14 Q102 14 102 52 L102 80 Z" fill="{blue}" {LINE}/>\n'
               f'  <path d="M65 14 Q28 14 28 52 L28 80 L65 80 Z" fill="{red}" {LINE}/>\n'
               f'  <path d="M40 56 Q40 32 58 26" fill="none" stroke="#FFB0A8" stroke-width="7" '
               f'stroke-linecap="round" opacity="{1 if red_lit else 0.3}"/>\n'
               f'  <path d="M82 30 Q92 40 92 56" fill="none" stroke="#B8E6F8" stroke-width="7" '
               f'stroke-linecap="round" opacity="{0.3 if red_lit else 1}"/>\n')


def glowing_lamp(comment, colour, rays, lamp):
    """A roof light on its stand with soft rays of its colour around the lamp."""
    return svg(130, 112, comment,
               f'  <g stroke="{colour}" stroke-width="6" stroke-linecap="round" opacity="0.8">'
               f'<path d="{rays}"/></g>\n'
               f'  {STAND}\n'
               f'{lamp}')


def star(bright):
    """Roof light 0 with short rays, or long rays and a paler star when it twinkles."""
    rays = ("M10 20 L22 28 M120 20 L108 28 M65 2 L65 8" if not bright else
            "M2 14 L22 28 M128 14 L108 28 M4 52 L24 50 M126 52 L106 50")
    fill = "#FFE38A" if bright else "#FFC93C"
    points = ("65.0,6.0 75.6,31.4 103.0,33.6 82.1,51.6 88.5,78.4 65.0,64.0 41.5,78.4 "
              "47.9,51.6 27.0,33.6 54.4,31.4")
    return glowing_lamp(f"Roof light 0 {'twinkling' if bright else 'resting'}.", "#FFC93C", rays,
                        f'  <polygon points="{points}" fill="{fill}" {LINE}/>\n'
                        f'  <path d="M52 36 L60 30" stroke="#FFF4D6" stroke-width="6" stroke-linecap="round"/>\n')


def heart(glowing):
    """Roof light 2, its glow rays long and its heart paler while it glows."""
    rays = ("M8 30 L20 36 M122 30 L110 36" if not glowing else
            "M2 22 L20 34 M128 22 L110 34 M6 56 L22 54 M124 56 L108 54")
    fill = "#FFB3DA" if glowing else "#FF8CC6"
    return glowing_lamp(f"Roof light 2 {'glowing' if glowing else 'resting'}.", "#FF8CC6", rays,
                        f'  <path d="M65 80 Q20 56 22 30 Q24 8 44 8 Q58 8 65 24 Q72 8 86 8 Q106 8 108 30 '
                        f'Q110 56 65 80 Z" fill="{fill}" {LINE}/>\n'
                        f'  <path d="M36 26 Q38 16 48 16" fill="none" stroke="#FFD0E8" stroke-width="7" '
                        f'stroke-linecap="round"/>\n')


# name: (frame pictures, seconds per frame)
FLIP_BOOKS = {
    "prop0": ([propeller(turn) for turn in range(0, 360, 30)], 0.04),
    "prop1": ([flag(0), flag(1)], 0.25),
    "toplight0": ([star(False), star(True)], 0.35),
    "toplight1": ([siren(True), siren(False)], 0.3),
    "toplight2": ([heart(False), heart(True)], 0.5),
}


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def main():
    for name, (frames, step) in FLIP_BOOKS.items():
        keys = []
        for i, picture in enumerate(frames):
            write(os.path.join(ROOT, f"{name}_f{i:02d}.svg"), picture)
            keys.append([round(i * step, 4), f"Textures/car/{name}_f{i:02d}"])
        clip = {"length": round(len(frames) * step, 4),
                "curves": [{"path": "", "property": "sprite", "keys": keys}]}
        write(os.path.join(ANIMATIONS, f"deco_{name}.anim"), json.dumps(clip, indent=1) + "\n")
        controller = {"parameters": {}, "defaultState": "Play",
                      "states": {"Play": {"clip": f"Animations/deco_{name}", "loop": True}},
                      "transitions": []}
        write(os.path.join(ANIMATIONS, f"deco_{name}.controller"), json.dumps(controller, indent=1) + "\n")


if __name__ == "__main__":
    main()
