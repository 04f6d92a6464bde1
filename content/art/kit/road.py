"""The pieces offered to the child's own road: for each, an object template
Prefabs/Road/<Name>.json (a KitPiece root holding the piece's ground collider, ground pictures,
props and scenery, spanning x = 0 to 12 a place) and a tray picture Textures/road/<name>."""
import glob
import json
import os
import re
import shutil

from kit import ground
from kit.piece import PLACE, Stretch
from kit.theme import Theme

# The road's own look: the meadow's earth and grass.
ROAD_THEME = Theme(art="kit/road", dirt="Textures/exp1/dirt")

# The pictures a scenery template shows, for the tray: (art file under content/art, width and
# height in world units, how far above its position the picture's centre is).
TEMPLATE_ART = {
    "Coin": ("scenery/coin.svg", 1.0, 1.0, 0),
    "Box": ("scenery/box.svg", 1.2, 1.2, 0),
    "Bone": ("scenery/bone.svg", 1.4, 0.6, 0),
    "Mushroom": ("scenery/mushroom_cap.svg", 2.6, 1.4, 0.6),
    "Dandelion": ("scenery/dandelion_puff.svg", 1.2, 1.2, 0.8),
    "Windmill": ("scenery/windmill_tower.svg", 2.0, 4.0, 0),
    "Balloons": ("scenery/balloon.svg", 1.2, 1.6, 1.5),
    "Tethered Ball": ("scenery/ball.svg", 1.2, 1.2, 0.5),
    "Fireworks": ("scenery/firework_box.svg", 1.0, 1.0, 0),
    "Cloud": ("exp1/cloud.svg", 3.0, 1.6, 0),
}
TRAY_PX = 12.5  # px per world unit of a tray picture: a place is 150 px wide
TRAY_GROW = 2.0  # scenery is drawn this much larger than the road, to be seen at a glance
TRAY_TOP, TRAY_BOTTOM = 7.0, -5.0


def snake(name):
    return re.sub(r"(?<!^)(?=[A-Z])", "_", name).lower()


def template(piece, art_dir, texture_prefix):
    """The piece as a template, its origin at its left end on the road."""
    stretch = Stretch(piece, {})
    tiles = ground.draw(ROAD_THEME, [(0.0, ground.BOTTOM)] + stretch.points + [(piece.length, ground.BOTTOM)],
                        0.0, piece.length, art_dir, texture_prefix, f"Ground of the road piece {piece.kind}")
    return {"name": piece.kind,
            "components": [{"type": "KitPiece", "_Places": piece.road_places}],
            "children": [{"name": "Terrain", "tag": "Terrain",
                          "components": [{"type": "EdgeCollider2D", "points": [list(p) for p in stretch.points],
                                          "friction": 0.9}]},
                         {"name": "Ground Art", "children": tiles}] + piece.roots(stretch) + stretch.things()}


def nested(art_root, path, cx, cy, w, h):
    """An art file drawn inside the tray picture, its centre at (cx, cy) px, w × h px."""
    text = open(os.path.join(art_root, path)).read()
    view = re.search(r'viewBox="([^"]+)"', text).group(1)
    body = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    return (f'<svg x="{cx - w / 2:.1f}" y="{cy - h / 2:.1f}" width="{w:.1f}" height="{h:.1f}" viewBox="{view}">'
            f'{body}</svg>')


def tray_svg(piece, art_root):
    """The piece as the tray shows it: its ground line and what stands on it, on a sky card."""
    w, h = piece.length * TRAY_PX, (TRAY_TOP - TRAY_BOTTOM) * TRAY_PX

    def px(x, y):
        return x * TRAY_PX, (TRAY_TOP - y) * TRAY_PX

    stretch = Stretch(piece, {})
    line = " L".join("%.1f %.1f" % px(x, y) for x, y in stretch.points)
    pictures = []

    def draw(thing, x0, y0, outer):
        x, y = x0 + thing["position"][0] * outer, y0 + thing["position"][1] * outer
        scale = thing.get("scale", 1)
        scale = (scale[0] if isinstance(scale, list) else scale) * outer
        name = thing.get("template", "").removeprefix("Prefabs/Scenery/")
        renderer = next((c for c in thing.get("components", []) if c["type"] == "SpriteRenderer"), None)
        if name in TEMPLATE_ART:
            art, aw, ah, up = TEMPLATE_ART[name]
            aw, ah, up = aw * TRAY_GROW, ah * TRAY_GROW, up * TRAY_GROW
        elif renderer:
            art = renderer["sprite"].removeprefix("Textures/") + ".svg"
            text = open(os.path.join(art_root, art)).read()
            aw = float(re.search(r'width="([\d.]+)"', text).group(1)) / 100 * scale
            ah = float(re.search(r'height="([\d.]+)"', text).group(1)) / 100 * scale
            up = 0
        else:
            art = None
        if art:
            cx, cy = px(x, y + up)
            pictures.append(nested(art_root, art, cx, cy, aw * TRAY_PX, ah * TRAY_PX))
        for child in thing.get("children", []):
            draw(child, x, y, scale)

    for thing in piece.roots(stretch) + stretch.things():
        draw(thing, 0, 0, 1)
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{w:.0f}" height="{h:.0f}" viewBox="0 0 {w:.1f} {h:.1f}">
  <!-- The road piece {piece.kind} in the road builder's tray: its ground line and its scenery. -->
  <defs><clipPath id="card"><rect x="2" y="2" width="{w - 4:.1f}" height="{h - 4:.1f}" rx="16"/></clipPath></defs>
  <g clip-path="url(#card)">
    <rect width="{w:.1f}" height="{h:.1f}" fill="#A8DDF5"/>
    <path d="M{line} L{w:.1f} {h:.1f} L0 {h:.1f} Z" fill="{ROAD_THEME.ground}"/>
    <path d="M{line}" fill="none" stroke="{ROAD_THEME.grass[1]}" stroke-width="8" stroke-linejoin="round"/>
    <path d="M{line}" fill="none" stroke="#2B2B3A" stroke-width="2" stroke-linejoin="round"/>
    {"".join(pictures)}
  </g>
  <rect x="2" y="2" width="{w - 4:.1f}" height="{h - 4:.1f}" rx="16" fill="none" stroke="#2B2B3A" stroke-width="4"/>
</svg>
'''


def write(repo, pieces):
    """Writes the template and tray picture of every piece offered to the road builder,
    removing those of pieces no longer offered."""
    out = os.path.join(repo, "content", "resources", "Prefabs", "Road")
    art_root = os.path.join(repo, "content", "art")
    os.makedirs(out, exist_ok=True)
    os.makedirs(os.path.join(art_root, "road"), exist_ok=True)
    for old in glob.glob(os.path.join(out, "*.json")) + glob.glob(os.path.join(art_root, "road", "*.svg")):
        os.remove(old)
    shutil.rmtree(os.path.join(art_root, "kit", "road"), ignore_errors=True)
    for name, cls in sorted(pieces.items()):
        if not cls.road_places:
            continue
        piece = cls()
        if abs(piece.length - PLACE * piece.road_places) > 1e-6:
            raise ValueError(f"road piece {name} is {piece.length} long; {piece.road_places} places are "
                             f"{PLACE * piece.road_places}")
        key = snake(name)
        art_dir = os.path.join(art_root, "kit", "road", key)
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump(template(piece, art_dir, f"Textures/kit/road/{key}"), f, indent=1, ensure_ascii=False)
            f.write("\n")
        with open(os.path.join(art_root, "road", key + ".svg"), "w") as f:
            f.write(tray_svg(piece, art_root))
