#!/usr/bin/env python3
"""Bakes one sound recipe (content/sounds/*.sox) into a WAV clip with sox.

A recipe is plain text, one instruction per line ('#' starts a comment):

    tone AT synth ... [| effect ...]...   a voice starting AT seconds in: a sox synth
                                          and its effects, separated by '|'
    master effect ... [| effect ...]...   effects over the mix of all voices
    length SECONDS                        pad or cut the mix to this length
    loop SECONDS                          make the clip loop without a seam: its end
                                          is cross-faded into its start over SECONDS

Recipes are data, never commands: every effect name must be on the list below,
every argument a plain number or word, and sox is run with an argument list,
never through a shell. Every clip leaves as 22050 Hz mono 16-bit, low-passed at
8 kHz and brought to the same loudness (RMS), peaks kept under -1 dBFS.
"""

import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

RATE = "22050"
TARGET_RMS_DB = -20.0
PEAK_LIMIT_DB = -1.0
MAX_TONES = 64
MAX_SECONDS = 60.0

EFFECTS = {
    "synth", "fade", "gain", "vol", "lowpass", "highpass", "bandpass", "bandreject", "equalizer",
    "bass", "treble", "reverb", "tremolo", "chorus", "flanger", "phaser", "echo", "echos",
    "overdrive", "pitch", "bend", "speed", "tempo", "pad", "trim", "repeat", "reverse",
    "dcshift", "compand", "norm", "sinc", "allpass", "riaa", "loudness", "contrast",
}
TOKEN = re.compile(r"^[A-Za-z0-9_.:%+\-]+$")


class RecipeError(Exception):
    pass


def parse_chain(text, where):
    """'synth 0.2 sine 440 | fade q 0 0.2 0.1' -> [['synth', ...], ['fade', ...]]"""
    chain = []
    for part in text.split("|"):
        words = part.split()
        if not words:
            raise RecipeError(f"{where}: empty effect")
        if words[0] not in EFFECTS:
            raise RecipeError(f"{where}: '{words[0]}' is not an effect a recipe may use")
        for w in words:
            if not TOKEN.match(w):
                raise RecipeError(f"{where}: '{w}' is not a plain number or word")
        chain.append(words)
    return chain


def number(word, where, low=0.0, high=MAX_SECONDS):
    try:
        v = float(word)
    except ValueError:
        raise RecipeError(f"{where}: '{word}' is not a number") from None
    if not math.isfinite(v) or v < low or v > high:
        raise RecipeError(f"{where}: {v} is outside {low}..{high}")
    return v


def parse_recipe(path):
    recipe = {"tones": [], "master": [], "length": None, "loop": None}
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            where = f"{path}:{n}"
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            word, _, rest = line.partition(" ")
            rest = rest.strip()
            if word == "tone":
                at, _, chain = rest.partition(" ")
                chain = parse_chain(chain, where)
                if chain[0][0] != "synth":
                    raise RecipeError(f"{where}: a tone starts with synth")
                recipe["tones"].append((number(at, where), chain))
                if len(recipe["tones"]) > MAX_TONES:
                    raise RecipeError(f"{where}: more than {MAX_TONES} tones")
            elif word == "master":
                recipe["master"] += parse_chain(rest, where)
            elif word == "length":
                recipe["length"] = number(rest, where, 0.01)
            elif word == "loop":
                recipe["loop"] = number(rest, where, 0.001, 10)
            else:
                raise RecipeError(f"{where}: unknown instruction '{word}'")
    if not recipe["tones"]:
        raise RecipeError(f"{path}: no tone")
    return recipe


class Sox:
    def __init__(self, exe, tmp):
        self.exe = exe
        self.tmp = tmp
        self.count = 0

    def file(self, name):
        self.count += 1
        return os.path.join(self.tmp, f"{self.count:03d}_{name}.wav")

    def run(self, args):
        # -R: repeatable noise, so that a recipe always bakes to the same clip.
        result = subprocess.run([self.exe, "-R", "-V1"] + args, capture_output=True, text=True)
        if result.returncode != 0:
            raise RecipeError("sox failed: " + " ".join(args) + "\n" + result.stderr.strip())
        return result.stderr

    def length(self, path):
        out = subprocess.run([self.exe, "--i", "-D", path], capture_output=True, text=True, check=True)
        return float(out.stdout.strip())

    def stats(self, path):
        text = self.run([path, "-n", "stats"])
        values = {}
        for line in text.splitlines():
            m = re.match(r"^(RMS lev dB|Pk lev dB)\s+(-?[\d.]+|-inf)", line)
            if m:
                values[m.group(1)] = float(m.group(2)) if m.group(2) != "-inf" else -math.inf
        return values


def flat(chain):
    return [w for effect in chain for w in effect]


WORK = ["-e", "floating-point", "-b", "32", "-c", "1", "-r", RATE]


def bake(recipe, out, sox):
    voices = []
    for at, chain in recipe["tones"]:
        f = sox.file("tone")
        sox.run(["-n"] + WORK + [f] + flat(chain) + (["pad", f"{at:g}"] if at > 0 else []))
        voices.append(f)
    mix = voices[0]
    if len(voices) > 1:
        mix = sox.file("mix")
        args = ["-m"]
        for v in voices:
            args += ["-v", "1", v]
        sox.run(args + WORK + [mix])
    if recipe["length"] is not None:
        shaped = sox.file("length")
        sox.run([mix] + WORK + [shaped, "pad", "0", f"{recipe['length']:g}", "trim", "0", f"{recipe['length']:g}"])
        mix = shaped
    if recipe["master"]:
        mastered = sox.file("master")
        sox.run([mix] + WORK + [mastered] + flat(recipe["master"]))
        mix = mastered
    if recipe["loop"] is not None:
        mix = make_loop(mix, recipe["loop"], sox)
    else:
        # Soft edges: no click at the start or the end of a one-shot.
        edged = sox.file("edges")
        sox.run([mix] + WORK + [edged, "fade", "t", "0.002", "0", "0.01"])
        mix = edged
    filtered = sox.file("filtered")
    sox.run([mix] + WORK + [filtered, "lowpass", "8000"])
    stats = sox.stats(filtered)
    rms, peak = stats.get("RMS lev dB", -math.inf), stats.get("Pk lev dB", -math.inf)
    if not math.isfinite(rms):
        raise RecipeError("the recipe makes silence")
    gain = min(TARGET_RMS_DB - rms, PEAK_LIMIT_DB - peak)
    sox.run([filtered, "-e", "signed-integer", "-b", "16", "-c", "1", "-r", RATE, out, "gain", f"{gain:.2f}"])


def make_loop(path, fade, sox):
    total = sox.length(path)
    if total <= 2 * fade:
        raise RecipeError(f"a loop needs more than twice its cross-fade ({fade} s)")
    body = sox.file("body")
    sox.run([path] + WORK + [body, "trim", f"{fade:g}", f"{total - 2 * fade:g}"])
    tail = sox.file("tail")
    sox.run([path] + WORK + [tail, "trim", f"{total - fade:g}", f"{fade:g}", "fade", "t", "0", "0", f"{fade:g}"])
    head = sox.file("head")
    sox.run([path] + WORK + [head, "trim", "0", f"{fade:g}", "fade", "t", f"{fade:g}"])
    seam = sox.file("seam")
    sox.run(["-m", "-v", "1", tail, "-v", "1", head] + WORK + [seam])
    looped = sox.file("loop")
    # The clip ends where its start began: played again, it runs on without a seam.
    sox.run([body, seam] + WORK + [looped])
    return looped


def main(argv):
    if len(argv) != 3:
        print("usage: bake_sound.py RECIPE OUT.wav", file=sys.stderr)
        return 2
    recipe_path, out = argv[1], argv[2]
    exe = shutil.which("sox")
    if not exe:
        print("bake_sound: sox is not installed (scripts/install-deps)", file=sys.stderr)
        return 1
    try:
        recipe = parse_recipe(recipe_path)
        os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
        with tempfile.TemporaryDirectory() as tmp:
            partial = os.path.join(tmp, "out.wav")
            bake(recipe, partial, Sox(exe, tmp))
            shutil.move(partial, out)
    except (RecipeError, OSError) as e:
        print(f"bake_sound: {recipe_path}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
