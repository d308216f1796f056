"""Sound recipes (art/sounds/*.sounds) and the music's note files (art/sounds/*.notes), rendered with sox.

A recipe line makes one sound (or numbered variants of one):

    name  [@START] LENGTH SYNTH... [| EFFECTS...]  [& [@START] LENGTH SYNTH... [| EFFECTS...]]...  [>> EFFECTS...]

Each part between "&" is a sox `synth` of LENGTH seconds starting START seconds into the sound; the parts are
mixed, the effects after ">>" apply to the mix, and the sound is then set to its peak of -6 dBFS. A name with
a range, "fleas_jump_[01-11]", makes one sound per number; "{...}" in the line is arithmetic of `n`, the
number ("{300+20*n}"). A line ending in "\\" goes on on the next line; "#" starts a comment.
"""
import hashlib
import os
import re
import shutil
import subprocess
import tempfile
import threading

RATE = 44100
PEAK_DB = -6.5  # a little under the -6 dBFS ceiling: the OGG encoder overshoots by a few tenths
LOUDNESS_DB = -16  # loudness of an effect, as sox's RMS level over the sound
VERSION = "sound-2"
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
        parts.append((start, length, words, effects.split()))
    return parts, master.split()


def run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("%s failed:\n%s" % (" ".join(cmd), r.stderr.decode(errors="replace")))
    return r


def render_parts(sox, parts, master, wav, tmpdir):
    """Mixes the parts into one mono WAV at the shared peak."""
    pieces = []
    for i, (start, length, synth, effects) in enumerate(parts):
        piece = os.path.join(tmpdir, "part%d.wav" % i)
        run([sox, "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "32", "-e", "floating-point", piece, "synth", str(length)]
            + synth + effects + (["pad", str(start)] if start > 0 else []))
        pieces.append(piece)
    mixed = os.path.join(tmpdir, "mix.wav")
    if len(pieces) == 1:
        os.replace(pieces[0], mixed)
    else:
        run([sox, "-R", "-m"] + pieces + [mixed])
    shaped = os.path.join(tmpdir, "shaped.wav")
    if "trim" not in master:
        # Room for the reverb's tail, then the silence after it cut and the last samples faded, so no sound
        # ends in a click. A loop sets its own length with trim and is left whole.
        master = ["pad", "0", "0.4"] + master + ["reverse", "silence", "1", "0.002", "-65d", "fade", "h", "0.01",
                                                "reverse"]
    run([sox, "-R", mixed, shaped] + master)
    # To the ceiling, or lower where that would be louder than the others.
    peak, rms = levels(sox, shaped)
    run([sox, "-R", shaped, "-b", "16", wav, "gain", "%.2f" % min(PEAK_DB - peak, LOUDNESS_DB - rms)])


def levels(sox, wav):
    """Peak and RMS level in dBFS, as sox's `stats` gives them."""
    text = run([sox, "-R", wav, "-n", "stats"]).stderr.decode()
    def field(name):
        m = re.search(r"^%s\s+(-?[\d.]+|-inf)" % re.escape(name), text, re.M)
        if not m or m.group(1) == "-inf":
            raise RuntimeError("%s is silent" % wav)
        return float(m.group(1))
    return field("Pk lev dB"), field("RMS lev dB")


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
            os.replace(out, wav)
            with open(mark, "w") as f:
                f.write(key)
        finally:
            shutil.rmtree(d, ignore_errors=True)

    key = stamp(VERSION, made_by)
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
                    out += sound_job(sox, name, body, lambda wav, d, p=parts, m=master:
                                     render_parts(sox, p, m, wav, d), caf, work)
        elif f.endswith(".notes"):
            import music
            name = f[:-len(".notes")]
            text = open(path).read()
            out += sound_job(sox, name, stamp(music.VERSION, text),
                             lambda wav, d, text=text, f=f: music.render(sox, text, f, wav, d), caf, work)
    return out
