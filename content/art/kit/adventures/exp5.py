"""The jungle river at noon: deep greens, big leaves, flowers and parrots under a waterfall, rope
bridges that sag over the river and bouncy pads that throw the car up."""
from kit import Dressing, Layer, Theme
from kit.pieces import (Balloons, Bone, BouncePads, Boxes, Bump, Coins, CreekBridge, Dandelion, Dip, Fireworks, Hill,
                        Mushroom, PadHollow, Ramp, RiverBridge, TetheredBall, Waves)

THEME = Theme(
    art="exp5", sky="#9FDCF2", hills="Textures/exp5/near_hills", hills_y=-0.4, ground="#A8683E",
    grass=("#2E8B4E", "#3DB968", "#8FE0A0"), stones="#8A5230", dirt="Textures/exp5/dirt",
    ends="Textures/exp5/cliff", start_sign="Textures/exp5/start_sign", clouds=4,
    far=[Layer("Sun", (1, 1), [("Textures/exp5/sun", 8.5, 5.0, -32, None, False)]),
         Layer("Waterfall Cliffs", (0.92, 1), [("Textures/exp5/far_hills", 32 * k, -0.9, -30, 2, bool(k % 2))
                                               for k in range(-1, 4)])],
    dressing=[Dressing("Jungle Tree", "Textures/exp5/jungle_tree", every=41, first=14, lift=3.5, order=-10, scale=1.4),
              Dressing("Jungle Tree", "Textures/exp5/jungle_tree", every=41, first=33, lift=2.9, order=-11, scale=1.15),
              Dressing("Parrot", "Textures/exp5/parrot", every=41, first=15.2, lift=5.0, order=-9,
                       tap=("Hop", "parrot_chirp", (1.8, 2.2))),
              Dressing("Big Leaf", "Textures/exp5/big_leaf", every=19, first=24, lift=1.3, order=-4),
              Dressing("Fern", "Textures/exp5/fern", every=17, first=5, lift=0.6, order=-3),
              Dressing("Hibiscus", "Textures/exp5/hibiscus", every=23, first=9, lift=0.75, order=-3,
                       tap=("Shake", "flower_shake", (1.8, 1.9)))])

# Every bridge comes after flat road, so that no car flies over it off a hill.
PIECES = [
    CreekBridge(), Coins(), BouncePads(), Hill(length=20, coins=3), Dandelion(), RiverBridge(coins=3), Mushroom(),
    Waves(length=24, coins=4), PadHollow(), Boxes(), Dip(length=22, coins=3), Bone(), RiverBridge(), Balloons(),
    Bump(coins=2), BouncePads(), TetheredBall(), Hill(length=15, height=2.0, coins=3), Coins(), CreekBridge(coins=2),
    Mushroom(), Ramp(), Coins(), PadHollow(), Dandelion(), Waves(length=20, coins=3), Coins(), RiverBridge(coins=2),
    Boxes(), Dip(length=20, depth=2.0, coins=3), BouncePads(), Mushroom(), Hill(length=20, coins=3), Bone(), Coins(),
    Fireworks(),
]
