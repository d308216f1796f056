#!/usr/bin/env python3
"""Renders the art sources into the build's resource tree; see art/README.md.

Pictures: art/images/<rel>.svg and every SVG a generator writes become images/<rel>.png (1x) and
images/<rel>-hd.png (2x). Sheets: frames images/<rel>/frame_NNN.svg are packed into the rectangles of the
sheet module of images/<rel>.png. Sounds: art/sounds/*.sounds recipes and the music's note file become
sounds/<name>.ogg (and .caf with --caf).

Every output carries a stamp of what made it (the source bytes and the recipe); an output whose stamp is
unchanged is not made again, an output no source makes any more is removed. Outputs are written under a
temporary name and renamed, so an interrupted build never leaves half a file.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # the source tree stays clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sound_recipes  # noqa: E402

# Raised when the way an output is made changes, so every output of that kind is made again.
PICTURE_VERSION = "picture-1"
SHEET_VERSION = "sheet-1"
FRAME_RE = re.compile(r"^(images/.+)/frame_(\d{3})\.svg$")
SVG_NS = "http://www.w3.org/2000/svg"
XLINK_NS = "http://www.w3.org/1999/xlink"
ET.register_namespace("", SVG_NS)
ET.register_namespace("xlink", XLINK_NS)


def digest(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(p if isinstance(p, bytes) else str(p).encode())
        h.update(b"\0")
    return h.hexdigest()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def replace_atomically(tmp, final):
    os.makedirs(os.path.dirname(final), exist_ok=True)
    os.replace(tmp, final)


def tmp_beside(final, suffix):
    os.makedirs(os.path.dirname(final), exist_ok=True)
    fd, tmp = tempfile.mkstemp(prefix=".part-", suffix=suffix, dir=os.path.dirname(final))
    os.close(fd)
    return tmp


def run(cmd, **kw):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)
    if r.returncode != 0:
        raise RuntimeError("%s failed:\n%s" % (" ".join(cmd), r.stderr.decode(errors="replace")))
    return r


# ---- generators ------------------------------------------------------------------------------------------

def run_generators(art, state):
    """Runs each generator whose own bytes or art/lib changed into its staging folder; returns the SVG
    sources they made, as {resource-relative path: file}."""
    lib = os.path.join(art, "lib")
    lib_bytes = b"".join(read(os.path.join(d, f)) + f.encode()
                         for d, _, fs in sorted(os.walk(lib)) for f in sorted(fs) if f.endswith(".py"))
    gens = sorted(os.path.join(d, f) for d, _, fs in os.walk(art) for f in fs if f.endswith(".gen.py"))
    sources = {}

    def one(gen):
        rel = os.path.relpath(gen, art)
        out = os.path.join(state, "gen", rel)
        stamp = digest(read(gen), lib_bytes)
        stamp_file = out + ".stamp"
        if not (os.path.isdir(out) and os.path.exists(stamp_file) and read(stamp_file).decode() == stamp):
            staging = out + ".new"
            shutil.rmtree(staging, ignore_errors=True)
            os.makedirs(staging)
            env = dict(os.environ, PYTHONPATH=lib + os.pathsep + os.environ.get("PYTHONPATH", ""),
                       PYTHONDONTWRITEBYTECODE="1")
            run([sys.executable, gen, staging], env=env, cwd=os.path.dirname(gen))
            shutil.rmtree(out, ignore_errors=True)
            os.replace(staging, out)
            with open(stamp_file, "w") as f:
                f.write(stamp)
            print("art: ran %s" % rel)
        return rel, out

    with concurrent.futures.ThreadPoolExecutor(max_workers=JOBS) as pool:
        for rel, out in pool.map(one, gens):
            for d, _, fs in os.walk(out):
                for f in fs:
                    if f.endswith(".svg"):
                        p = os.path.join(d, f)
                        r = os.path.relpath(p, out).replace(os.sep, "/")
                        if r in sources:
                            print("art: %s is made by two generators; %s wins" % (r, sources[r][1]))
                            continue
                        sources[r] = (p, rel)
    return {r: p for r, (p, _) in sources.items()}


# ---- pictures and sheets ---------------------------------------------------------------------------------

def rsvg(svg_path, png, zoom):
    tmp = tmp_beside(png, ".png")
    try:
        run([RSVG, "--zoom", str(zoom), "--output", tmp, svg_path])
        replace_atomically(tmp, png)
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)


def svg_size(root):
    def units(v):
        m = re.match(r"^\s*([0-9.]+)\s*(px)?\s*$", v or "")
        return float(m.group(1)) if m else None
    w, h = units(root.get("width")), units(root.get("height"))
    if (w is None or h is None) and root.get("viewBox"):
        vb = [float(x) for x in root.get("viewBox").replace(",", " ").split()]
        w, h = vb[2], vb[3]
    return w, h


def sheet_size(sheet):
    """The sheet's content size, or its frames' extent and the usual 2-unit margin when the module gives none."""
    return (sheet["width"] or max(f[0] + f[2] for f in sheet["frames"]) + 2,
            sheet["height"] or max(f[1] + f[3] for f in sheet["frames"]) + 2)


def sheet_svg(sheet, frames, rel):
    """One SVG holding every frame at its rectangle; ids are made unique per frame so gradients never mix."""
    width, height = sheet_size(sheet)
    root = ET.Element("{%s}svg" % SVG_NS, width=fmt(width), height=fmt(height),
                      viewBox="0 0 %s %s" % (fmt(width), fmt(height)))
    for i, (x, y, w, h) in enumerate(sheet["frames"]):
        src = frames[min(i, len(frames) - 1)]
        frame = ET.fromstring(read(src))
        fw, fh = svg_size(frame)
        if fw is not None and (abs(fw - w) > 0.01 or abs(fh - h) > 0.01) and i < len(frames):
            print("art: %s is %gx%g but frame %d of %s is %gx%g; scaled" % (src, fw, fh, i + 1, rel, w, h))
        if frame.get("viewBox") is None and fw is not None:
            frame.set("viewBox", "0 0 %s %s" % (fmt(fw), fmt(fh)))
        prefix = "f%d-" % (i + 1)
        for el in frame.iter():
            for k, v in list(el.attrib.items()):
                if k == "id":
                    el.set(k, prefix + v)
                elif k in ("href", "{%s}href" % XLINK_NS) and v.startswith("#"):
                    el.set(k, "#" + prefix + v[1:])
                elif "url(#" in v:
                    el.set(k, v.replace("url(#", "url(#" + prefix))
            if el.tag == "{%s}style" % SVG_NS and el.text:
                el.text = re.sub(r"#([A-Za-z_][\w-]*)", lambda m: "#" + prefix + m.group(1), el.text)
        frame.set("x", fmt(x))
        frame.set("y", fmt(y))
        frame.set("width", fmt(w))
        frame.set("height", fmt(h))
        root.append(frame)
    return ET.tostring(root)


def write_if_changed(path, text):
    try:
        if open(path).read() == text:
            return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, path)


def fmt(v):
    return ("%f" % v).rstrip("0").rstrip(".")


def picture_jobs(sources, sheets, state):
    """Every picture job as (output rel, stamp, function that makes it)."""
    frames_of = {}
    pictures = {}
    for rel, path in sources.items():
        m = FRAME_RE.match(rel)
        if m and (m.group(1) + ".png") in sheets:
            frames_of.setdefault(m.group(1) + ".png", []).append((int(m.group(2)), path))
        elif rel.startswith("images/"):
            if m:
                print("art: %s: %s.png has no sheet module to pack frames into; drawn as a picture of its own "
                      "(draw such a sheet whole, as %s.svg)" % (rel, m.group(1), m.group(1)))
            pictures[rel] = path
        else:
            print("art: %s is outside images/; not rendered" % rel)
    jobs = []
    sizes = {}
    for rel, path in sorted(pictures.items()):
        base = rel[:-4]
        src = read(path)
        try:
            w, h = svg_size(ET.fromstring(src))
            sizes[base + ".png"] = {"source": path, "width": w, "height": h}
        except ET.ParseError as e:
            print("art: %s: %s" % (path, e))
        for suffix, zoom in (("", 1), ("-hd", 2)):
            jobs.append((base + suffix + ".png", digest(PICTURE_VERSION, zoom, src),
                         lambda out, path=path, zoom=zoom: rsvg(path, out, zoom)))
    for sheet_rel, numbered in sorted(frames_of.items()):
        numbered.sort()
        frames = [p for _, p in numbered]
        sheet = sheets[sheet_rel]
        body = digest(SHEET_VERSION, json.dumps(sheet, sort_keys=True), *[read(p) for p in frames])
        combined = os.path.join(state, "sheets", sheet_rel[:-4] + ".svg")
        w, h = sheet_size(sheet)
        sizes[sheet_rel] = {"source": os.path.dirname(frames[0]), "frames": len(frames), "width": w, "height": h}

        def make(out, zoom, frames=frames, sheet=sheet, sheet_rel=sheet_rel, combined=combined):
            os.makedirs(os.path.dirname(combined), exist_ok=True)
            tmp = combined + ".%d.tmp" % zoom
            with open(tmp, "wb") as f:
                f.write(sheet_svg(sheet, frames, sheet_rel))
            try:
                rsvg(tmp, out, zoom)
            finally:
                os.remove(tmp)
        for suffix, zoom in (("", 1), ("-hd", 2)):
            jobs.append((sheet_rel[:-4] + suffix + ".png", digest(body, zoom),
                         lambda out, make=make, zoom=zoom: make(out, zoom)))
    return jobs, sizes


def hand_sources(art):
    out = {}
    images = os.path.join(art, "images")
    for d, _, fs in os.walk(images):
        for f in fs:
            if f.endswith(".svg"):
                p = os.path.join(d, f)
                out["images/" + os.path.relpath(p, images).replace(os.sep, "/")] = p
    return out


# ---- the whole build -------------------------------------------------------------------------------------

def main():
    global RSVG, JOBS
    ap = argparse.ArgumentParser()
    ap.add_argument("--art", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--state", required=True)
    ap.add_argument("--sheets", required=True)
    ap.add_argument("--rsvg", default="rsvg-convert")
    ap.add_argument("--sox", default="sox")
    ap.add_argument("--caf", action="store_true")
    ap.add_argument("--jobs", type=int, default=int(os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")))
    a = ap.parse_args()
    RSVG, JOBS = a.rsvg, max(1, a.jobs)
    os.makedirs(a.out, exist_ok=True)
    os.makedirs(a.state, exist_ok=True)

    with open(a.sheets) as f:
        sheets = json.load(f)
    generated = run_generators(a.art, a.state)
    sources = dict(generated)
    for rel, path in hand_sources(a.art).items():
        if rel in sources:
            print("art: %s is both drawn and generated; the drawn one wins" % rel)
        sources[rel] = path
    jobs, sizes = picture_jobs(sources, sheets, a.state)
    # What every picture should measure at 1x, for the tests.
    write_if_changed(os.path.join(a.state, "pictures.json"), json.dumps(sizes, indent=1, sort_keys=True) + "\n")
    jobs += sound_recipes.jobs(os.path.join(a.art, "sounds"), a.sox, a.caf, os.path.join(a.state, "sounds"), JOBS)

    manifest_file = os.path.join(a.state, "manifest.json")
    try:
        with open(manifest_file) as f:
            manifest = json.load(f)
    except (OSError, ValueError):
        manifest = {}

    todo = [(rel, stamp, make) for rel, stamp, make in jobs
            if manifest.get(rel) != stamp or not os.path.isfile(os.path.join(a.out, rel))]
    failed = []

    def one(job):
        rel, stamp, make = job
        make(os.path.join(a.out, rel))
        return rel, stamp

    with concurrent.futures.ThreadPoolExecutor(max_workers=JOBS) as pool:
        futures = {pool.submit(one, j): j[0] for j in todo}
        for fut in concurrent.futures.as_completed(futures):
            try:
                rel, stamp = fut.result()
                manifest[rel] = stamp
            except Exception as e:  # one bad source must not hide the others
                failed.append(futures[fut])
                manifest.pop(futures[fut], None)
                print("art: %s: %s" % (futures[fut], e), file=sys.stderr)

    made = {rel for rel, _, _ in jobs}
    for rel in sorted(set(manifest) - made):
        try:
            os.remove(os.path.join(a.out, rel))
        except OSError:
            pass
        del manifest[rel]
    tmp = manifest_file + ".tmp"
    with open(tmp, "w") as f:
        json.dump(manifest, f, indent=0, sort_keys=True)
    os.replace(tmp, manifest_file)
    if todo:
        print("art: rendered %d of %d files" % (len(todo) - len(failed), len(jobs)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
