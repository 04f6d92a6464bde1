"""The building site's machines, each with the road around it: a tipping plank over a dip, a
springboard in a pit, a seesaw with its rock, a lift up to a higher road, a canal lock, a double
door and a loop road, and the wrecking balls between them. A machine's parts refer to each other
by path, so each machine is a root object of the scene (one of each kind in a scene)."""
import math

from kit.piece import Piece, picture

TEX = "Textures/exp3/"


def sprite(name, pos, tex, order, scale=2, flip=False):
    """A machine's part picture, drawn at half scale like every picture of the park."""
    return picture(name, pos, tex, order, scale, flip=flip)


def box(size, offset=(0, 0), trigger=False, friction=None):
    c = {"type": "BoxCollider2D", "size": list(size)}
    if offset != (0, 0):
        c["offset"] = list(offset)
    if trigger:
        c["isTrigger"] = True
    if friction is not None:
        c["friction"] = friction
    return c


def trigger(name, pos, size):
    return {"name": name, "position": [pos[0], pos[1], 0], "components": [box(size, trigger=True)]}


class TippingPlank(Piece):
    """A plank over a dip that tips down under the car and carries it across."""
    length = 24.0
    road_places = 2
    L0, L1, FLOOR = 7.0, 19.0, -3.0

    def ground(self):
        return [(0.0, 0.0), (self.L0, 0.0), (self.L0, self.FLOOR), (self.L1, self.FLOOR), (self.L1, 0.0),
                (self.length, 0.0)]

    def roots(self, at):
        span = self.L1 - self.L0
        return [{"name": "Tipping Plank", "position": [self.L0 + span / 2, -0.2, 0], "tag": "SingleBridge",
                 "components": [
                     box((span, 0.4), friction=1.0),
                     {"type": "Rigidbody2D", "mass": 600, "gravityScale": 0, "angularDrag": 0.5},
                     {"type": "HingeJoint2D", "anchor": [span / 2, 0.2], "useLimits": True,
                      "limits": {"min": 0, "max": 14}},
                     {"type": "TippingPlank", "_LeftTri": "Plank Trigger", "_Ignore": "Terrain"}],
                 "children": [sprite("Art", (0, 0), TEX + "plank", -2)]},
                trigger("Plank Trigger", (self.L0 - 3.5, 2.5), (3, 5)),
                sprite("Plank Post", (self.L1 + 0.2, -1.6), TEX + "post", -3)]


class Springboard(Piece):
    """A sprung board in a pit that throws the car up and on, past a row of coins in the air."""
    length = 36.0
    P0, P1, FLOOR, OUT = 9.0, 19.0, -2.2, 23.0

    def ground(self):
        return [(0.0, 0.0), (self.P0, 0.0), (self.P0, self.FLOOR), (self.P1, self.FLOOR), (self.OUT, 0.0),
                (self.length, 0.0)]

    def things(self, at):
        return [at.scenery("Coin", x, 0, y) for x, y in [(24.0, 3.8), (28.0, 4.3), (32.0, 4.0)]]

    def roots(self, at):
        p0, p1, floor = self.P0, self.P1, self.FLOOR
        width, cx = p1 - p0 - 0.4, (p0 + p1) / 2
        coils, left, right = [], [], []
        for side, x, names in (("L", p0 + 1.6, left), ("R", p1 - 1.6, right)):
            for k in range(3):
                for part, order in (("Back", -4), ("Front", -1)):
                    n = f"Coil {side}{k} {part}"
                    coils.append(sprite(n, (x, floor + 0.3 + k * 0.6), TEX + f"coil_{part.lower()}", order))
                    names.append("Springboard/" + n)
        return [{"name": "Springboard",
                 "components": [{"type": "Springboard", "_LeftSprings": left, "_RightSprings": right,
                                 "_EnterTri": "Springboard/Enter", "_Bottom": "Springboard/Foot",
                                 "_Bridge": "Springboard/Board", "_BridgeSprite": "Springboard/Board/Art",
                                 "_UpMass": 2500, "_AddForce": [3000, 12000], "_DownTri": True}],
                 "children": [
                     {"name": "Board", "position": [cx, -0.25, 0],
                      "components": [box((width, 0.5), friction=1.0),
                                     {"type": "Rigidbody2D", "mass": 300, "freezeRotation": True, "gravityScale": 1},
                                     {"type": "WheelJoint2D",
                                      "suspension": {"dampingRatio": 0.4, "frequency": 2.5, "angle": 90}}],
                      "children": [sprite("Art", (0, 0), TEX + "spring_board", -2)]},
                     {"name": "Foot", "position": [cx, floor, 0]},
                     {"name": "Enter", "position": [p0 + 2, 2.0, 0], "components": [box((3, 4), trigger=True)]},
                     *coils]}]


class Seesaw(Piece):
    """A seesaw the car drives up; the rock dropped on its far end throws the car on, and it
    lands on the long road after it."""
    length = 36.0
    X = 15.0

    def things(self, at):
        return [at.scenery("Coin", x, 0, y) for x, y in [(25.0, 5.0), (29.0, 4.6), (33.0, 4.0)]]

    def roots(self, at):
        x = self.X
        return [{"name": "Seesaw",
                 "components": [{"type": "Seesaw", "_EnterTri": "Seesaw/Enter", "_Ball": "Seesaw/Rock",
                                 "_Body": "Seesaw/Board"}],
                 "children": [
                     {"name": "Board", "position": [x, 1.2, 0], "rotation": 8,
                      "components": [box((14, 0.5), friction=1.0),
                                     {"type": "Rigidbody2D", "mass": 400, "angularDrag": 0.2},
                                     {"type": "HingeJoint2D", "useLimits": True, "limits": {"min": -9, "max": 9}}],
                      "children": [sprite("Art", (0, 0), TEX + "seesaw_board", -2)]},
                     sprite("Fulcrum", (x, 0.55), TEX + "fulcrum", -3),
                     {"name": "Rock", "position": [x + 5.2, 8.5, 0],
                      "components": [{"type": "SpriteRenderer", "sprite": TEX + "rock", "sortingOrder": -1},
                                     {"type": "CircleCollider2D", "radius": 1.0, "friction": 0.6},
                                     {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 9000}]},
                     sprite("Hook", (x + 5.2, 12.4), TEX + "hook", -9),
                     {"name": "Enter", "position": [x - 14, 6, 0], "components": [box((2, 12), trigger=True)]}]}]


class Lift(Piece):
    """A lift in a shallow pit that raises the car to a higher road, which comes down again
    over a rubble slope."""
    length = 48.0
    X, W, UPPER = 9.5, 9.0, 6.0
    given_back = ("@Lift[m_State=Up]",)

    def ground(self):
        left, right = self.X - self.W / 2, self.X + self.W / 2
        upper_end = right + 11.0
        slope = [(upper_end + 16 * i / 16, self.UPPER * (1 - (1 - math.cos(math.pi * i / 16)) / 2))
                 for i in range(1, 17)]
        return [(0.0, 0.0), (left, 0.0), (left, -0.8), (right, -0.8), (right, self.UPPER), (upper_end, self.UPPER)] + \
            slope + [(self.length, 0.0)]

    def things(self, at):
        end = self.X + self.W / 2 + 11.0
        up_the_shaft = [at.scenery("Coin", self.X + 1.2, 0, y) for y in (4.6, 6.6, 8.6)]
        return up_the_shaft + [at.scenery("Coin", x, 1.3) for x in (end - 5, end - 3, end + 5, end + 9, end + 13)]

    def roots(self, at):
        half = self.W / 2
        return [{"name": "Lift", "position": [self.X, 0, 0],
                 "components": [{"type": "Lift", "_Move": "Lift/Platform", "_Left": "Lift/Platform/Left Gate",
                                 "_Right": "Lift/Platform/Right Gate", "_UpPos": [0, self.UPPER, 0],
                                 "_DownPos": [0, 0, 0], "_Wheels": ["Lift/Pulley"]}],
                 "children": [
                     sprite("Tower L", (-half - 0.6, 6.2), TEX + "tower", -9),
                     sprite("Tower R", (half + 0.6, 6.2), TEX + "tower", -9, flip=True),
                     sprite("Rope", (0, 6.6 + 5), TEX + "rope", -8, scale=[2, 2]),
                     {"name": "Platform",
                      "components": [box((self.W, 0.6), (0, -0.3), friction=1.0),
                                     {"type": "Rigidbody2D", "bodyType": "Kinematic"}],
                      "children": [
                          sprite("Art", (0, -0.3), TEX + "platform", -2),
                          {"name": "Left Gate", "position": [-half, 0, 0], "rotation": 90,
                           "components": [box((0.3, 2.5), (0, 1.25))],
                           "children": [sprite("Art", (0, 1.25), TEX + "gate", -1)]},
                          {"name": "Right Gate", "position": [half, 0, 0],
                           "components": [box((0.3, 2.5), (0, 1.25))],
                           "children": [sprite("Art", (0, 1.25), TEX + "gate", -1)]}]},
                     sprite("Pulley", (0, 13.2), TEX + "pulley", -7)]}]


class CanalLock(Piece):
    """A lock chamber whose water rises and carries the car up to the road beyond its gate,
    which then comes down to road level."""
    length = 36.0
    X, W, FLOOR, TOP = 7.5, 12.0, -4.0, 4.0
    given_back = ("@CanalLock[m_WaterState=Up]",)

    def ground(self):
        left, right = self.X - self.W / 2, self.X + self.W / 2
        down = [(24.0 + 10 * i / 10, self.TOP * (1 + math.cos(math.pi * i / 10)) / 2) for i in range(1, 11)]
        return [(0.0, 0.0), (left, 0.0), (left, self.FLOOR), (right, self.FLOOR), (right, self.TOP),
                (24.0, self.TOP)] + down + [(self.length, 0.0)]

    def things(self, at):
        over = [at.scenery("Coin", self.X + 2.5, 0, y) for y in (3.6, 5.6)]
        return over + [at.scenery("Coin", self.X + dx, 1.3) for dx in (10, 12, 14)]

    def roots(self, at):
        w, top = self.W, self.TOP
        return [{"name": "Canal Lock", "position": [self.X, 0, 0],
                 "components": [{"type": "CanalLock", "_Water": "Canal Lock/Water", "_UpTri": "Canal Lock/Up Level",
                                 "_DownTri": "Canal Lock/Down Level", "_Doors": ["Canal Lock/Gate"],
                                 "_WaterTri": "Canal Lock/Chamber", "_WaterUpPos": top, "_WaterDownPos": 0,
                                 "_WaterMidPos": 2, "_DoorUpPos": 7.2, "_DoorDownPos": -1.5}],
                 "children": [
                     {"name": "Water", "position": [0, top, 0], "tag": "Water",
                      "components": [box((w - 0.2, 1.0), (0, -0.5), friction=1.0)],
                      # The raft under the surface carries the car up; the water on it splashes.
                      "children": [sprite("Art", (0, -5.6), TEX + "water", -7),
                                   {"template": "Prefabs/Props/Water", "name": "Chamber Water",
                                    "position": [0, -1.5, 0],
                                    "set": {"": {"Water._Size": [w - 0.2, 3.0], "Water._EdgeCount": 110}}}]},
                     {"name": "Gate", "position": [-w / 2 + 0.6, 7.2, 0], "components": [box((0.9, 5))],
                      "children": [sprite("Art", (0, 0), TEX + "sluice", -3)]},
                     sprite("Beam", (0, 9.9), TEX + "lock_frame", -8),
                     trigger("Down Level", (-16, 4), (1, 10)),
                     trigger("Up Level", (w / 2 + 6, 8), (1, 8)),
                     trigger("Chamber", (1.5, 2.0), (7, 3))]}]


class DoubleDoor(Piece):
    """Two hinged leaves across the road that swing open as the car pushes through."""
    length = 24.0
    road_places = 2
    X = 12.0

    def things(self, at):
        return [at.scenery("Coin", self.X + dx, 1.3) for dx in (5, 7)]

    def roots(self, at):
        x = self.X
        return [{"name": "Double Door", "position": [x - 4, 2.5, 0],
                 "components": [box((8, 5), trigger=True),
                                {"type": "DoubleDoor", "_LeftJoint": "Upper Leaf", "_RightJoint": "Lower Leaf",
                                 "_IgnoreColliders": ["Door Beam"]}]},
                {"name": "Upper Leaf", "position": [x, 6.6, 0],
                 "components": [box((0.5, 4.4), (0, -2.2)),
                                {"type": "Rigidbody2D", "mass": 3000, "gravityScale": 0, "angularDrag": 1.5},
                                {"type": "HingeJoint2D", "useLimits": True, "limits": {"min": 0, "max": 0}}],
                 "children": [sprite("Art", (0, -2.2), TEX + "door_upper", -2)]},
                {"name": "Lower Leaf", "position": [x, 0.1, 0],
                 "components": [box((0.5, 2.1), (0, 1.05)),
                                {"type": "Rigidbody2D", "mass": 3000, "gravityScale": 0, "angularDrag": 1.5},
                                {"type": "HingeJoint2D", "useLimits": True, "limits": {"min": 0, "max": 0}}],
                 "children": [sprite("Art", (0, 1.05), TEX + "door_lower", -2)]},
                {"name": "Door Beam", "position": [x, 7.4, 0], "components": [box((3, 0.9))],
                 "children": [sprite("Art", (0, -3.2), TEX + "door_frame", -3)]}]


# The loop, in degrees round its centre: the fixed road and the two flap pieces in the flap's
# own frame. At the flap's Right (19) piece A closes the bottom right and the car goes round;
# at Left (147) piece B closes the bottom left and the car comes down and out to the right.
ROAD_ARC = (-30.0, 220.0)
FLAP_A = (-109.0, -46.0)
FLAP_B = (73.0, 121.0)
LOOP_R = 6.0


def arc_points(a0, a1, r=LOOP_R, step=6.0):
    n = max(2, int(math.ceil((a1 - a0) / step)) + 1)
    return [[round(r * math.cos(math.radians(a0 + (a1 - a0) * i / (n - 1))), 3),
             round(r * math.sin(math.radians(a0 + (a1 - a0) * i / (n - 1))), 3)] for i in range(n)]


class LoopRoad(Piece):
    """A loop of road: the car goes round it once, then a flap turns and lets it out."""
    length = 44.0
    X = 22.0

    def things(self, at):
        cy = LOOP_R
        return [at.scenery("Coin", self.X + 4.1 * math.cos(math.radians(a)), 0, cy + 4.1 * math.sin(math.radians(a)))
                for a in (45, 90, 135)]

    def roots(self, at):
        cy, a = LOOP_R, math.radians(60)
        return [{"name": "Loop Road", "position": [self.X, cy, 0],
                 "components": [{"type": "LoopRoad", "_Pole": "Loop Road/Flap", "_Road": "Loop Road/Road",
                                 "_EnterTrigger": "Loop Road/Enter", "_PoleModeTriLeft": "Loop Road/Flap Left",
                                 "_PoleModeTriRight": "Loop Road/Flap Right", "_ExitTriLeft": "Loop Road/Exit Left",
                                 "_ExitTriRight": "Loop Road/Exit Right", "_PreEnterTriLeft": "Loop Road/Before Left",
                                 "_PreEnterTriRight": "Loop Road/Before Right"}],
                 "children": [
                     {"name": "Road",
                      "components": [{"type": "EdgeCollider2D", "points": arc_points(*ROAD_ARC), "friction": 1.0}],
                      "children": [sprite("Art", (0, 0), TEX + "loop_ring", -2)]},
                     {"name": "Flap", "rotation": 19,
                      "children": [
                          {"name": "Piece A",
                           "components": [{"type": "EdgeCollider2D", "points": arc_points(*FLAP_A), "friction": 1.0}],
                           "children": [sprite("Art", (0, 0), TEX + "flap_a", -1)]},
                          {"name": "Piece B",
                           "components": [{"type": "EdgeCollider2D", "points": arc_points(*FLAP_B), "friction": 1.0}],
                           "children": [sprite("Art", (0, 0), TEX + "flap_b", -1)]}]},
                     trigger("Enter", (2.0, -cy + 1.6), (2, 3)),
                     trigger("Flap Left", (round(4.6 * math.cos(a), 3), round(4.6 * math.sin(a), 3)), (2.5, 2.5)),
                     trigger("Exit Left", (-20, -cy + 2.5), (1, 5)),
                     trigger("Before Left", (-15, -cy + 2.5), (1, 5)),
                     trigger("Exit Right", (13, -cy + 2.5), (1, 5)),
                     trigger("Flap Right", (17, -cy + 2.5), (1, 5)),
                     trigger("Before Right", (20, -cy + 2.5), (1, 5))]}]


BALL_PIVOT = 3.6  # a wrecking ball's hinge above the ground: it swings against the car's roof


class WreckingBall(Piece):
    """A round, friendly wrecking ball on a little crane's chain, swinging when the car bumps it."""
    road_places = 1

    def things(self, at):
        x = 6.0
        return [at.scenery("Tethered Ball", x, BALL_PIVOT,
                           set={"Ball": {"SpriteRenderer.sprite": TEX + "wrecking_ball"},
                                "Post": {"SpriteRenderer.enabled": False}}),
                at.sprite("Jib", x - 1.2, (BALL_PIVOT + 2.2) / 2, TEX + "jib", -9, 2)]
