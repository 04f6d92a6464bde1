"""The snowy mountain at dusk: white hills with blue shadows, pines, snowmen and a cabin, the
snow falling gently; a frozen lake and an icy hillside to skid over, conveyor belts up to a
ledge and over a crevasse, and the kit's hills, ramps, coins and scenery between them."""
from kit import Dressing, Layer, Theme
from kit.pieces import (Balloons, BeltBridge, BeltUp, Bone, Boxes, Bump, Clouds, Coins, Dandelion, Dip, Fireworks,
                        FrozenLake, Hill, IcySlope, Ledge, Mushroom, Ramp, Snowfall, Snowmen, TetheredBall, Waves,
                        Windmill)

THEME = Theme(
    art="exp4", sky="#8E86D6", hills="Textures/exp4/near_hills", dirt="Textures/exp4/dirt",
    ground="#DCE6F7", grass=("#9FB6E0", "#F4F8FF", "#FFFFFF"), stones="#C2D2EE",
    ends="Textures/exp4/cliff", start_sign="Textures/exp4/start_sign",
    far=[Layer("Dusk", (1, 1), [("Textures/exp4/sky", 0, 0, -999, 10, False)]),
         Layer("Moon", (1, 1), [("Textures/exp4/moon", 9.0, 4.2, -990, None, False)]),
         Layer("Mountains", (0.92, 1), [("Textures/exp4/far_mountains", 32 * k, -2.4, -30, 2, bool(k % 2))
                                        for k in range(-1, 4)])],
    dressing=[Dressing("Pine", "Textures/exp4/pine", every=38, first=14, lift=1.75, order=-10),
              Dressing("Pine", "Textures/exp4/pine", every=38, first=31, lift=1.4, order=-11, scale=0.8),
              Dressing("Cabin", "Textures/exp4/cabin", every=150, first=70, lift=1.38, order=-12)])

PIECES = [
    Snowfall(coins=3), Hill(length=22, height=2.0, coins=4), Snowmen(), FrozenLake(coins=5), Mushroom(),
    BeltUp(coins=3), Dandelion(), Waves(length=24, coins=4), Boxes(), IcySlope(coins=3), Coins(), Ramp(),
    Balloons(), Dip(length=22, depth=2.0, coins=4), Snowmen(), BeltBridge(coins=3), Windmill(),
    Bump(coins=2), Bone(), FrozenLake(coins=4), TetheredBall(), Hill(length=18, height=1.5, coins=3),
    Clouds(), IcySlope(coins=3), Waves(length=22, coins=3), Boxes(stack=False), Ledge(), Coins(), Fireworks(),
]
