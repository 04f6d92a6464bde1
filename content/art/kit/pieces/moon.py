"""The moon's road: craters to roll through, low-gravity zones where the car floats among
drifting stars, and big fans whose wind pushes balloons and the car along. The pictures are
in content/art/exp6/ (Textures/exp6/)."""
import math

from kit.piece import ROAD_LEVEL_PAD, Piece, eased

PAD = ROAD_LEVEL_PAD
TEX = "Textures/exp6/"
BALLOON_TINTS = [[1, 0.55, 0.78, 1], [1, 0.79, 0.24, 1], [0.44, 0.88, 0.91, 1], [0.66, 0.55, 0.96, 1]]


def _zone(at, x0, x1, top, bottom=-4.0, gravity=0.25):
    """A low-gravity zone from x0 to x1, from below the road up to `top`, lit by its glow from
    the road up."""
    w = x1 - x0
    return {"name": at.name("Low Gravity"), "position": [round((x0 + x1) / 2, 3), round((top + bottom) / 2, 3), 0],
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [round(w, 3), round(top - bottom, 3)]},
                           {"type": "LowGravityZone", "_Gravity": gravity}],
            "children": [{"name": "Glow", "position": [0, round(top / 2 - (top + bottom) / 2, 3), 0],
                          "scale": [round(w / 4, 3), round(top / 4, 3), 1],
                          "components": [{"type": "SpriteRenderer", "sprite": TEX + "low_gravity", "sortingOrder": -7}]}]}


def _fan(at, x, template="Wind Fan", **fields):
    """A fan standing on the road at x (the foot of its stand 1.95 below its centre); "Wind Fan"
    blows straight along the road for 18 units, "Tilted Wind Fan" up at 50 degrees for 12 from
    the road just ahead of it. `fields` are set on its WindFan (force=8 sets _Force)."""
    extra = {"set": {"": {f"WindFan._{k.title()}": v for k, v in fields.items()}}} if fields else {}
    return at.scenery(template, x, 1.95, **extra)


def _balloon(at, x, y, k):
    """A balloon resting in the air: the fan's wind carries it off, a bump sets it rising."""
    return {"name": at.name("Balloon"), "position": [round(x, 3), round(y, 3), 0],
            "components": [{"type": "SpriteRenderer", "sprite": "Textures/scenery/balloon", "sortingOrder": 14,
                            "color": BALLOON_TINTS[k % len(BALLOON_TINTS)]},
                           {"type": "CircleCollider2D", "radius": 0.6, "offset": [0, 0.22]},
                           {"type": "Rigidbody2D", "mass": 2, "gravityScale": 0, "angularDrag": 2, "drag": 0.6},
                           {"type": "Balloon"},
                           {"type": "TapAnswer", "_Answer": "Wobble", "_Clip": "balloon_wobble"}]}


class FanBalloons(Piece):
    """A fan at the side of a flat road: as the car comes into its wind it starts, and blows
    the car and a row of balloons along."""
    length = 24.0
    road_places = 2

    def things(self, at):
        fan = _fan(at, 2.0)
        balloons = [_balloon(at, x, 1.8 + 1.1 * (k % 2), k) for k, x in enumerate((7.0, 10.0, 13.0, 16.0))]
        return [fan] + balloons


class FanCrater(Piece):
    """A wide crater with a fan on its near rim blowing over it: its wind carries the car up the
    far side as the climb slows it, past stars floating over the middle."""
    length = 30.0

    def ground(self):
        return [(0.0, 0.0), (4.0, 0.0)] + eased(4.0, 22.0, -2.5, 22) + [(self.length, 0.0)]

    def things(self, at):
        stars = [at.scenery("Floating Star", x, 0, y=y) for x, y in ((12.0, 1.6), (15.0, 2.4), (18.0, 1.6))]
        return [_fan(at, 2.0)] + stars


class StarCraters(Piece):
    """Low gravity over three crater rims: each rim throws the car up into a long slow float
    among the stars."""
    length = 42.0

    def ground(self):
        pts = [(0.0, 0.0), (3.0, 0.0)]
        for k in range(3):
            pts += eased(3.0 + 12.0 * k, 12.0, 1.0, 12)
        return pts + [(self.length, 0.0)]

    def things(self, at):
        stars = [at.scenery("Floating Star", x, 0, y=y) for x, y in
                 ((8.0, 3.2), (12.0, 4.8), (18.0, 3.6), (22.0, 5.4), (28.0, 4.0), (32.0, 5.6), (37.0, 3.0))]
        return [_zone(at, 2.0, 40.0, 12.0)] + stars


class StarRamp(Piece):
    """A rocket-pad ramp into low gravity: the car sails a long way through a ring of stars
    and floats down onto the road."""
    length = 40.0
    dressing = False

    def ground(self):
        return [(0.0, 0.0), (2.0, 0.0), (10.0, 2.2), (10.6, 2.2), (11.2, 0.0), (self.length, 0.0)]

    def things(self, at):
        ramp = at.sprite("Launch Ramp", 6.3, 1.1, "Textures/kit/art/ramp", -4, [1.5, 1.5, 1])
        stars = [at.scenery("Floating Star", 20 + 6 * math.cos(a), 0, y=5.5 + 2.5 * math.sin(a))
                 for a in (math.pi * k / 3 for k in range(6))]
        return [ramp, _zone(at, 9.0, 38.0, 14.0)] + stars


class FanZone(Piece):
    """A fan blowing up into low gravity: the car rises up the wind and floats on through the
    stars over the road beyond it."""
    length = 36.0

    def things(self, at):
        stars = [at.scenery("Floating Star", x, 0, y=y) for x, y in ((17.0, 4.6), (21.0, 5.8), (25.0, 6.6), (29.0, 6.2))]
        return [_zone(at, 3.0, 35.0, 14.0), _fan(at, 2.0, "Tilted Wind Fan", force=20, speed=30)] + stars
