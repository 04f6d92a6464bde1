#!/usr/bin/env python3
"""The level kit's rules for pieces: a piece that would not join its neighbours at road level
is refused with its name, and a new module of pieces is found by itself (a name used twice is
refused).

    level_kit_test.py REPO
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else os.getcwd()
sys.path.insert(0, os.path.join(REPO, "content", "art"))

from kit import Piece, builder  # noqa: E402


class Shaped(Piece):
    def __init__(self, points, length):
        super().__init__()
        self.points, self.length = points, length

    def ground(self):
        return self.points


class PieceRules(unittest.TestCase):
    def test_a_piece_that_would_not_join_at_road_level_is_refused(self):
        cases = [
            ("starts above the road", [(0, 0.5), (2, 0), (12, 0)], 12),
            ("ends below the road", [(0, 0), (10, 0), (12, -1)], 12),
            ("ends short of its length", [(0, 0), (10, 0)], 12),
            ("rises in its first unit", [(0, 0), (0.5, 1), (2, 0), (12, 0)], 12),
            ("drops in its last unit", [(0, 0), (11.5, 0), (11.6, -2), (12, 0)], 12),
            ("goes back to the left", [(0, 0), (6, 1), (5, 2), (12, 0)], 12),
        ]
        for what, points, length in cases:
            with self.subTest(what):
                with self.assertRaisesRegex(ValueError, "piece Shaped"):
                    builder.lay_out([Shaped(points, length)])

    def test_pieces_join_end_to_end_into_one_ground_line(self):
        hill = Shaped([(0, 0), (1, 0), (6, 2), (11, 0), (12, 0)], 12)
        flat = Shaped([(0, 0), (12, 0)], 12)
        starts, chain, end = builder.lay_out([hill, flat, hill])
        self.assertEqual(starts, [builder.START_END, builder.START_END + 12, builder.START_END + 24])
        self.assertEqual(end, builder.START_END + 36)
        self.assertIn((builder.START_END + 30, 2), chain)
        xs = [x for x, _ in chain[1:-1]]
        self.assertEqual(xs, sorted(xs), "the road's line runs left to right")


class NewPieceModules(unittest.TestCase):
    def kit_with(self, module_text):
        """Imports the kit's pieces from a copy that holds one more module, in a fresh interpreter."""
        scratch = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, scratch)
        shutil.copytree(os.path.join(REPO, "content", "art", "kit"), os.path.join(scratch, "kit"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        shutil.copy(os.path.join(REPO, "content", "art", "adventure_kit.py"), scratch)
        with open(os.path.join(scratch, "kit", "pieces", "ice.py"), "w") as f:
            f.write(module_text)
        return subprocess.run([sys.executable, "-B", "-c", "from kit import pieces; print(pieces.IceSlide().length)"],
                              cwd=scratch, capture_output=True, text=True)

    def test_a_new_module_of_pieces_is_found_by_itself(self):
        run = self.kit_with("from kit.piece import Piece\n\n\nclass IceSlide(Piece):\n    length = 24.0\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.strip(), "24.0")

    def test_a_piece_name_used_twice_is_refused(self):
        run = self.kit_with("from kit.piece import Piece\n\n\nclass IceSlide(Piece):\n    pass\n\n\n"
                            "class Hill(Piece):\n    pass\n")
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("piece Hill is in both kit.pieces.hills and kit.pieces.ice", run.stderr)


if __name__ == "__main__":
    unittest.main()
