"""Sound recipes (art/sounds/*.sounds) and the music's note files (art/sounds/*.notes), rendered with sox.

A recipe line makes one sound (or numbered variants of one):

    name  [@START] LENGTH SYNTH... [| EFFECTS...]  [& [@START] LENGTH SYNTH... [| EFFECTS...]]...  [>> EFFECTS...]

Each part between "&" is a sox `synth` of LENGTH seconds starting START seconds into the sound, opening with a
2 ms fade; the parts are mixed, the effects after ">>" apply to the mix, then a 20 Hz high-pass. A part whose
SYNTH is `voice F0 VOWEL [BREATH]` is a sung syllable: a pair of slightly detuned sawtooths at the pitch F0 ("A:B"
glides linearly), each band-passed at one of the vowel's two formants (VOWELS), and a little breath noise.
Two words of the mix's effects are ours: `loop L` makes the sound L seconds long and joining itself (what rings
past L is laid over the start, and the filters run over the loop as if it went round), `level DB` sets its
loudness (default LOUDNESS_DB; the rewards are louder).

The level is the loudness of the audible part (the 50 ms windows within 20 dB of the loudest, weighted like the
ear), with a look-ahead limiter holding the peaks at PEAK_DB. Every render is checked (check_wav): no DC
offset, and enough above 300 Hz for a phone's speaker. A name with a range, "fleas_jump_[01-11]", makes one sound
per number; "{...}" in the line is arithmetic of `n`, the number ("{300+20*n}"). A line ending in "\\" goes on
on the next line; "#" starts a comment.
"""
import array
import hashlib
import math
import os
import re
import shutil
import subprocess
import tempfile
import threading

RATE = 44100
PEAK_DB = -6.5  # a little under the -6 dBFS ceiling: the OGG encoder overshoots by a few tenths
LOUDNESS_DB = -16  # loudness of an effect (weighted_loudness)
VERSION = "sound-3"
# The renderers themselves are part of every sound's stamp, so a change to how sounds are made remakes them.
TOOLS = b"".join(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), f), "rb").read()
                 for f in ("sound_recipes.py", "music.py"))
WAVES = ("square", "triangle", "sawtooth", "trapezium", "exp")  # the waves sox offsets on a falling "A/B"
MAX_DC = 0.01
MAX_PUSH_DB = 4  # the most the limiter may take off the peaks of a sound to give it its loudness
MIN_UPPER_DB = -35  # RMS above 300 Hz, the band a phone or tablet speaker plays
WINDOW = RATE // 20  # 50 ms
# Toddlers' formants (Hz): first and second.
VOWELS = {"a": (1100, 1900), "o": (750, 1250), "u": (500, 1100), "e": (750, 2600), "i": (450, 3100)}
RANGE_RE = re.compile(r"\[(\d+)-(\d+)\]")
EXPR_RE = re.compile(r"\{([^{}]*)\}")
ARITH_RE = re.compile(r"^[\d\s.n+\-*/%()]*$")


def logical_lines(path):
    with open(path) as f:
        pending = ""
        for raw in f:
            line = raw.split("#", 1)[0].rstrip()
            if line.endswith("\\"):
                pending += line[:-1] + " "
                continue
            line = (pending + line).strip()
            pending = ""
            if line:
                yield line


def expand(line, where):
    """The (name, body) pairs of one recipe line, one per number of its range."""
    name, _, body = line.partition(" ")
    m = RANGE_RE.search(name)
    if not m:
        return [(name, substitute(body, None, where))]
    lo, hi, width = int(m.group(1)), int(m.group(2)), len(m.group(1))
    return [(name[:m.start()] + str(n).zfill(width) + name[m.end():], substitute(body, n, where))
            for n in range(lo, hi + 1)]


def substitute(body, n, where):
    def value(m):
        expr = m.group(1)
        if not ARITH_RE.match(expr) or (n is None and "n" in expr):
            raise ValueError("%s: cannot work out {%s}" % (where, expr))
        v = eval(expr, {"__builtins__": {}}, {"n": n})  # digits, n and operators only, checked above
        return ("%.4f" % v).rstrip("0").rstrip(".")
    return EXPR_RE.sub(value, body)


def parse_parts(body, where):
    master = ""
    if ">>" in body:
        body, master = (s.strip() for s in body.split(">>", 1))
    parts = []
    for seg in body.split("&"):
        synth, _, effects = (s.strip() for s in seg.partition("|"))
        words = synth.split()
        start = 0.0
        if words and words[0].startswith("@"):
            start = float(words.pop(0)[1:])
        if not words:
            raise ValueError("%s: a part without a length" % where)
        length = float(words.pop(0))
        for wave, sweep in zip(words, words[1:]):
            a, slash, b = sweep.partition("/")
            if wave in WAVES and slash and number(a) > number(b):
                raise ValueError("%s: %s %s falls exponentially, which sox renders with a DC offset: use %s:%s"
                                 % (where, wave, sweep, a, b))
        if words[0] == "voice":
            parts += voice_parts(start, length, words[1:], effects.split(), where)
        else:
            parts.append((start, length, words, effects.split()))
    return parts, master.split()


def number(text):
    """A frequency written as a number, or 0 for a note name (which the render check still covers)."""
    try:
        return float(text)
    except ValueError:
        return 0.0


def voice_parts(start, length, words, effects, where):
    if len(words) not in (2, 3) or words[1] not in VOWELS:
        raise ValueError("%s: a voice is `voice F0 VOWEL [BREATH]`, VOWEL one of %s" % (where, "".join(VOWELS)))
    pitch = words[0]
    glide = [float(f) for f in pitch.split(":")]
    detuned = ":".join("%.2f" % (f * 1.006) for f in glide)
    breath = float(words[2]) if len(words) == 3 else 0.06
    out = []
    for formant, vol in zip(VOWELS[words[1]], (1.0, 0.6)):
        out.append((start, length, ["sawtooth", pitch, "sawtooth", "mix", detuned],
                    effects + ["bandpass", str(formant), "1.2q", "vol", str(vol)]))
    out.append((start, length, ["pinknoise"], effects + ["bandpass", str(VOWELS[words[1]][1]), "1o", "vol",
                                                         str(breath)]))
    return out


def ours(master, where):
    """The mix's effects for sox, the loop length and the loudness."""
    rest, loop, level = [], None, LOUDNESS_DB
    words = list(master)
    while words:
        w = words.pop(0)
        if w in ("loop", "level"):
            if not words:
                raise ValueError("%s: %s without a value" % (where, w))
            v = float(words.pop(0))
            loop, level = (v, level) if w == "loop" else (loop, v)
        else:
            rest.append(w)
    return rest, loop, level


def run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("%s failed:\n%s" % (" ".join(cmd), r.stderr.decode(errors="replace")))
    return r


def render_parts(sox, parts, master, wav, tmpdir, where=""):
    """Mixes the parts into one mono WAV at its loudness."""
    master, loop, level = ours(master, where)
    pieces = []
    for i, (start, length, synth, effects) in enumerate(parts):
        piece = os.path.join(tmpdir, "part%d.wav" % i)
        run([sox, "-R", "-n"] + FLOAT + [piece, "synth", str(length)] + synth + ["fade", "h", "0.002"]
            + effects + (["pad", str(start)] if start > 0 else []))
        pieces.append(piece)
    mixed = os.path.join(tmpdir, "mix.wav")
    if len(pieces) == 1:
        os.replace(pieces[0], mixed)
    else:
        run([sox, "-R", "-m"] + pieces + [mixed])
    shaped = os.path.join(tmpdir, "shaped.wav")
    if loop:
        samples = wrap(read(sox, mixed), int(round(loop * RATE)), crossfade=True)
        filter_loop(sox, samples, master + ["highpass", "20"], shaped, tmpdir)
    else:
        # Room for the reverb's tail, then the silence after it cut and the last samples faded, so no sound
        # ends in a click.
        run([sox, "-R", mixed] + FLOAT + [shaped] + ["pad", "0", "0.4"] + master
            + ["highpass", "20", "reverse", "silence", "1", "0.002", "-65d", "fade", "h", "0.01", "reverse"])
    set_level(sox, read(sox, shaped), level, wav, loop=bool(loop))


FLOAT = ["-r", str(RATE), "-c", "1", "-b", "32", "-e", "floating-point"]


def read(sox, wav):
    """The samples of a sound file, mono floats."""
    a = array.array("f")
    a.frombytes(run([sox, "-R", wav, "-t", "raw", "-r", str(RATE), "-c", "1", "-b", "32", "-e", "floating-point",
                     "-"]).stdout)
    return a


def write(sox, samples, wav, bits=32):
    cmd = [sox, "-R", "-t", "raw"] + FLOAT + ["-", "-b", str(bits)] + (["-e", "floating-point"] if bits == 32 else [])
    r = subprocess.run(cmd + [wav], input=samples.tobytes(), stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("writing %s failed:\n%s" % (wav, r.stderr.decode(errors="replace")))


def wrap(samples, length, crossfade=False):
    """A loop of `length` samples: what rings past its end is laid over its start. With `crossfade` the start
    fades in under it as it fades out (equal power), for a sound that goes on through its end, like the sea."""
    out = array.array("f", samples[:length])
    out.extend([0.0] * (length - len(out)))
    for at in range(length, len(samples), length):
        tail = samples[at:at + length]
        n = len(tail)
        if crossfade:
            fades = [math.pi / 2 * i / n for i in range(n)]
            mixed = [a * math.sin(t) + b * math.cos(t) for a, b, t in zip(out, tail, fades)]
        else:
            mixed = [a + b for a, b in zip(out, tail)]
        out[:n] = array.array("f", mixed)
    return out


def filter_loop(sox, samples, effects, out, tmpdir):
    """Runs the effects over the loop played three times and keeps the middle one, so filters and reverb carry
    across the loop point as they would when it plays round."""
    n = len(samples)
    thrice = os.path.join(tmpdir, "thrice.wav")
    write(sox, samples * 3, thrice)
    run([sox, "-R", thrice] + FLOAT + [out] + effects + ["trim", "%ds" % n, "%ds" % n])


def weighted_loudness(sox, samples):
    """The loudness of the audible part, in dB: the 50 ms windows within 20 dB of the loudest, heard through
    a rough ear weighting (low end cut, presence lifted)."""
    fd, tmp = tempfile.mkstemp(suffix=".wav")
    os.close(fd)
    try:
        write(sox, samples, tmp)
        weighted = array.array("f")
        weighted.frombytes(run([sox, "-R", tmp, "-t", "raw", "-b", "32", "-e", "floating-point", "-",
                                "highpass", "60", "treble", "4", "1700"]).stdout)
    finally:
        os.remove(tmp)
    powers = window_powers(weighted)
    loudest = max(powers) if powers else 0
    if loudest <= 0:
        raise RuntimeError("silent")
    kept = [p for p in powers if p >= loudest / 100]
    return 10 * math.log10(sum(kept) / len(kept))


def window_powers(samples):
    return [sum(x * x for x in samples[i:i + WINDOW]) / WINDOW for i in range(0, len(samples) - WINDOW + 1, WINDOW)] \
        or [sum(x * x for x in samples) / max(1, len(samples))]


def limit(samples, ceiling):
    """A look-ahead limiter: the gain falls over 2 ms before a peak would pass the ceiling and comes back over
    about 80 ms, so loud sounds are held under it without a click."""
    n = len(samples)
    need = [1.0] * n
    for i, x in enumerate(samples):
        if abs(x) > ceiling:
            need[i] = ceiling / abs(x)
    attack = math.exp(-1 / (0.002 * RATE))
    release = math.exp(-1 / (0.08 * RATE))
    for i in range(n - 2, -1, -1):
        ahead = 1 - (1 - need[i + 1]) * attack
        if ahead < need[i]:
            need[i] = ahead
    g = 1.0
    for i in range(n):
        g = min(need[i], 1 - (1 - g) * release)
        need[i] = g
    return array.array("f", [x * k for x, k in zip(samples, need)])


def set_level(sox, samples, level, wav, loop=False):
    """To the loudness asked for, the peaks held at the ceiling, as 16 bits. Where the limiter takes away more
    than half a dB, the gain is raised for it (by up to MAX_PUSH_DB), so a peaky sound still gets its loudness.
    A loop is limited as it plays round, so the gain at its end meets the gain at its start."""
    ceiling = 10 ** (PEAK_DB / 20) * 0.98
    gain_db = level - weighted_loudness(sox, samples)
    pushed = 0.0
    while True:
        gain = 10 ** (gain_db / 20)
        out = array.array("f", [x * gain for x in samples])
        if max(map(abs, out)) <= ceiling:
            break
        n = len(out)
        out = limit(out * 3, ceiling)[n:2 * n] if loop else limit(out, ceiling)
        short = level - weighted_loudness(sox, out)
        if short < 0.5 or pushed >= MAX_PUSH_DB:
            break
        step = min(short, MAX_PUSH_DB - pushed)
        gain_db += step
        pushed += step
    write(sox, out, wav, bits=16)


def check_wav(sox, wav):
    """What makes a render unfit to ship, or None."""
    text = run([sox, "-R", wav, "-n", "stats"]).stderr.decode()
    m = re.search(r"^DC offset\s+(-?[\d.]+)", text, re.M)
    dc = float(m.group(1)) if m else 0
    if abs(dc) > MAX_DC:
        return "a DC offset of %.3f" % dc
    text = run([sox, "-R", wav, "-n", "highpass", "300", "stats"]).stderr.decode()
    m = re.search(r"^RMS lev dB\s+(-?[\d.]+|-inf)", text, re.M)
    upper = float(m.group(1)) if m and m.group(1) != "-inf" else -math.inf
    if upper < MIN_UPPER_DB:
        return "%.1f dBFS RMS above 300 Hz, under %d: a phone's speaker plays too little of it" % (upper, MIN_UPPER_DB)
    return None


def encode(sox, wav, out):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    fd, tmp = tempfile.mkstemp(prefix=".part-", suffix=os.path.splitext(out)[1], dir=os.path.dirname(out))
    os.close(fd)
    try:
        # A little headroom in the encoder keeps the decoded peak under the limit.
        args = ["-C", "5"] if out.endswith(".ogg") else ["-b", "16"]
        run([sox, "-R", wav] + args + [tmp])
        os.replace(tmp, out)
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)


def stamp(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(p.encode() if isinstance(p, str) else p)
        h.update(b"\0")
    return h.hexdigest()


def sound_job(sox, name, made_by, render, caf, work):
    """The jobs of one sound: its OGG and, when asked, its CAF, both from one render to WAV."""
    wav = os.path.join(work, name + ".wav")
    lock = threading.Lock()  # the OGG and CAF jobs may run at once

    def ensure_wav(key):
        with lock:
            make_wav(key)

    def make_wav(key):
        mark = wav + ".stamp"
        if os.path.isfile(wav) and os.path.isfile(mark) and open(mark).read() == key:
            return
        d = tempfile.mkdtemp(prefix=name + "-", dir=work)
        try:
            out = os.path.join(d, "out.wav")
            render(out, d)
            fault = check_wav(sox, out)
            if fault:
                raise RuntimeError("%s.wav has %s" % (name, fault))
            os.replace(out, wav)
            with open(mark, "w") as f:
                f.write(key)
        finally:
            shutil.rmtree(d, ignore_errors=True)

    key = stamp(VERSION, TOOLS, made_by)
    exts = [".ogg"] + ([".caf"] if caf else [])
    return [("sounds/%s%s" % (name, ext), stamp(key, ext),
             lambda out, key=key: (ensure_wav(key), encode(sox, wav, out)))
            for ext in exts]


def jobs(sounds_dir, sox, caf, work, _workers):
    os.makedirs(work, exist_ok=True)
    out = []
    seen = set()
    if not os.path.isdir(sounds_dir):
        return out
    for f in sorted(os.listdir(sounds_dir)):
        path = os.path.join(sounds_dir, f)
        if f.endswith(".sounds"):
            for line in logical_lines(path):
                for name, body in expand(line, f):
                    if name in seen:
                        raise ValueError("%s: %s is made twice" % (f, name))
                    seen.add(name)
                    parts, master = parse_parts(body, "%s: %s" % (f, name))
                    out += sound_job(sox, name, body, lambda wav, d, p=parts, m=master, w=name:
                                     render_parts(sox, p, m, wav, d, w), caf, work)
        elif f.endswith(".notes"):
            import music
            name = f[:-len(".notes")]
            text = open(path).read()
            out += sound_job(sox, name, stamp(music.VERSION, text),
                             lambda wav, d, text=text, f=f: music.render(sox, text, f, wav, d), caf, work)
    unmade = [(n, f) for n, f in sorted(played_catalogue(os.path.dirname(os.path.dirname(sounds_dir))).items())
              if f not in seen]
    if unmade:
        raise ValueError("".join("\nsounds/%s.ogg: the game plays %s and nothing renders it" % (f, n)
                                 for n, f in unmade))
    return out


def played_catalogue(root):
    """The game's sound catalogue (name: file) for the names its code plays by a written name: a call whose first
    word is the name in quotes. Names the code puts together (\"plop_0\" + n) are left to the art walk."""
    catalogue = os.path.join(root, "game", "framework", "sounds.cpp")
    if not os.path.isfile(catalogue):
        return {}
    text = open(catalogue).read()
    names_at, rules_at = text.find("kNames[]"), text.find("kExceptions[]")
    if names_at < 0 or rules_at < 0:
        raise ValueError("%s: the catalogue's tables are not where they were" % catalogue)
    names = re.findall(r'"(\w+)"', text[names_at:text.find("};", names_at)])
    files = {n: n for n in names}
    files.update(re.findall(r'\{"(\w+)", "(\w+)", [\d.]+\}', text[rules_at:text.find("};", rules_at)]))
    called = set()
    for folder, _, fs in os.walk(os.path.join(root, "game")):
        for f in fs:
            if f.endswith((".cpp", ".hpp")):
                called.update(re.findall(r'\(\s*"(\w+)"', open(os.path.join(folder, f)).read()))
    return {n: f for n, f in files.items() if n in called}


def main(argv):
    """`sound_recipes.py SOX DIR`: checks every rendered OGG in DIR as the build checks its renders; one line a
    sound that fails, and a failing exit."""
    sox, folder = argv
    names = sorted(f for f in os.listdir(folder) if f.endswith(".ogg"))
    faults = [(f, check_wav(sox, os.path.join(folder, f))) for f in names]
    faults = [(f, why) for f, why in faults if why]
    for f, why in faults:
        print("%s has %s" % (f, why))
    print("%d of %d sounds pass" % (len(names) - len(faults), len(names)))
    return 1 if faults or not names else 0


if __name__ == "__main__":
    import sys
    sys.exit(main(sys.argv[1:]))
