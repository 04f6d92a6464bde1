"""The harbour's pieces: quays and water. An up-draft, a pool with floating things, a river the
boat ferries the car over, a creek the bubbles float it over, a run-up and a booster strip, a
rocket pick-up, a magnet loop up a wall and along a ceiling, a glass pipe through a tank of
water, and balloons. Fish swim in every water. Water bodies, the boat and the loop's parts name
each other by path, so they stand at the scene's root (one of each kind in a scene)."""
import math

import adventure_kit
from kit.piece import Piece, picture

TEX = "Textures/exp2/"
METAL = "#9FB4C7"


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


def trigger(name, pos, size, extra=()):
    return {"name": name, "position": [round(pos[0], 3), round(pos[1], 3), 0],
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": list(size)}] + list(extra)}


def fish_touch(scale, least_size):
    # A small fish keeps a tap area of a finger's size (1.6 units across) however small it is
    # drawn: `scale` is its holder's, `least_size` the smallest it makes itself when it swims.
    return round(max(1.0, 0.8 / (scale * least_size)), 3)


def school(at, name, pos, scale, reach, rise):
    # A mother fish and her young swimming about `pos`: `reach` to each side, `rise` up and
    # down. The young keep their place behind her and drift up to a unit above it.
    return at.scenery("Fish School", pos[0], 0, pos[1], name=name, scale=scale,
                      set={"Mother": {"Fish._MinRange": [-2 * reach, -rise], "Fish._MaxRange": [2 * reach, rise],
                                      "CircleCollider2D.radius": fish_touch(scale, 1.1)}})


def lone_fish(at, name, pos, scale, reach, rise):
    # The fish sets its own size when it swims; the holder keeps it small for shallow water.
    fish = at.scenery("Fish", 0, 0, 0, name="Fish",
                      set={"": {"Fish._MinRange": [-2 * reach, -rise], "Fish._MaxRange": [2 * reach, rise],
                                "CircleCollider2D.radius": fish_touch(scale, 0.5)}})
    return {"name": name, "position": [round(pos[0], 3), round(pos[1], 3), 0], "scale": scale, "children": [fish]}


def reeds(name, x):
    return picture(name, (x, 0.55), TEX + "reeds", 62)


class Updraft(Piece):
    """A column of rising air over a vent: it lifts a car driving through, and a car lifted
    high enough eats the coins up in it."""
    road_places = 1

    def things(self, at):
        x = 6.0
        out = [at.scenery("Updraft", x, 4.5, name="Updraft", scale=[2.0, 1]),
               at.sprite("Updraft Vent", x, 0.05, TEX + "vent", 4)]
        return out + [at.scenery("Coin", x + dx, 0, dy, name=f"Updraft Coin {k}")
                      for k, (dx, dy) in enumerate([(-1.5, 4.2), (0, 5.4), (1.5, 4.2)])]


class Pool(Piece):
    """A pool with crates, a ball and a duck floating on it, and fish below."""
    length = 17.0
    BANKS = (1.0, 16.0)

    def ground(self):
        a, b = self.BANKS
        return [(0.0, 0.0), (a, 0.0), (a + 3.5, -2.6), (b - 3.5, -2.6), (b, 0.0), (self.length, 0.0)]

    def things(self, at):
        a, b = self.BANKS
        return [school(at, "Pool Fish", ((a + b) / 2, -1.8), 0.45, 2.5, 0.2),
                reeds("Pool Reeds 0", a - 0.6), reeds("Pool Reeds 1", b + 0.8)]

    def roots(self, at):
        a, b = self.BANKS
        things = [
            floater("Crate 1", (a + 4.2, 0.2), TEX + "crate", {"type": "BoxCollider2D", "size": [1.0, 1.0]}, (1, 1), 15),
            floater("Ball", (a + 7.0, 0.2), TEX + "ball", {"type": "CircleCollider2D", "radius": 0.45}, (0.9, 0.9), 6),
            floater("Duck", (a + 9.4, 0.2), TEX + "duck", {"type": "BoxCollider2D", "size": [1.1, 0.8]}, (1.1, 0.8), 5),
            floater("Crate 2", (a + 11.7, 0.2), TEX + "crate", {"type": "BoxCollider2D", "size": [1.0, 1.0]}, (1, 1), 15)]
        return [water("Pool Water", a + 0.3, b - 0.3, -0.3, -2.6, shape="BottomEllipse"),
                {"name": "Pool Things", "children": things}]


class River(Piece):
    """A river between two quays that the boat ferries the car over. Its far end is a ramp out
    of the water, under where the ferry lands: a car that misses the ferry drives out there."""
    length = 30.0
    QUAYS, BED, RAMP = (1.0, 29.0), -2.2, 4.5
    given_back = ("@Boat[m_State=Move]", "@Boat[m_State=Wait]")

    def ground(self):
        a, b = self.QUAYS
        return [(0.0, 0.0), (a, 0.0), (a, self.BED), (b - self.RAMP, self.BED), (b, 0.0), (self.length, 0.0)]

    def things(self, at):
        a, b = self.QUAYS
        return [school(at, "River Fish", ((a + b) / 2 - 3, -1.75), 0.45, 5.0, 0.15),
                lone_fish(at, "River Fish Alone", (b - 6, -1.3), 0.4, 3.0, 0.2),
                reeds("River Reeds 0", a - 1.2), reeds("River Reeds 1", b + 1.4),
                picture("Mooring Post 0", (a - 0.6, 0.6), TEX + "post", -2),
                picture("Mooring Post 1", (b + 0.6, 0.6), TEX + "post", -2)]

    def roots(self, at):
        # The boat waits at the left quay with its deck level with it. The car brakes once it is
        # wholly aboard (the boarding trigger lies a car's length past the stern, so that no
        # wheel is left on the quay when the boat casts off) and slides to a stop on the rough
        # deck; at the right quay it drives off over the bow, clear of the trigger at the stern
        # that waits for a car coming back. Its landings are world x.
        a, b = self.QUAYS
        half = 7.0
        left, right = a + half + 0.05, b - half - 0.05
        cy = self.BED + 1.1
        boat = {"name": "Boat", "position": [left, cy, 0],
                "components": [
                    {"type": "BoxCollider2D", "size": [2 * half, 0.5], "offset": [0, -cy - 0.25], "friction": 3},
                    {"type": "Rigidbody2D", "bodyType": "Static", "mass": 3000, "freezeRotation": True, "drag": 0.4},
                    {"type": "Boat", "_ExitTri": "Boat/Deck", "_Left": "Boat/Board Left", "_Right": "Boat/Board Right",
                     "_MinX": round(at.x0 + left, 3), "_MaxX": round(at.x0 + right, 3)}],
                "children": [
                    picture("Hull", (0, 0), TEX + "boat", 20, 2),
                    {"name": "Keel", "position": [0, -0.25, 0],
                     "components": [{"type": "BoxCollider2D", "size": [2 * half - 0.2, 1.6], "friction": 0}]},
                    trigger("Deck", (0, -cy + 0.8), (2 * half, 1.5)),
                    trigger("Board Left", (-half + 0.25, -cy + 1.0), (0.4, 2.0)),
                    trigger("Board Right", (-half + 6.8, -cy + 1.0), (0.5, 2.0))]}
        return [water("River Water", a, b, -0.3, self.BED, waves=3), boat]


class Creek(Piece):
    """A creek by a waterfall. Bubbles form at the near bank one after another, so that whenever
    a car comes one is there to take it; each floats it over the creek, past coins only a car in
    a bubble reaches, and bursts above the far bank. A car they miss splashes through."""
    length = 12.0
    BANKS, BED, SLOPE = (2.0, 10.0), -1.3, 3.0
    given_back = ("@Car[m_ControlState=SystemControl]", "@Car[m_ControlState=PlayerControl]")

    def ground(self):
        a, b = self.BANKS
        return [(0.0, 0.0), (a, 0.0), (a + self.SLOPE, self.BED), (b - self.SLOPE, self.BED), (b, 0.0),
                (self.length, 0.0)]

    def things(self, at):
        # The harbour's bubbles keep their full size all the while they can take a car (they fade
        # in instead of growing: a car caught in a growing bubble would grow with it), and their
        # delays share out the 8.5 s round between the three. A short spring from the car's
        # balance point holds it in the middle of its bubble and level.
        a, b = self.BANKS
        bubbles = [at.scenery("Bubble", 0.5, 0, 2.6, name=f"Bubble {k}", scale=2.0,
                              set={"Bubble": {"Bubble._Delay": delay, "Animator.controller": "Animations/harbour_bubble",
                                              "SpringJoint2D.distance": 0.1,
                                              "SpringJoint2D.connectedAnchor": [0.1, -0.6]}})
                   for k, delay in enumerate([0.1, 2.93, 5.77])]
        aloft = [at.scenery("Coin", a + dx, 0, y, name=f"Bubble Ride Coin {k}")
                 for k, (dx, y) in enumerate([(1.0, 7.4), (3.5, 7.7), (6.0, 7.9)])]
        return [{"name": "Bubbles", "children": bubbles},
                at.scenery("Waterfall", (a + b) / 2, 0, 3.6, name="Waterfall"),
                lone_fish(at, "Creek Fish", ((a + b) / 2 + 1, -0.85), 0.35, 1.8, 0.1)] + aloft

    def roots(self, at):
        a, b = self.BANKS
        return [water("Creek Water", a + 0.3, b - 0.3, -0.3, self.BED, shape="BottomEllipse"),
                picture("Falls Rock", ((a + b) / 2, 3.3), TEX + "falls_rock", -7)]


class Booster(Piece):
    """A run-up and a booster strip that shoots the car on."""
    length = 26.0

    def roots(self, at):
        run_up = {"name": "Run-up", "position": [9.0, -0.14, 0],
                  "components": [{"type": "SpriteRenderer", "sprite": TEX + "runup", "sortingOrder": -1},
                                 {"type": "BoxCollider2D", "size": [8.0, 0.3], "friction": 0.9}]}
        strip = {"name": "Booster", "position": [18.0, -0.14, 0],
                 "components": [{"type": "SpriteRenderer", "sprite": TEX + "booster", "sortingOrder": -1},
                                {"type": "BoxCollider2D", "size": [10.0, 0.3], "friction": 0.9},
                                {"type": "Booster", "_Direction": "Right", "_Force": 0.8, "_PreAcc": "Run-up"}]}
        return [run_up, strip]


def rocket(x):
    return {"name": "Rocket", "position": [x, 1.7, 0],
            "components": [{"type": "SpriteRenderer", "sprite": TEX + "rocket", "sortingOrder": 12},
                           {"type": "BoxCollider2D", "isTrigger": True, "size": [1.6, 2.4]},
                           {"type": "RocketPickup", "_Right": True, "_DoubleDir": True, "_Rate": 0.6}]}


class Rocket(Piece):
    """A rocket to pick up: it kicks the car on, over whatever lies ahead."""
    road_places = 1

    def roots(self, at):
        return [rocket(6.0)]


def arc(cx, cy, r, a0, a1, n=8):
    """Points of a circle arc from angle a0 to a1 (degrees), ends included."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def rounded(points):
    return [(round(x, 3), round(y, 3)) for x, y in points]


class MagnetLoop(Piece):
    """A loop the car drives up a wall, along the ceiling and down, held by a magnet track:
    kicked by the rocket just before it, the car flies over the shaft under the loop's left wall
    into it. The track lets go over the shaft, which the car drops into and drives out of through
    the chute under the loop."""
    length = 80.0
    ROCKET = 6.0
    PIT = (19.0, 35.0)           # the shaft under the left wall
    WALLS = (20.0, 46.0)         # faces of the loop's left and right walls
    TOP, BEND = 13.0, 5.0        # underside of its ceiling; radius of its corners
    CHUTE, SLAB_UNDER = -9.5, -3.0

    def ground(self):
        (p0, _), (_, b) = self.PIT, self.WALLS
        ramp = [(b + 6 + 26 * i / 10, self.CHUTE * (1 + math.cos(math.pi * i / 10)) / 2) for i in range(1, 11)]
        # A low kicker at the shaft's near edge lifts a kicked car over it.
        return rounded([(0.0, 0.0), (p0 - 4.0, 0.0), (p0, 0.4), (p0, self.CHUTE), (b + 6, self.CHUTE)] + ramp +
                       [(self.length, 0.0)])

    def solids(self):
        # The loop's floor: a slab over the chute, curving up into the right wall. Its near end is
        # one ramp down into the shaft, with no steep face: a car falling onto it slides in.
        (_, p1), (a, b) = self.PIT, self.WALLS
        top, bend = self.TOP, self.BEND
        slab = [(p1, self.SLAB_UNDER), (b - bend, 0.0)]
        slab += arc(b - bend, bend, bend, 270, 360, 12)[1:]
        slab += [(b, top - bend)]
        slab += arc(b - bend, top - bend, bend, 0, 90, 12)[1:]
        slab += [(a + bend, top)]
        slab += arc(a + bend, top - bend, bend, 90, 180, 12)[1:]
        slab += [(a, 3.5), (a - 1.5, 3.5), (a - 1.5, top + 1.2), (b + 2, top + 1.2), (b + 2, self.SLAB_UNDER)]
        return [{"name": "Magnet Loop", "points": rounded(slab), "fill": METAL, "track": len(slab) - 4}]

    def backdrops(self):
        # The cave wall behind the chute follows the ramp out of it; the loop's inside is pale.
        (p0, _), (a, b) = self.PIT, self.WALLS
        ramp = [(b + 6 + 26 * i / 20, self.CHUTE * (1 + math.cos(math.pi * i / 20)) / 2) for i in range(21)]
        return [(rounded([(p0, 0.0)] + ramp[::-1] + [(p0, self.CHUTE)]), "#B98350"),
                (rounded([(a - 1.5, self.TOP + 1.2), (b + 2, self.TOP + 1.2), (b + 2, 0.0), (a - 1.5, 0.0)]), "#DCE8F2")]

    def things(self, at):
        b = self.WALLS[1]
        chute = [at.scenery("Coin", b + dx, 0, self.CHUTE + 1.8) for dx in (-8, -4, 0)]
        return chute + [at.scenery("Coin", b + dx, 1.8) for dx in (10, 14)]

    def roots(self, at):
        (p0, _), (a, b) = self.PIT, self.WALLS
        return [rocket(self.ROCKET),
                trigger("Magnet Track", (b - 4, 1.6), (3.0, 2.6),
                        [{"type": "MagnetTrackTwoExits", "_ExitTri": "Magnet Exit", "_ExitTri2": "Chute Exit"}]),
                trigger("Magnet Exit", (a + 1.5, 5.0), (3.0, 1.0)),
                trigger("Chute Exit", ((p0 + b + 6) / 2, (self.CHUTE + self.SLAB_UNDER) / 2),
                        (b + 6 - p0, self.SLAB_UNDER - self.CHUTE)),
                picture("Magnet Sign", ((a + b) / 2, self.TOP / 2), TEX + "magnet", -3, 1.5)]


class Pipe(Piece):
    """Down into a glass pipe through a tank of water, with fish about it, and up again. The
    tank's walls are high enough that a car coming fast goes into the pipe and not over them."""
    length = 52.0
    TANK, FLOOR, ROOF, RAMP = (2.0, 50.0), -4.2, 1.2, 12.0

    def ground(self):
        (t0, t1), f, r = self.TANK, self.FLOOR, self.RAMP
        down = [(t0 + r * i / 10, f * (1 - math.cos(math.pi * i / 10)) / 2) for i in range(0, 11)]
        up = [(t1 - r + r * i / 10, f * (1 + math.cos(math.pi * i / 10)) / 2) for i in range(0, 11)]
        return rounded([(0.0, 0.0)] + down + up + [(self.length, 0.0)])

    def walls(self):
        (t0, t1), r = self.TANK, self.RAMP
        return t0 + r + 3, t1 - r - 3

    def solids(self):
        x0, x1, roof = *self.walls(), self.ROOF
        return [{"name": "Pipe Roof", "points": rounded([(x0, roof), (x1, roof), (x1, roof + 0.25), (x0, roof + 0.25)]),
                 "fill": METAL}] + \
            [{"name": name, "points": rounded([(a, roof), (b, roof), (b, roof + 3.5), (a, roof + 3.5)]), "fill": METAL}
             for name, a, b in (("Tank Wall Left", x0 - 0.8, x0), ("Tank Wall Right", x1, x1 + 0.8))]

    def things(self, at):
        x0, x1 = self.walls()
        mid = (x0 + x1) / 2
        inside = [at.scenery("Coin", x0 + dx, 0, self.FLOOR + 1.8) for dx in (3, 7, 11, 15)]
        return inside + [school(at, "Tank Fish", (mid, -1.6), 0.8, 5.0, 2.0),
                         lone_fish(at, "Tank Fish Alone", (mid + 4, 0.2), 0.7, 4.0, 1.5)]

    def roots(self, at):
        x0, x1 = self.walls()
        f, roof = self.FLOOR, self.ROOF
        return [water("Tank Water", x0, x1, roof + 1.2, f - 1.0, waves=2),
                picture("Pipe", ((x0 + x1) / 2, (f + roof + 0.25) / 2), TEX + "pipe", 61, 2),
                # Both ends reach from the pipe's floor to its roof: a car may come in flying.
                trigger("Pipe Mouth", (x0 + 0.5, (f + roof) / 2), (1.0, roof - f),
                        [{"type": "PipeEntrance", "_Water": "Tank Water"}]),
                trigger("Pipe End", (x1 - 0.5, (f + roof) / 2), (1.0, roof - f),
                        [{"type": "PipeExit", "_Water": "Tank Water"}])]


class HarbourBalloons(Piece):
    """Five balloons floating free over the quay; the car bumps them up and away."""
    length = 30.0

    def roots(self, at):
        out = []
        for k, colour in enumerate(["red", "yellow", "blue", "red", "blue"]):
            balloon = {"name": f"Balloon {k}", "position": [14 + k * 3.2, 1.4 + (k % 2) * 1.1, 0],
                       "components": [{"type": "SpriteRenderer", "sprite": f"{TEX}balloon_{colour}", "sortingOrder": 14},
                                      {"type": "CircleCollider2D", "radius": 0.55, "offset": [0, 0.25]},
                                      {"type": "Rigidbody2D", "mass": 2, "gravityScale": 0, "angularDrag": 2},
                                      {"type": "Balloon"},
                                      {"type": "TapAnswer", "_Answer": "Wobble", "_Clip": "balloon_wobble"}]}
            out.append(adventure_kit.finger_area(balloon, {"type": "CircleCollider2D", "radius": 0.8,
                                                           "offset": [0, 0.25]}, f"Balloon {k}"))
        return out
