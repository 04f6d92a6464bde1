"""Flat stretches with scenery that answers the car (the templates of Prefabs/Scenery): the car
eats the coins, rolls into the boxes and the bone, pops the mushrooms, blows the dandelions."""
from kit.piece import Piece


class Coins(Piece):
    """A row of coins over flat road."""
    road_places = 1

    def __init__(self, coins=5):
        super().__init__(coins)


class Boxes(Piece):
    """A stack of three boxes (two below, one on top), or one box alone. `drag` slows a knocked
    box down, so that it stays within a few units (where a machine or the finish lies ahead)."""
    road_places = 1

    def __init__(self, stack=True, drag=None, coins=0):
        super().__init__(coins)
        self.stack, self.drag = stack, drag

    def things(self, at):
        places = [(5.5, 0.61), (6.8, 0.61), (6.15, 1.83)] if self.stack else [(6, 0.61)]
        extra = {"set": {"": {"Rigidbody2D.drag": self.drag}}} if self.drag is not None else {}
        return [at.scenery("Box", x, lift, **extra) for x, lift in places]


class _One(Piece):
    """A flat piece with one scenery template in its middle, `lift` above the road."""
    road_places = 1
    template, lift = None, 0.0

    def things(self, at):
        return [at.scenery(self.template, 6, self.lift)]


class Bone(_One):
    """A bone lying on the road; the car rolls into it."""
    template, lift = "Bone", 0.26


class Mushroom(_One):
    """A wide mushroom the car rolls over; it pops open."""
    template, lift = "Mushroom", 0.35


class Dandelion(_One):
    """A dandelion whose seeds fly off as the car passes."""
    template, lift = "Dandelion", 1.0


class Windmill(_One):
    """A windmill that turns faster as the car passes."""
    template, lift = "Windmill", 2.8


class Balloons(_One):
    """A bunch of balloons tied to the ground."""
    template, lift = "Balloons", 1.1


class TetheredBall(_One):
    """A ball on a tether that the car knocks about."""
    template, lift = "Tethered Ball", 2.0


class Fireworks(Piece):
    """Two fireworks that go up as the car passes."""
    road_places = 1

    def things(self, at):
        return [at.scenery("Fireworks", 3, 0.7), at.scenery("Fireworks", 10, 0.7)]


class Clouds(Piece):
    """Two clouds drifting low over the road; a tap puffs them."""
    road_places = 1

    def things(self, at):
        return [at.scenery("Cloud", 3, 7.0), at.scenery("Cloud", 9, 8.5, scale=0.7)]
