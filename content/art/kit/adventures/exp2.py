"""The harbour: quays and water under a blue sky, the sea and a lighthouse far behind."""
from kit import Dressing, Layer, Theme
from kit.pieces import Booster, Creek, Flat, HarbourBalloons, MagnetLoop, Pipe, Pool, River, Updraft

TEX = "Textures/exp2/"
THEME = Theme(
    art="exp2", sky="#A8DDF5", ground="#E8B872", stones="#C98B4F", dirt=TEX + "dirt",
    start_sign="Textures/exp1/start_sign", clouds=7, fireworks=False, camera_low=-4.5,
    far=[Layer("Sun", (1, 1), [("Textures/exp1/sun", 9.5, 4.8, -32, None, False)]),
         # Deeper water below the sea, for when the camera climbs with a car floating in a bubble.
         Layer("Sea", (0.9, 1), [(TEX + "sea", -12 + 24 * k, -0.8, -30, 2, False) for k in range(4)] +
               [(TEX + "sea_deep", -12 + 24 * k, -6.79, -30, 2, False) for k in range(4)]),
         Layer("Lighthouse", (0.85, 1), [(TEX + "lighthouse", 44.0, 2.2, -29, None, False)]),
         Layer("Sailboats", (0.8, 1), [(TEX + "sailboat", -4 + 19 * k, 0.6, -29, 0.8 if k % 2 else None, bool(k % 2))
                                       for k in range(5)])],
    dressing=[Dressing("Palm", TEX + "palm", every=38, first=14, lift=2.0, order=-10),
              Dressing("Bush", "Textures/exp1/bush", every=34, first=5, lift=0.2, order=-4),
              Dressing("Flower", "Textures/exp1/flower", every=40, first=8, lift=0.3, order=-3,
                       tap=("Shake", "flower_shake", (1.6, 1.6)))])

PIECES = [
    Updraft(), Pool(), River(), Creek(), Booster(coins=2), Flat(length=33, coins=5), MagnetLoop(), Pipe(),
    HarbourBalloons(coins=5),
]
