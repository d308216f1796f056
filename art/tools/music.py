"""Music from a note file (art/sounds/*.notes), rendered with sox.

    tempo 100                                   beats a minute
    level -20                                   loudness of the piece (sox's RMS level), under the effects
    voice NAME VOLUME SYNTH... [| EFFECTS...]   a timbre: {f} is the note's frequency, {l} its length in s
    NAME: NOTE/BEATS NOTE NOTE/BEATS ...        notes in order; a length holds until the next one is given

A NOTE is a pitch (C5, F#4, Bb3), "r" for a rest, or pitches joined by "+" for a chord; "|" between notes is
only for the eye. Every voice is made as long as the longest. The piece is made to loop: it is rendered twice
over, the room's reverb is laid on, and the second pass is kept, so the tail of the end rings on into the start.
"""
import os
import re

import sound_recipes

VERSION = "music-1"
RATE = sound_recipes.RATE
NOTE_RE = re.compile(r"^([A-G])([#b]?)(-?\d)$")
STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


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
            synth, _, effects = " ".join(words[3:]).partition("|")
            voices[words[1]] = (float(words[2]), synth.split(), effects.split())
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


def render(sox, text, where, wav, tmpdir):
    tempo, level, voices, parts = parse(text, where)
    beat = 60.0 / tempo
    total = max(sum(b for _, b in notes) for notes in parts.values())
    run = sound_recipes.run
    fmt = ["-r", str(RATE), "-c", "1", "-b", "32", "-e", "floating-point"]
    made = {}

    def note_file(voice, chord, beats):
        """One note (or chord, or rest) of exactly its length, made once for every time it is played."""
        key = (voice, chord, beats)
        if key in made:
            return made[key]
        path = os.path.join(tmpdir, "n%d.wav" % len(made))
        length = beats * beat
        _, synth, effects = voices[voice]
        if not chord:
            run([sox, "-R", "-n"] + fmt + [path, "trim", "0", "%.6f" % length])
        else:
            tones = []
            for i, f in enumerate(chord):
                tone = path[:-4] + "-%d.wav" % i
                run([sox, "-R", "-n"] + fmt + [tone, "synth", "%.6f" % length] + fill(synth, f, length)
                    + fill(effects, f, length))
                tones.append(tone)
            if len(tones) == 1:
                os.replace(tones[0], path)
            else:
                run([sox, "-R", "-m"] + sum((["-v", "1", t] for t in tones), []) + [path])
        made[key] = path
        return path

    tracks = []
    for name, notes in sorted(parts.items()):
        played = sum(b for _, b in notes)
        if played < total:
            notes = notes + [((), total - played)]
        track = os.path.join(tmpdir, "voice-%s.wav" % name)
        run([sox, "-R"] + [note_file(name, c, b) for c, b in notes] + [track])
        tracks += ["-v", str(voices[name][0]), track]
    once = os.path.join(tmpdir, "once.wav")
    run([sox, "-R", "-m"] + tracks + [once] if len(tracks) > 2 else [sox, "-R"] + tracks[2:] + [once])
    length = "%.6f" % (total * beat)
    looped = os.path.join(tmpdir, "looped.wav")
    run([sox, "-R", once, once, looped, "reverb", "35", "50", "60", "trim", length, length])
    peak, rms = sound_recipes.levels(sox, looped)
    run([sox, "-R", looped, "-b", "16", wav, "gain", "%.2f" % min(sound_recipes.PEAK_DB - peak, level - rms)])
