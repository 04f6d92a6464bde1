"""Ground pictures drawn from the ground line itself, so that the art follows the collider
exactly: tiles of 10 world units at half scale (50 px a unit, shown at scale 2), the theme's
earth with stones and a grassy edge, and plain dirt below them."""
import glob
import os

from kit.piece import line_y

INK = "#2B2B3A"
HALF = 50       # px per world unit of the half-scale pictures
TILE = 10.0     # picture width, world units
OVERLAP = 0.1   # each picture reaches this far into the next, hiding the seams
BOTTOM = -16.0  # the dirt reaches this deep


def surface_between(points, a, b):
    """The ground line's points with x in [a, b], cut at a and b; end walls left out."""
    inner = [(x, y) for x, y in points[1:-1] if a < x < b]
    return [(a, line_y(points, a))] + inner + [(b, line_y(points, b))]


def highest(outline, a, b):
    """The highest point of a closed outline between x = a and b, or None when it lies apart."""
    best = None
    for (x0, y0), (x1, y1) in zip(outline, outline[1:] + outline[:1]):
        lo, hi = max(min(x0, x1), a), min(max(x0, x1), b)
        if lo > hi:
            continue
        ys = [y0, y1] if x0 == x1 else [y0 + (y1 - y0) * (x - x0) / (x1 - x0) for x in (lo, hi)]
        best = max([best] + ys) if best is not None else max(ys)
    return best


def tile_svg(theme, points, index, a, b, note, solids=(), backdrops=()):
    pts = surface_between(points, a, b)
    top = max(y for _, y in pts) + 0.4
    for outline in [s["points"] for s in solids] + [o for o, _ in backdrops]:
        if (high := highest(outline, a - 1, b + 1)) is not None:
            top = max(top, high + 1.2)
    bottom = min(y for _, y in pts) - 3.0
    w, h = (b - a) * HALF, (top - bottom) * HALF

    def px(x, y):
        return f"{(x - a) * HALF:.1f} {(top - y) * HALF:.1f}"

    def outline_path(outline):
        return "M" + " L".join(px(x, y) for x, y in outline) + " Z"

    behind = "".join(f'\n  <path d="{outline_path(o)}" fill="{fill}"/>' for o, fill in backdrops
                     if highest(o, a - 1, b + 1) is not None)
    solid_parts = []
    for s in solids:
        if highest(s["points"], a - 1, b + 1) is None:
            continue
        solid_parts.append(f'\n  <path d="{outline_path(s["points"])}" fill="{s["fill"]}" stroke="{INK}" '
                           f'stroke-width="3" stroke-linejoin="round"/>')
        track = s["points"][:s.get("track", 0)]
        for (x0, y0), (x1, y1) in zip(track, track[1:]):
            if abs(x1 - x0) + abs(y1 - y0) > 0.1:
                solid_parts.append(f'\n  <path d="M{px(x0, y0)} L{px(x1, y1)}" stroke="#FF5A4E" '
                                   f'stroke-width="{0.3 * HALF:.0f}" stroke-dasharray="{0.5 * HALF:.0f} {0.5 * HALF:.0f}" '
                                   f'fill="none"/>')

    surf = " L".join(px(x, y) for x, y in pts)
    poly = f"M{surf} L{w:.1f} {h:.1f} L0 {h:.1f} Z"
    # The grass is stroked past both edges and clipped there, so neighbouring tiles meet without a notch.
    line = "M" + " L".join(px(x, y) for x, y in surface_between(points, a - 0.6, b + 0.6))
    stones = []
    seed = index * 7919
    for k in range(9):
        seed = (seed * 1103515245 + 12345) % 2147483648
        sx = a + 0.6 + (seed % 1000) / 1000 * (b - a - 1.2)
        seed = (seed * 1103515245 + 12345) % 2147483648
        depth = 1.0 + (seed % 1000) / 1000 * 1.6
        sy = line_y(points, sx) - depth
        r = 0.12 + (k % 3) * 0.05
        stones.append(f'<ellipse cx="{(sx - a) * HALF:.1f}" cy="{(top - sy) * HALF:.1f}" rx="{r * HALF * 1.4:.1f}" '
                      f'ry="{r * HALF:.1f}" fill="{theme.stones}"/>')
    edge, grass, light = theme.grass
    svg = f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w:.0f}" height="{h:.0f}" viewBox="0 0 {w:.1f} {h:.1f}">
  <!-- {note} from x = {a:g} to {b:g}, half scale; its top is the ground line. -->
  <defs><clipPath id="g"><path d="{poly}"/></clipPath></defs>{behind}
  <path d="{poly}" fill="{theme.ground}"/>
  <g clip-path="url(#g)">
    {"".join(stones)}
    <path d="{line}" fill="none" stroke="{edge}" stroke-width="{1.3 * HALF:.0f}" stroke-linejoin="round"/>
    <path d="{line}" fill="none" stroke="{grass}" stroke-width="{0.8 * HALF:.0f}" stroke-linejoin="round"/>
    <path d="{line}" fill="none" stroke="{light}" stroke-width="{0.22 * HALF:.0f}" stroke-linejoin="round" transform="translate(0 {0.18 * HALF:.1f})"/>
  </g>
  <path d="{line}" fill="none" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>{"".join(solid_parts)}
</svg>
'''
    return svg, top, bottom


def draw(theme, points, left, right, art_dir, texture_prefix, note, solids=(), backdrops=()):
    """Writes ART_DIR/ground_NN.svg over [left, right] (removing older tiles there) and returns
    the sprites that show them, with the dirt below. `solids` and `backdrops` (in the road's
    units, see Piece.solids) are drawn into the same pictures."""
    os.makedirs(art_dir, exist_ok=True)
    for old in glob.glob(os.path.join(art_dir, "ground_*.svg")):
        os.remove(old)
    sprites = []
    x, i = left, 0
    while x < right - 1e-6:
        b = min(x + TILE, right)
        svg, top, bottom = tile_svg(theme, points, i, x, b + OVERLAP, note, solids, backdrops)
        name = f"ground_{i:02d}"
        with open(os.path.join(art_dir, name + ".svg"), "w") as f:
            f.write(svg)
        sprites.append(_sprite(f"Ground {i:02d}", ((x + b + OVERLAP) / 2, (top + bottom) / 2),
                               f"{texture_prefix}/{name}", -5, 2))
        if theme.dirt:
            depth = bottom + OVERLAP - BOTTOM
            sprites.append(_sprite(f"Dirt {i:02d}", ((x + b) / 2, (bottom + OVERLAP + BOTTOM) / 2), theme.dirt, -6,
                                   [(b - x + OVERLAP) / 0.32, depth / 0.32]))
        x, i = b, i + 1
    return sprites


def _sprite(name, pos, texture, order, scale):
    return {"name": name, "position": [round(pos[0], 3), round(pos[1], 3), 0], "scale": scale,
            "components": [{"type": "SpriteRenderer", "sprite": texture, "sortingOrder": order}]}
