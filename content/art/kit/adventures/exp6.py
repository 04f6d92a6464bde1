"""The moon at night: a purple-blue sky with planets, moon dust and craters, a friendly rocket
base and glowing crystals. Big fans blow balloons and the car along, and in low-gravity zones
the car floats among drifting stars."""
from kit import Dressing, Layer, Theme
from kit.pieces import (Balloons, Bone, Boxes, Bump, Coins, Dip, FanBalloons, FanCrater, FanZone, Fireworks, Hill,
                        Ledge, Ramp, StarCraters, StarRamp, TetheredBall, Waves)

TEX = "Textures/exp6/"
CRYSTAL_TAP = ("Shake", "star_twinkle", (1.6, 1.6))

THEME = Theme(
    art="exp6", sky="#4B439A", hills=TEX + "near_hills", hills_y=0.2, dirt=TEX + "dirt",
    ground="#B8B0E3", grass=("#8D84CF", "#DCD7F3", "#F3F1FC"), stones="#9A90DA",
    ends=TEX + "cliff", start_sign=TEX + "start_sign", camera_high=10.0,
    far=[Layer("Night", (1, 1), [(TEX + "night_sky", 0, 0, -990, 10, False)]),
         Layer("Stars", (0.97, 1), [(TEX + "stars", 32 * k, 3.0, -985, 2, bool(k % 2)) for k in range(-1, 3)]),
         Layer("Planets", (0.95, 1), [(TEX + "planet_ring", 11, 4.6, -980, None, False),
                                      (TEX + "planet_small", 1, 6.3, -980, None, False),
                                      (TEX + "planet_small", 40, 3.2, -980, 0.6, False)]),
         Layer("Mountains", (0.92, 1), [(TEX + "far_hills", 32 * k, -2.8, -30, 2, bool(k % 2))
                                        for k in range(-1, 5)])],
    dressing=[Dressing("Rocket Base", TEX + "rocket_base", every=1000, first=14, lift=3.5, order=-11),
              Dressing("Dome", TEX + "dome", every=97, first=52, lift=1.2, order=-11),
              Dressing("Dish", TEX + "dish", every=83, first=75, lift=1.35, order=-11),
              Dressing("Lamp", TEX + "lamp", every=61, first=40, lift=1.55, order=-10),
              Dressing("Flag", TEX + "moon_flag", every=130, first=100, lift=1.45, order=-10),
              Dressing("Rocks", TEX + "moon_rocks", every=37, first=25, lift=0.55, order=-4),
              Dressing("Crystals", TEX + "crystals_cyan", every=71, first=33, lift=0.85, order=-3, tap=CRYSTAL_TAP),
              Dressing("Crystals", TEX + "crystals_pink", every=71, first=58, lift=0.85, order=-3, tap=CRYSTAL_TAP),
              Dressing("Crystals", TEX + "crystals_grape", every=71, first=88, lift=0.85, order=-3, tap=CRYSTAL_TAP)])

PIECES = [
    Coins(), FanBalloons(), Hill(length=20, height=2.0, coins=3), Boxes(), StarCraters(), Fireworks(),
    Dip(length=22, depth=2.0, coins=3), TetheredBall(), FanCrater(), Waves(length=22, coins=4), Bone(), Ramp(),
    Balloons(), StarRamp(), Boxes(stack=False), Hill(length=15, height=1.5, coins=3), Coins(), FanZone(),
    Bump(coins=2), Fireworks(), Ledge(), Coins(), Hill(length=22, height=2.5, coins=4), Dip(length=25, depth=2.5, coins=4),
    Boxes(), Waves(length=30, coins=4), TetheredBall(), Hill(length=20, coins=3), Bone(), Balloons(),
    Bump(height=1.2, coins=2), Waves(length=22, coins=3), Boxes(), Coins(), Fireworks(),
]
