"""The jungle river's road: rope bridges of hinged planks over the river and a creek, and bouncy
pads in a field and at the bottom of a hollow (templates Prefabs/Scenery/Rope Bridge and Bouncy
Pad, pictures in content/art/exp5/)."""
import math

from kit.piece import ROAD_LEVEL_PAD, Piece

ART = "Textures/exp5"
POST_UP = 1.1       # a bridge post's middle above the road
PAD_UP = -0.55      # a pad's middle below the road: its mat lies level with the road


class _Bridge(Piece):
    """A rope bridge across a bed `depth` deep between banks `bank` from either end of the piece.
    The bed's walls stand a little outside the bridge's ties, so that the planks swing free."""
    dressing = False
    bank, span, planks, depth, surface = 6.0, 12.0, 10, 3.5, 1.6  # surface: the water's, below the road

    def ground(self):
        a, b = self.bank - 0.2, self.bank + self.span + 0.2
        return [(0.0, 0.0), (a, 0.0), (a, -self.depth), (b, -self.depth), (b, 0.0), (self.length, 0.0)]

    def coin_places(self):
        return [(x, 0.5) for x, _ in super().coin_places()]

    def things(self, at):
        a, b = self.bank, self.bank + self.span
        bridge = at.scenery("Rope Bridge", a, 0, 0.0, set={"": {"RopeBridge._Span": self.span,
                                                              "RopeBridge._PlankCount": self.planks}})
        # River pictures are 4 x 2 units, their surface 0.2 below their top; they stand behind the
        # banks' earth, which hides their ends and whatever of them reaches below the bed.
        count = math.ceil((b - a + 0.4) / 4.0)
        first = (a + b) / 2 - 2.0 * (count - 1)
        water = [at.sprite("River", first + 4.0 * k, -self.surface - 0.8, f"{ART}/river", -7) for k in range(count)]
        posts = [at.sprite("Bridge Post", a - 0.35, POST_UP, f"{ART}/bridge_post", 6),
                 at.sprite("Bridge Post", b + 0.35, POST_UP, f"{ART}/bridge_post", 6)]
        return [bridge] + water + posts + self.banks(at, a, b)

    def banks(self, at, a, b):
        """What grows on the banks."""
        return [at.sprite("Big Leaf", a - 2.2, 1.3, f"{ART}/big_leaf", -4),
                at.sprite("Fern", b + 2.0, 0.6, f"{ART}/fern", -3)]


class RiverBridge(_Bridge):
    """The long rope bridge over the jungle river, with a parrot watching from the far post."""
    length = 24.0
    road_places = 2

    def banks(self, at, a, b):
        parrot = at.sprite("Parrot", b + 0.4, POST_UP + 2.3, f"{ART}/parrot", 7)
        return super().banks(at, a, b) + [parrot]


class CreekBridge(_Bridge):
    """A short rope bridge over a creek between two flowers."""
    length = 12.0
    road_places = 1
    bank, span, planks, depth, surface = 2.0, 8.0, 7, 2.5, 1.1

    def banks(self, at, a, b):
        return [at.sprite("Hibiscus", a - 1.0, 0.75, f"{ART}/hibiscus", -3),
                at.sprite("Orchid", b + 0.9, 0.7, f"{ART}/orchid", -3)]


class BouncePads(Piece):
    """A field of three bouncy pads set into the road: the car bounces off the first and may
    land on another."""
    length = 24.0
    road_places = 2
    dressing = False

    def things(self, at):
        pads = [at.scenery("Bouncy Pad", x, PAD_UP) for x in (5.0, 12.0, 19.0)]
        flowers = [at.sprite("Hibiscus", 8.5, 0.75, f"{ART}/hibiscus", -3),
                   at.sprite("Orchid", 15.6, 0.7, f"{ART}/orchid", -3)]
        return pads + flowers


class PadHollow(Piece):
    """A hollow with a bouncy pad at its bottom that throws the car up and out."""
    length = 12.0
    road_places = 1
    depth = 1.5

    def ground(self):
        return [(0.0, 0.0), (ROAD_LEVEL_PAD, 0.0)] + _slope(ROAD_LEVEL_PAD, 4.0, 0.0, -self.depth) + \
            [(8.0, -self.depth)] + _slope(8.0, 11.0, -self.depth, 0.0) + [(self.length, 0.0)]

    def things(self, at):
        return [at.scenery("Bouncy Pad", 6.0, PAD_UP)]


def _slope(x0, x1, y0, y1, steps=8):
    """A smooth slope from (x0, y0) to (x1, y1), without its first point."""
    return [(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * (1 - math.cos(math.pi * i / steps)) / 2)
            for i in range(1, steps + 1)]
