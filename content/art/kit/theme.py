"""How an adventure looks around its road: sky, hills, ground colours, far layers, the scenery
spread along the road. Plain data; the builder reads it."""
from dataclasses import dataclass, field


@dataclass
class Layer:
    """Far scenery that drifts behind the road at `factor` of the camera's motion (1: keeps its
    place on the screen). Sprites are (texture, x, y, sortingOrder, scale, flipX), laid out around
    where the camera starts."""
    name: str
    factor: tuple
    sprites: list


@dataclass
class Dressing:
    """A picture standing on the ground every `every` world units (from `first`), `lift` above it,
    or hanging in the sky at `height` whatever the ground does below it. `tap` = (answer, clip,
    size) makes it answer a finger of its own."""
    name: str
    texture: str
    every: float
    first: float = 0.0
    lift: float = 0.0
    order: int = -10
    scale: object = None
    tap: tuple = None
    height: float = None


@dataclass
class Theme:
    art: str                        # pictures of this adventure: content/art/<art>/, Textures/<art>/
    sky: str = "#A8DDF5"
    hills: str = None               # near hills texture, 20 units apart, drifting at 0.4
    hills_y: float = 0.5
    ground: str = "#D9A066"         # the earth of the ground pictures
    grass: tuple = ("#4BAF4A", "#5CC85A", "#8EDC7E")  # edge, top, highlight of the road's surface
    stones: str = "#B37B4A"
    dirt: str = None                # texture filling below the ground pictures, 0.32 units a side
    ends: str = None                # cliff texture closing both ends of the road
    start_sign: str = None
    start_sign_lift: float = 1.6
    far: list = field(default_factory=list)          # Layers
    dressing: list = field(default_factory=list)     # Dressings
    clouds: int = 0                 # drifting clouds over the start
    fireworks: bool = True          # two fireworks at the finish, one before it and one after
    camera_low: float = -3.0        # the lowest and highest the camera's centre goes
    camera_high: float = 8.0
