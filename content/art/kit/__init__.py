"""The level kit: an adventure is a theme and a list of pieces of road, built into its scene and
ground pictures by `build.py`. See docs/content.md, "Adventures from the kit"."""
from kit.piece import Piece, Stretch  # noqa: F401
from kit.theme import Theme, Layer, Dressing  # noqa: F401
