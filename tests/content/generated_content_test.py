#!/usr/bin/env python3
"""Content written by generator scripts (the adventures and the road's pieces built by the level
kit with their pictures, the decorations' flip-book frames) is committed beside its generator.
Each generator is run on a scratch copy of content/, and the copy must come out exactly as
committed: a generator changed without its output, or an output edited by hand, fails here with
the files that differ and the command that brings them back in line.

    generated_content_test.py REPO
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

GENERATORS = [
    "content/art/kit/build.py",
    "content/art/car/build_frames.py",
]


def differences(left, right, prefix=""):
    """Files added, removed or changed between two trees, as paths below them."""
    cmp = filecmp.dircmp(left, right, ignore=["__pycache__"])
    found = [prefix + n for n in cmp.left_only + cmp.right_only + cmp.funny_files]
    for name in cmp.common_files:
        if not filecmp.cmp(os.path.join(left, name), os.path.join(right, name), shallow=False):
            found.append(prefix + name)
    for sub in cmp.common_dirs:
        found += differences(os.path.join(left, sub), os.path.join(right, sub), prefix + sub + "/")
    return found


def main():
    repo = os.path.abspath(sys.argv[1])
    failures = []
    for generator in GENERATORS:
        with tempfile.TemporaryDirectory() as scratch:
            shutil.copytree(os.path.join(repo, "content"), os.path.join(scratch, "content"),
                            ignore=shutil.ignore_patterns("__pycache__"))
            run = subprocess.run([sys.executable, "-B", os.path.join(scratch, generator)], cwd=scratch,
                                 capture_output=True, text=True)
            if run.returncode != 0:
                failures.append(f"{generator} failed ({run.returncode}):\n{run.stderr}")
                continue
            drift = differences(os.path.join(repo, "content"), os.path.join(scratch, "content"))
            if drift:
                failures.append(f"{generator} writes content that differs from the committed files "
                                f"(run python3 {generator} and commit): " + ", ".join("content/" + d for d in drift))
    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
