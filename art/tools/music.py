"""Music from a note file (art/sounds/*.notes): each note made by sox, the notes laid into the piece by us.

    tempo 100                                  beats a minute (four to the bar)
    level -21                                  loudness of the piece (as the effects'), under the effects
    voice NAME VOLUME RING LAYER [& LAYER]...  a timbre; a LAYER is SYNTH... [| EFFECTS...], with {f} the
                                               note's frequency and {l} its length in s: its beats plus RING,
                                               so it rings on into the next notes
    NAME: NOTE/BEATS NOTE NOTE/BEATS ...       notes in order; a length holds until the next one is given

A NOTE is a pitch (C5, F#4, Bb3), "r" for a rest, or pitches joined by "+" for a chord; "|" between notes is
only for the eye. Every note opens with a 2 ms fade and is accented by where it falls in the bar. The piece
loops: what rings past its end is laid over its start, and the room's reverb runs over it as if it went round.
It is checked to flow: hardly a 50 ms window far under the piece's median level.
"""
import array
import os
import re

import sound_recipes

VERSION = "music-2"
RATE = sound_recipes.RATE
NOTE_RE = re.compile(r"^([A-G])([#b]?)(-?\d)$")
STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
# The gain of a note by where it starts in the bar: the downbeat leads, the half bar follows, off-beats lean.
ACCENTS = {0: 1.0, 2: 0.88, 1: 0.8, 3: 0.8}
OFFBEAT = 0.72
GAP_DB, GAP_SHARE = 12, 0.01  # no more than this share of windows this far under the median


def frequency(name, where):
    m = NOTE_RE.match(name)
    if not m:
        raise ValueError("%s: %s is not a note" % (where, name))
    semis = STEPS[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)] + 12 * (int(m.group(3)) - 4)
    return 440.0 * 2 ** (semis / 12.0)


def parse(text, where):
    tempo, level, voices, parts = 100.0, -20.0, {}, {}
    for n, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        at = "%s:%d" % (where, n)
        if not line:
            continue
        words = line.split()
        if words[0] == "tempo":
            tempo = float(words[1])
        elif words[0] == "level":
            level = float(words[1])
        elif words[0] == "voice":
            layers = []
            for layer in " ".join(words[4:]).split("&"):
                synth, _, effects = layer.partition("|")
                layers.append((synth.split(), effects.split()))
            voices[words[1]] = (float(words[2]), float(words[3]), layers)
        elif words[0].endswith(":"):
            name = words[0][:-1]
            notes = parts.setdefault(name, [])
            beats = notes[-1][1] if notes else 1.0
            for token in words[1:]:
                if token == "|":
                    continue
                pitch, _, length = token.partition("/")
                if length:
                    beats = float(length)
                chord = () if pitch == "r" else tuple(frequency(p, at) for p in pitch.split("+"))
                notes.append((chord, beats))
        else:
            raise ValueError("%s: cannot read %r" % (at, line))
    for name in parts:
        if name not in voices:
            raise ValueError("%s: notes for %s, which has no voice line" % (where, name))
    return tempo, level, voices, parts


def fill(template, f, length):
    def value(m):
        expr = m.group(1)
        if not sound_recipes.ARITH_RE.match(expr.replace("f", "").replace("l", "")):
            raise ValueError("cannot work out {%s}" % expr)
        v = eval(expr, {"__builtins__": {}}, {"f": f, "l": length})  # numbers, f, l and operators only
        return ("%.4f" % v).rstrip("0").rstrip(".")
    return [sound_recipes.EXPR_RE.sub(value, w) for w in template]


def accent(beat_in_bar):
    whole = round(beat_in_bar)
    return ACCENTS[whole % 4] if abs(beat_in_bar - whole) < 1e-6 else OFFBEAT


def render(sox, text, where, wav, tmpdir):
    tempo, level, voices, parts = parse(text, where)
    beat = 60.0 / tempo
    total_beats = max(sum(b for _, b in notes) for notes in parts.values())
    total = int(round(total_beats * beat * RATE))
    run = sound_recipes.run
    made = {}

    def note(voice, f, beats):
        """One pitch of a voice, made once for every time it is played."""
        key = (voice, f, beats)
        if key not in made:
            _, ring, layers = voices[voice]
            length = beats * beat + ring
            path = os.path.join(tmpdir, "n%d.wav" % len(made))
            tones = []
            for i, (synth, effects) in enumerate(layers):
                tone = path[:-4] + "-%d.wav" % i
                run([sox, "-R", "-n"] + sound_recipes.FLOAT + [tone, "synth", "%.6f" % length] + fill(synth, f, length)
                    + ["fade", "h", "0.002"] + fill(effects, f, length))
                tones.append(tone)
            if len(tones) > 1:
                run([sox, "-R", "-m"] + sum((["-v", "1", t] for t in tones), []) + [path])
            else:
                os.replace(tones[0], path)
            made[key] = sound_recipes.read(sox, path)
        return made[key]

    mix = array.array("f", bytes(4 * total))
    for name, notes in sorted(parts.items()):
        volume = voices[name][0]
        at = 0.0
        for chord, beats in notes:
            gain = volume * accent(at % 4)
            for f in chord:
                samples = note(name, f, beats)
                lay(mix, samples, int(round(at * beat * RATE)), gain)
            at += beats
    looped = sound_recipes.wrap(mix, total)
    shaped = os.path.join(tmpdir, "shaped.wav")
    sound_recipes.filter_loop(sox, looped, ["reverb", "35", "50", "60", "highpass", "20"], shaped, tmpdir)
    sound_recipes.set_level(sox, sound_recipes.read(sox, shaped), level, wav, loop=True)
    share = gap_share(sound_recipes.read(sox, wav))
    if share >= GAP_SHARE:
        raise RuntimeError("%.1f %% of its 50 ms windows lie more than %d dB under its median: it stops and starts"
                           % (100 * share, GAP_DB))


def lay(mix, samples, start, gain):
    """Adds a note into the mix; what passes the end goes on past it, to be wrapped onto the start."""
    end = start + len(samples)
    if end > len(mix):
        mix.extend(bytes(4 * (end - len(mix))))
    mix[start:end] = array.array("f", [a + gain * b for a, b in zip(mix[start:end], samples)])


def gap_share(samples):
    """The share of 50 ms windows more than GAP_DB under the median window's level."""
    powers = sorted(sound_recipes.window_powers(samples))
    median = powers[len(powers) // 2]
    floor = median * 10 ** (-GAP_DB / 10)
    return sum(1 for p in powers if p < floor) / len(powers)
