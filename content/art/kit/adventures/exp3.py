"""The machine park: a building site of tangerine and sun yellow where the car meets a tipping
plank, a springboard, a seesaw, a lift, a canal lock, a double door and a loop road."""
from kit import Dressing, Layer, Theme
from kit.pieces import (Boxes, CanalLock, Dandelion, DoubleDoor, Lift, LoopRoad, Seesaw,
                        Springboard, TippingPlank, WreckingBall)

TEX = "Textures/exp3/"
THEME = Theme(
    art="exp3", sky="#BFE6F7", ground="#F7B660", grass=("#E8892E", "#FFC93C", "#FFE28A"), stones="#E8892E",
    dirt=TEX + "dirt", start_sign=TEX + "sign", start_sign_lift=1.4, clouds=7, camera_high=12.0,
    far=[Layer("Sun", (1, 1), [("Textures/exp1/sun", 9.5, 4.8, -32, None, False)]),
         Layer("Mountains", (0.92, 1), [("Textures/exp1/far_hills", 32 * k, -2.6, -30, 2, bool(k % 2))
                                        for k in range(-1, 3)])],
    dressing=[Dressing("Crane", TEX + "crane", every=55, first=14, lift=4.1, order=-12, scale=2),
              Dressing("Rock Pile", TEX + "rock_pile", every=50, first=28, lift=1.2, order=-4, scale=2),
              Dressing("Cone", TEX + "cone", every=26, first=8, lift=0.75, order=-3, scale=1.2),
              Dressing("Cog", TEX + "cog", every=60, first=24, height=10.5, order=-11, scale=1.8,
                       tap=("Turn", "cog_turn", (1.1, 1.1)))])

PIECES = [
    TippingPlank(), Springboard(), Seesaw(), Boxes(stack=False, drag=2), WreckingBall(), Lift(),
    CanalLock(), Dandelion(), DoubleDoor(), WreckingBall(), LoopRoad(), Boxes(drag=2),
]
