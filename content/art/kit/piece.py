"""A piece of road: a stretch that enters and leaves at road level (y = 0, flat for at least
one world unit at each end), so that pieces join in any order. It gives its ground line and
what stands on it; the builder places it and draws its ground."""
import math

ROAD_LEVEL_PAD = 1.0   # flat road at each end of every piece
PLACE = 12.0           # one place of the child's own road, world units


class Piece:
    """Subclasses set `length` and override `ground()` and `things()`.

    `road_places` (1 or 2) offers the piece to the child's road builder; its length must then
    be 12 world units a place. `dressing = False` keeps the theme's trees and flowers off it."""
    length = PLACE
    road_places = 0
    dressing = True
    # A machine that carries the car and gives it back braked, until the finger goes down
    # again: script selectors that hold one after another until it has (for the kit's test,
    # which then lifts the finger and puts it down, as a child does).
    given_back = ()

    def __init__(self, coins=0):
        self.coins = coins

    def ground(self):
        """The ground line from (0, 0) to (length, 0), local world units, left to right."""
        return [(0.0, 0.0), (self.length, 0.0)]

    def things(self, at):
        """The objects of the piece, placed through `at` (a Stretch) in the piece's own units."""
        return []

    def roots(self, at):
        """Objects that stand at the scene's root instead of under Props: a machine whose parts
        name each other by their path from it ("Lift/Platform")."""
        return []

    def solids(self):
        """Solid shapes besides the ground line (a loop's walls, a pipe's roof): each a dict with
        "name", "points" (a closed outline, the piece's units), "fill" and optionally "track" (how
        many of its first points run along a magnet track, drawn striped). Each gets a collider
        and is drawn into the ground pictures."""
        return []

    def backdrops(self):
        """Walls behind the road (a cave behind a chute): (outline, fill), drawn under it all."""
        return []

    def coin_places(self):
        """Where this piece's coins go when it has some: evenly over its middle, 1.3 above ground."""
        n = self.coins
        if n <= 0:
            return []
        a, b = ROAD_LEVEL_PAD + 1, self.length - ROAD_LEVEL_PAD - 1
        step = (b - a) / n
        return [(a + step * (k + 0.5), None) for k in range(n)]

    @property
    def kind(self):
        return type(self).__name__


def eased(x0, length, height, steps, half=False):
    """A smooth hill (or dip, with height < 0) from x0 over `length`: a cosine bump, or its
    first half only (a rise that stays up) with half=True."""
    span = math.pi if half else 2 * math.pi
    return [(x0 + length * i / steps, height * (1 - math.cos(span * i / steps)) / 2) for i in range(1, steps + 1)]


def line_y(points, x):
    """Height at x of a ground line given left to right (its first crossing from the left)."""
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x0 <= x <= x1 and x1 > x0:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return 0.0


def picture(name, pos, texture, order, scale=None, rotation=None, flip=False):
    """A plain picture: an object with one SpriteRenderer."""
    o = {"name": name, "position": [round(pos[0], 3), round(pos[1], 3), 0]}
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    c = {"type": "SpriteRenderer", "sprite": texture, "sortingOrder": order}
    if flip:
        c["flipX"] = True
    o["components"] = [c]
    return o


class Stretch:
    """A piece where it lies: names its objects uniquely in the scene and stands them on the
    piece's ground. Positions are local to the piece's root object."""

    def __init__(self, piece, names, x0=0.0):
        """`x0`: where the piece starts on the road, for the few fields that hold a world x."""
        self.piece = piece
        self.points = piece.ground()
        self._names = names
        self.x0 = x0

    def name(self, base):
        n = self._names.get(base, 0)
        self._names[base] = n + 1
        return f"{base} {n}"

    def ground_y(self, x):
        return line_y(self.points, x)

    def sprite(self, base, x, y, texture, order, scale=None, rotation=None, flip=False):
        return picture(self.name(base), (x, y), texture, order, scale, rotation, flip)

    def scenery(self, template, x, lift, y=None, name=None, **extra):
        """A copy of a Prefabs/Scenery template standing `lift` above the ground at x (or at y),
        numbered after its template unless it has a `name` of its own."""
        y = self.ground_y(x) + lift if y is None else y
        o = {"template": f"Prefabs/Scenery/{template}", "name": name or self.name(template),
             "position": [round(x, 3), round(y, 3), 0]}
        o.update(extra)
        return o

    def things(self):
        """Everything of the piece: its own things and its coins."""
        coins = [self.scenery("Coin", x, 1.3, y) for x, y in self.piece.coin_places()]
        return self.piece.things(self) + coins
