"""The meadow: green hills under a blue sky, a ramp to fly off, boxes and bones to roll into."""
from kit import Dressing, Layer, Theme
from kit.pieces import (Balloons, Bone, Boxes, Bump, Coins, Dandelion, Dip, Hill, Ledge, Mushroom,
                        Ramp, TetheredBall, Waves, Windmill)

THEME = Theme(
    art="exp1", sky="#A8DDF5", hills="Textures/exp1/near_hills", dirt="Textures/exp1/dirt",
    ends="Textures/exp1/cliff", start_sign="Textures/exp1/start_sign", clouds=7,
    far=[Layer("Sun", (1, 1), [("Textures/exp1/sun", 9.5, 4.8, -32, None, False)]),
         Layer("Mountains", (0.92, 1), [("Textures/exp1/far_hills", 32 * k, -2.6, -30, 2, bool(k % 2))
                                        for k in range(-1, 4)])],
    dressing=[Dressing("Tree", "Textures/exp1/tree", every=54, first=16, lift=1.3, order=-10),
              Dressing("Tree", "Textures/exp1/tree", every=54, first=43, lift=1.3, order=-10, scale=0.85),
              Dressing("Bush", "Textures/exp1/bush", every=27, first=23, lift=0.2, order=-4),
              Dressing("Flower", "Textures/exp1/flower", every=23, first=6, lift=0.3, order=-3,
                       tap=("Shake", "flower_shake", (1.6, 1.6)))])

PIECES = [
    Dandelion(), Balloons(), Hill(length=30, coins=5), Mushroom(), Ramp(), Dandelion(),
    Dip(length=25, coins=3), Windmill(), Bump(coins=2), TetheredBall(), Ledge(), Mushroom(),
    Waves(length=30, coins=4), Balloons(), Boxes(), Coins(), Hill(length=15, height=2.0, coins=3),
    Dip(length=25, depth=1.5, coins=3), Bone(), Mushroom(), Hill(length=15, height=1.5, coins=3), Balloons(),
    Dandelion(), Boxes(), Dip(length=25, depth=2.0, coins=4), Bone(),
    Hill(length=20, coins=3), Mushroom(), Coins(),
]
