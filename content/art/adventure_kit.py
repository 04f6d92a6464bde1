"""What every adventure's scene holds besides its own road: the controller objects, the camera,
the finish line and the home button, and the tap areas of scenery. The level kit imports it."""
import json
import os


def controller_objects():
    """The finger input, the adventure's controller with the four car bodies, the back key and
    the car's start point."""
    return [
        {"name": "FingerGestures", "components": [{"type": "FingerGestures"}]},
        {"name": "MS_Exp",
         "components": [{"type": "MS_Exp", "_CarPrefabs": [f"Prefabs/Drive/Car{k}" for k in range(4)],
                         "_CarPos": "Start Point", "_CoinJar": "Prefabs/Drive/Coin Jar"},
                        {"type": "FireBaseLog"}]},
        # The level loader destroys the back-key watcher's whole object when a load starts.
        {"name": "Back Key", "components": [{"type": "QuitApp", "_BackType": "EXP"}]},
        {"name": "Start Point", "position": [-10, 3.0, 0]},
    ]


def tappable(obj, answer, clip, size):
    """Makes a plain scenery picture answer a tap of its own (see TapAnswer): a tap area of
    `size` world units on the "Touch" layer, which only fingers meet."""
    obj["layer"] = "Touch"
    obj["components"] = obj["components"] + [
        {"type": "BoxCollider2D", "isTrigger": True, "size": list(size)},
        {"type": "TapAnswer", "_Answer": answer, "_Clip": clip}]
    return obj


def finger_area(obj, collider, moves="."):
    """Gives a thing with a collider of its own (a balloon, a coin) a tap area of a finger's size
    as a child "Touch": its TapAnswer moves to the area, and the thing's own collider goes on the
    layer "Ignore Raycast", so that a finger reaches the area wherever it lands on the thing.
    `moves` is the path of what answers: the thing itself, seen from where the file's paths start."""
    taps = [c for c in obj["components"] if c["type"] == "TapAnswer"]
    obj["components"] = [c for c in obj["components"] if c["type"] != "TapAnswer"]
    obj["layer"] = "Ignore Raycast"
    area = dict(collider, isTrigger=True, density=0)
    obj.setdefault("children", []).append(
        {"name": "Touch", "layer": "Touch", "components": [area, dict(taps[0], _Moves=moves)]})
    return obj


def finish_line(finish_x, pre_x, y=0):
    """The finish arch with its flag, and the trigger just before it that readies the finish."""
    def arch_part(name, pos, tex, order):
        return {"name": name, "position": [pos[0], pos[1], 0],
                "components": [{"type": "SpriteRenderer", "sprite": tex, "sortingOrder": order}]}
    finish = {"name": "Finish", "position": [finish_x, y, 0],
              "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [1.0, 30.0], "offset": [0, 10]},
                             {"type": "Destnation", "_PreEndTri": "Pre Finish"}],
              "children": [arch_part("Arch", (0, 3.9), "Textures/exp1/finish_arch", -8),
                           arch_part("Flag", (4.6, 1.5), "Textures/exp1/flag", -9)]}
    pre = {"name": "Pre Finish", "position": [pre_x, y, 0],
           "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [1.0, 30.0], "offset": [0, 10]}]}
    return finish, pre


def home_button():
    """The home button in the top left corner of every screen shape."""
    return {"name": "Home", "layer": "UI", "position": [-930, 630, 0],
            "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [170, 170]},
                           {"type": "Home", "_LockSprite": "UI Root/Home/Lock", "_UnlockSprite": "UI Root/Home/Unlock",
                            "_NextLevel": "newcar"},
                           {"type": "ScreenAnchor", "anchor": [0, 1], "offset": [150, -160]}],
            "children": [
                {"name": "Lock", "layer": "UI",
                 "components": [{"type": "UISprite", "sprite": "Textures/menus/home_lock", "depth": 20}]},
                {"name": "Unlock", "layer": "UI",
                 "components": [{"type": "UISprite", "sprite": "Textures/menus/home_unlock", "depth": 21}]}]}


def ui_root(*children):
    """The adventure's screen-space layer, 1536 units tall on every screen."""
    return {"name": "UI Root", "layer": "UI", "components": [{"type": "UIRoot", "manualHeight": 1536}],
            "children": list(children)}


def write_scene(scenes_dir, name, objects):
    """Writes SCENES_DIR/NAME.json as the content tools read it."""
    with open(os.path.join(scenes_dir, name + ".json"), "w") as f:
        json.dump({"scene": name, "objects": objects}, f, indent=1, ensure_ascii=False)
        f.write("\n")


def follow_camera(sky, left, right, low, high):
    """The camera that follows the car between x = left and right of the road (the 4:3 view's
    half-width inside each end) and heights low to high, with a sky of colour `sky` that goes
    wherever it goes, on every screen shape."""
    return {"name": "Main Camera", "tag": "MainCamera", "position": [-6, 3, -10],
            "components": [
                {"type": "Camera", "orthographicSize": 7.68, "backgroundColor": sky},
                {"type": "CameraFollow", "_DefaultResolution": [1024, 768], "_XSmooth": 1, "_YSmooth": 1,
                 "_MinXAndY": [left + 10.24, low], "_MaxXAndY": [right - 10.24, high],
                 "_XOffset": 3.0, "_YOffset": 1.2}],
            "children": [{"name": "Sky", "position": [0, 0, 20], "scale": 10,
                          "components": [{"type": "SpriteRenderer", "sprite": "Textures/shapes/backdrop",
                                          "sortingOrder": -1000, "color": sky}]}]}
