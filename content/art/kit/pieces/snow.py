"""The snowy mountain's road ("exp4"): a frozen lake and an icy hillside that the car skids
over (Prefabs/Snow/Ice), a conveyor belt up to a ledge and one across a crevasse that carry it
(Prefabs/Snow/Conveyor Belt), snowmen, and the snow that falls over it all."""
import math

from kit.piece import ROAD_LEVEL_PAD, Piece, eased

PAD = ROAD_LEVEL_PAD
TEX = "Textures/exp4/"
ICE_ABOVE = 0.04   # the ice lies this far over the ground line, so that a wheel meets the ice alone
BELT_LENGTH = 12.0  # the belt template's band, end to end


def _ice(at, name, points, **ice):
    """A copy of the ice over `points` (the piece's ground line there), raised by ICE_ABOVE."""
    fields = {"EdgeCollider2D.points": [[round(x, 3), round(y + ICE_ABOVE, 3)] for x, y in points]}
    fields.update({f"IceSlide.{k}": v for k, v in ice.items()})
    return {"template": "Prefabs/Snow/Ice", "name": at.name(name), "position": [0, 0, 0], "set": {"": fields}}


def _belt(at, name, start, end, speed):
    """A copy of the belt lying from `start` to `end` (two points of the ground line, BELT_LENGTH apart)."""
    (x0, y0), (x1, y1) = start, end
    angle = math.degrees(math.atan2(y1 - y0, x1 - x0))
    return {"template": "Prefabs/Snow/Conveyor Belt", "name": at.name(name),
            "position": [round((x0 + x1) / 2, 3), round((y0 + y1) / 2, 3), 0], "rotation": round(angle, 3),
            "set": {"": {"ConveyorBelt._Speed": speed}}}


def _snowman(at, x, scale=1.0):
    """A snowman on the road's edge; a tap makes it wobble."""
    o = at.sprite("Snowman", x, at.ground_y(x) + 1.28 * scale, TEX + "snowman", -8, scale)
    o["layer"] = "Touch"
    o["components"] += [{"type": "BoxCollider2D", "isTrigger": True, "size": [1.8, 2.6]},
                        {"type": "TapAnswer", "_Answer": "Wobble", "_Clip": "cloud_puff"}]
    return o


class FrozenLake(Piece):
    """Down a little bank onto a frozen lake, a long glide over the ice and up the far bank."""
    length = 24.0
    road_places = 2
    dressing = False

    def ground(self):
        return [(0.0, 0.0), (PAD, 0.0), (3.0, -1.0), (21.0, -1.0), (23.0, 0.0), (self.length, 0.0)]

    def things(self, at):
        banks = [(2.0, at.ground_y(2.0)), (3.0, -1.0), (21.0, -1.0), (22.0, at.ground_y(22.0))]
        return [_ice(at, "Lake Ice", banks),
                at.sprite("Lake", 12.0, -1.085, TEX + "ice_lake", -4),
                _snowman(at, 23.2, 0.8)]


class IcySlope(Piece):
    """Up a snowy rise and down its long icy side: a car that flies off the rise lands on the
    ice, and skids down and out over the flat."""
    length = 24.0
    road_places = 2

    TOP = 1.5

    def _down(self):
        return [(9.0 + 12.0 * i / 16, self.TOP * (1 + math.cos(math.pi * i / 16)) / 2) for i in range(17)]

    def ground(self):
        return [(0.0, 0.0), (PAD, 0.0)] + eased(PAD, 6.0, self.TOP, 6, half=True) + self._down() + \
            [(23.0, 0.0), (self.length, 0.0)]

    def things(self, at):
        return [_ice(at, "Slope Ice", self._down() + [(23.0, 0.0)]),
                at.sprite("Slope", 16.0, 0.565, TEX + "ice_slope", -4)]


class BeltUp(Piece):
    """A conveyor belt that carries the car up onto a snowy ledge, and a run down its far side."""
    length = 24.0
    road_places = 2

    RISE = 3.5
    FOOT = 1.5

    def _top(self):
        # The belt's upper end: BELT_LENGTH along the slope from its foot.
        run = math.sqrt(BELT_LENGTH ** 2 - self.RISE ** 2)
        return (self.FOOT + run, self.RISE)

    def ground(self):
        tx, ty = self._top()
        down = [(x, self.RISE + y) for x, y in eased(15.0, 8.0, -self.RISE, 12, half=True)]
        return [(0.0, 0.0), (PAD, 0.0), (self.FOOT, 0.0), (round(tx, 3), ty), (15.0, ty)] + down + [(self.length, 0.0)]

    def things(self, at):
        return [_belt(at, "Uphill Belt", (self.FOOT, 0.0), self._top(), 5)]


class BeltBridge(Piece):
    """A conveyor belt across a crevasse in the snow, carrying the car over to the far side."""
    length = 24.0
    road_places = 2

    def ground(self):
        return [(0.0, 0.0), (PAD, 0.0), (6.0, 0.0), (7.0, -2.5), (17.0, -2.5), (18.0, 0.0), (self.length, 0.0)]

    def things(self, at):
        return [_belt(at, "Bridge Belt", (6.0, 0.0), (18.0, 0.0), 6),
                _snowman(at, 21.0)]


class Snowmen(Piece):
    """Two snowmen beside the road, waving a child on."""
    road_places = 1

    def things(self, at):
        return [_snowman(at, 3.5), _snowman(at, 8.5, 0.85)]


class Snowfall(Piece):
    """Flat road where the snow begins to fall: a gentle snowfall that goes with the camera from
    here on. It hangs from the camera as it is when the adventure starts, so it must be the
    adventure's first piece."""
    road_places = 0

    def things(self, at):
        # Flakes are born all over the view and drift down slowly where they were born, so the
        # camera passes them as it passes the trees. The builder's camera starts at (-6, 3) and
        # this first piece at x = 10: the snowfall hangs round the camera's centre.
        cloud = {"name": at.name("Snow Cloud"), "position": [-16.0, 3.0, 0],
                 "components": [{"type": "ParticleSystem", "playOnAwake": True, "loop": True, "duration": 4,
                                 "emissionRate": 50, "startLifetime": 5, "lifetimeVariation": 0.3,
                                 "startSpeed": 0.25, "speedVariation": 1, "gravityModifier": 0.06,
                                 "startSize": 0.26, "sizeVariation": 0.5, "shape": "Circle", "radius": 19,
                                 "startColor": [1, 1, 1, 0.95], "colorOverLifetime": True, "endColor": [1, 1, 1, 0],
                                 "simulationSpace": "World", "maxParticles": 320,
                                 "sprite": TEX + "snowflake", "sortingOrder": 80}]}
        return [{"name": at.name("Snowfall"), "position": [0, 0, 0],
                 "components": [{"type": "ParallaxLayer", "factor": [1, 1]}],
                 "children": [cloud]}]
