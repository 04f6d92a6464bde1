"""Turns an adventure description (a theme and pieces from left to right) into its scene file
and ground pictures. The road starts with a flat lead-in where the car drops in, then every
piece in turn, then a flat run-out with the finish."""
import math
import os

import adventure_kit
from kit import ground
from kit.piece import ROAD_LEVEL_PAD, Stretch, line_y, picture
from kit.pieces.hills import Flat

LEFT = -20.0          # the road's left wall
START_END = 10.0      # the lead-in ends here; the car starts at x = -10
WALL_TOP = 14.0
FINISH_AFTER = 22.0   # the finish stands this far past the last piece, its trigger 10 before it
RUN_OUT = 52.0        # flat road past the last piece, so that a finished car rolls out on screen


def check_piece(piece):
    """A piece enters and leaves flat at road level, left to right: what lets any order drive."""
    pts = piece.ground()
    where = f"piece {piece.kind}"
    if pts[0] != (0.0, 0.0) or abs(pts[-1][0] - piece.length) > 1e-6 or pts[-1][1] != 0.0:
        raise ValueError(f"{where}: its ground must run from (0, 0) to ({piece.length}, 0)")
    if any(x1 < x0 for (x0, _), (x1, _) in zip(pts, pts[1:])):
        raise ValueError(f"{where}: its ground goes back to the left")
    ends = (ROAD_LEVEL_PAD, piece.length - ROAD_LEVEL_PAD)
    if any(abs(line_y(pts, x)) > 1e-9 for x in ends) or \
            any(abs(y) > 1e-9 for x, y in pts if x < ends[0] or x > ends[1]):
        raise ValueError(f"{where}: it must be flat at road level for {ROAD_LEVEL_PAD} unit at each end")


def lay_out(pieces):
    """Each piece's start x along the road, and the road's whole ground line with its walls."""
    starts, chain, x = [], [(LEFT, WALL_TOP), (LEFT, 0.0), (START_END, 0.0)], START_END
    for piece in pieces:
        check_piece(piece)
        starts.append(x)
        for px, py in piece.ground()[1:]:
            chain.append((round(x + px, 3), round(py, 3)))
        x += piece.length
    right = x + RUN_OUT
    chain += [(right, 0.0), (right, WALL_TOP)]
    return starts, chain, x


TAP_CLEARANCE = 2.0    # a picture that answers a tap keeps this far from every prop, so that no
                       # finger meant for the one lands on the other


def spread(dressing, chain, left, right, bare, props, names):
    """The theme's pictures along the road, kept off the pieces that want none."""
    out = []
    x = left + dressing.first
    taken = [o["position"][0] for o in props]
    while x < right:
        near_prop = dressing.tap and any(abs(x - p) < TAP_CLEARANCE for p in taken)
        if not near_prop and not any(a <= x <= b for a, b in bare):
            o = {"name": f"{dressing.name} {names.setdefault(dressing.name, 0)}",
                 "position": [round(x, 3), round(dressing.height if dressing.height is not None
                                                 else line_y(chain, x) + dressing.lift, 3), 0],
                 "components": [{"type": "SpriteRenderer", "sprite": dressing.texture,
                                 "sortingOrder": dressing.order}]}
            names[dressing.name] += 1
            if dressing.scale is not None:
                o["scale"] = dressing.scale
            if dressing.tap:
                adventure_kit.tappable(o, *dressing.tap)
            out.append(o)
        x += dressing.every
    return out


def placed(things, x):
    """A piece's things moved from the piece's own units to the road's."""
    for o in things:
        position = o.setdefault("position", [0, 0, 0])
        position[0] = round(position[0] + x, 3)
    return things


def build(repo, scene, theme, pieces, scenes_dir=None):
    """Writes content/scenes/SCENE.json and content/art/<theme.art>/ground_*.svg; with
    `scenes_dir`, only the scene, there, without ground pictures (a test road)."""
    starts, chain, end = lay_out(pieces)
    right = chain[-1][0]
    names = {}
    props, machines, solids, backdrops = [], [], [], []
    for p, x in zip(pieces, starts):
        at = Stretch(p, names, x)
        props += placed(at.things(), x)
        machines += placed(p.roots(at), x)
        solids += [dict(s, points=[(round(px + x, 3), py) for px, py in s["points"]]) for s in p.solids()]
        backdrops += [([(round(px + x, 3), py) for px, py in outline], fill) for outline, fill in p.backdrops()]
    finish_x = end + FINISH_AFTER
    if theme.fireworks:
        run_out = Stretch(Flat(RUN_OUT), names)
        props += placed([run_out.scenery("Fireworks", x, 0.7) for x in (FINISH_AFTER - 4, FINISH_AFTER + 5)], end)
    tiles = []
    if scenes_dir is None:
        tiles = ground.draw(theme, chain, LEFT, right, os.path.join(repo, "content", "art", theme.art),
                            f"Textures/{theme.art}", f"Ground of {scene}", solids, backdrops)

    bare = [(x, x + p.length) for p, x in zip(pieces, starts) if not p.dressing]
    scenery = []
    for d in theme.dressing:
        scenery += spread(d, chain, LEFT, right, bare, props, names)
    if theme.ends:
        scenery.append(picture("Left Cliff", (LEFT - 1.8, 4.0), theme.ends, -4, 2))
        scenery.append(picture("Right Cliff", (right + 1.8, 4.0), theme.ends, -4, 2, flip=True))
    if theme.start_sign:
        scenery.append(picture("Start Sign", (LEFT + 3.8, theme.start_sign_lift), theme.start_sign, -9))

    objects = [adventure_kit.follow_camera(theme.sky, LEFT, right, theme.camera_low, theme.camera_high)]
    for layer in theme.far:
        objects.append({"name": layer.name, "position": [-6, 3, 0],
                        "components": [{"type": "ParallaxLayer", "factor": list(layer.factor)}],
                        "children": [picture(f"{layer.name} {k}" if len(layer.sprites) > 1 else layer.name,
                                             (sx, sy), tex, order, scale, flip=flip)
                                     for k, (tex, sx, sy, order, scale, flip) in enumerate(layer.sprites)]})
    objects += adventure_kit.controller_objects()
    objects.append({"name": "Terrain", "tag": "Terrain",
                    "components": [{"type": "EdgeCollider2D", "points": [list(p) for p in chain], "friction": 0.9}]})
    objects += [{"name": s["name"], "tag": "Terrain",
                 "components": [{"type": "EdgeCollider2D", "points": [list(pt) for pt in s["points"] + s["points"][:1]],
                                 "friction": 0.9}]} for s in solids]
    objects.append({"name": "Ground Art", "children": tiles})
    if theme.hills:
        count = math.ceil((right - LEFT + 40) / 20)
        objects.append({"name": "Hills", "components": [{"type": "ParallaxLayer", "factor": [0.4, 0]}],
                        "children": [picture(f"Hills {k:02d}", (LEFT - 10 + 20 * k, theme.hills_y), theme.hills, -20,
                                             2, flip=bool(k % 2)) for k in range(count)]})
    objects.append({"name": "Scenery", "children": scenery})
    if theme.clouds:
        objects.append({"name": "Clouds", "children": [
            {"template": "Prefabs/Scenery/Cloud", "name": f"Cloud {k}", "position": [LEFT - 4 + 7 * k, 8, 0],
             "scale": 0.7 if k % 2 else 1} for k in range(theme.clouds)]})
    objects += machines
    objects.append({"name": "Props", "children": props})
    finish, pre = adventure_kit.finish_line(finish_x, finish_x - 10)
    objects += [pre, finish, adventure_kit.ui_root(adventure_kit.home_button())]
    adventure_kit.write_scene(scenes_dir or os.path.join(repo, "content", "scenes"), scene, objects)
    return finish_x
