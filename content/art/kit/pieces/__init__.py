"""Every piece of the kit, whichever module of this folder holds it: a new family of pieces is
a new module here, found by itself. `pieces.Hill` is the class Hill of any module; a class whose
name starts with "_" is a helper, not a piece."""
import importlib
import inspect
import pkgutil

from kit.piece import Piece

ALL = {}
for _info in sorted(pkgutil.iter_modules(__path__), key=lambda i: i.name):
    _module = importlib.import_module(f"{__name__}.{_info.name}")
    for _name, _cls in inspect.getmembers(_module, inspect.isclass):
        if _name.startswith("_") or not issubclass(_cls, Piece) or _cls.__module__ != _module.__name__:
            continue
        if _name in ALL:
            raise ImportError(f"piece {_name} is in both {ALL[_name].__module__} and {_module.__name__}")
        ALL[_name] = _cls
globals().update(ALL)
