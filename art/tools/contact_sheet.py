#!/usr/bin/env python3
"""A contact sheet of every rendered picture: each 1x render on a chequered tile with its name, in a grid.

Usage: contact_sheet.py RENDERED_DIR OUT.png [--rsvg rsvg-convert]
Composed as one SVG of embedded PNGs and rendered with rsvg-convert, so it needs nothing the build lacks.
"""
import base64
import os
import struct
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

TILE, LABEL, COLUMNS, PAD = 150, 26, 8, 8


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    rendered, out = sys.argv[1], sys.argv[2]
    rsvg = sys.argv[sys.argv.index("--rsvg") + 1] if "--rsvg" in sys.argv else "rsvg-convert"
    files = sorted(os.path.relpath(os.path.join(d, f), rendered) for d, _, fs in os.walk(rendered) for f in fs
                   if f.endswith(".png") and not f.endswith("-hd.png") and not f.startswith(".part-"))
    rows = max(1, (len(files) + COLUMNS - 1) // COLUMNS)
    cell_w, cell_h = TILE + PAD, TILE + LABEL + PAD
    width, height = COLUMNS * cell_w + PAD, rows * cell_h + PAD
    body = ['<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
            '<rect width="16" height="16" fill="#FFFFFF"/><rect width="8" height="8" fill="#E6E6E6"/>'
            '<rect x="8" y="8" width="8" height="8" fill="#E6E6E6"/></pattern></defs>',
            '<rect width="100%%" height="100%%" fill="#F3E3CF"/>']
    for i, rel in enumerate(files):
        x, y = PAD + (i % COLUMNS) * cell_w, PAD + (i // COLUMNS) * cell_h
        w, h = png_size(os.path.join(rendered, rel))
        k = min(1.0, TILE / max(w, h))
        dw, dh = w * k, h * k
        with open(os.path.join(rendered, rel), "rb") as f:
            data = base64.b64encode(f.read()).decode()
        body.append('<rect x="%d" y="%d" width="%d" height="%d" fill="url(#chk)"/>' % (x, y, TILE, TILE))
        body.append('<image x="%.1f" y="%.1f" width="%.1f" height="%.1f" href="data:image/png;base64,%s"/>'
                    % (x + (TILE - dw) / 2, y + (TILE - dh) / 2, dw, dh, data))
        name = rel[len("images/"):] if rel.startswith("images/") else rel
        for j, part in enumerate([name[k:k + 28] for k in range(0, len(name), 28)][:2]):
            body.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="9" fill="#3B2F45">%s</text>'
                        % (x, y + TILE + 11 + 10 * j, escape(part)))
        body.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="8" fill="#7A6F80" '
                    'text-anchor="end">%dx%d</text>' % (x + TILE, y + 9, w, h))
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">\n%s\n</svg>\n'
           % (width, height, "\n".join(body)))
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg)
        tmp = f.name
    try:
        subprocess.run([rsvg, "--output", out, tmp], check=True)
    finally:
        os.remove(tmp)
    print("contact sheet: %d pictures in %s" % (len(files), out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
