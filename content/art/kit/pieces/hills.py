"""The shape of the road itself: flat road, hills, dips, bumps, waves, the ramp and the ledge.
Each takes `coins=N` for a row of coins over it."""
import math

from kit.piece import ROAD_LEVEL_PAD, Piece, eased

PAD = ROAD_LEVEL_PAD


class Flat(Piece):
    """Plain flat road."""
    road_places = 1

    def __init__(self, length=12.0, coins=0):
        super().__init__(coins)
        self.length = length


class Hill(Piece):
    """A smooth hill the car rolls over without leaving the ground."""
    road_places = 2

    def __init__(self, length=22, height=2.5, coins=0):
        super().__init__(coins)
        self.span, self.height, self.length = length, height, length + 2 * PAD

    def ground(self):
        return [(0.0, 0.0), (PAD, 0.0)] + eased(PAD, self.span, self.height, round(self.span)) + [(self.length, 0.0)]

    def coin_places(self):
        return [(x, self.height * (1 - math.cos(2 * math.pi * (x - PAD) / self.span)) / 2 + 1.3)
                for x, _ in super().coin_places()]


class Dip(Hill):
    """A wide hollow: down and up again."""

    def __init__(self, length=22, depth=2.5, coins=0):
        super().__init__(length, -depth, coins)


class Bump(Piece):
    """A short bump that kicks the car up."""
    road_places = 1

    def __init__(self, height=1.0, coins=0):
        super().__init__(coins)
        self.height = height

    def ground(self):
        return [(0.0, 0.0), (3.0, 0.0)] + eased(3.0, 6.0, self.height, 12) + [(12.0, 0.0)]


class Waves(Piece):
    """Rolling waves, up and down twice."""
    road_places = 2

    def __init__(self, length=22, height=1.2, coins=0):
        super().__init__(coins)
        self.span, self.height, self.length = length, height, length + 2 * PAD

    def ground(self):
        steps = round(self.span)
        waves = [(PAD + self.span * i / steps, self.height * math.sin(4 * math.pi * i / steps)) for i in range(1, steps)]
        return [(0.0, 0.0), (PAD, 0.0)] + waves + [(PAD + self.span, 0.0), (self.length, 0.0)]


class Ramp(Piece):
    """A wooden ramp that throws the car into the air, with coins to catch up there."""
    length = 24.0
    road_places = 2
    dressing = False

    def ground(self):
        return [(0.0, 0.0), (2.0, 0.0), (12.0, 3.0), (12.4, 3.0), (12.9, 0.0), (self.length, 0.0)]

    def things(self, at):
        planks = at.sprite("Ramp Planks", 7.45, 1.5, "Textures/kit/art/ramp", -4, 2)
        air = [at.scenery("Coin", x, 0, y) for x, y in [(14.5, 4.2), (16.5, 4.4), (18.5, 4.0)]]
        return [planks] + air


class Ledge(Piece):
    """Up onto a rocky ledge and a small drop off its edge."""
    length = 24.0
    road_places = 2

    def ground(self):
        return [(0.0, 0.0), (PAD, 0.0)] + eased(PAD, 10.0, 2.0, 10, half=True) + \
            [(21.0, 2.0), (21.3, 0.0), (self.length, 0.0)]

    def things(self, at):
        return [at.sprite("Ledge Rock", 20.3, 1.0, "Textures/kit/art/ledge", -4, 2)]
