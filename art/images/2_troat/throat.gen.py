"""The throat stages: the swab and the sore open mouth, the bubble shooter inside the throat (bubbles in
every colour with their blink and pop frames, cannon, aim dots, teeth, the sore), the ice-cream shelf and
the low chair.

    python3 throat.gen.py OUTDIR
"""

import math
import sys

import figures as F
import style
from figures import capsule, circle, ellipse, num, poly, rounded

FOLDER = "images/2_troat/"
# Bubble and aim-dot numbers; the sheet's frames come seven a colour in its own order.
BUBBLES = {1: style.GERMS["orange"], 2: style.GERMS["green"], 3: style.GERMS["blue"], 4: style.GERMS["purple"],
           5: style.GERMS["pink"]}
SHEET_ORDER = ["blue", "green", "orange", "pink", "purple"]
SORE = "#FF6F6F"
THROAT = "#E2727F"
WOOD = style.SAND


def centred(w, h):
    return (-w / 2, -h / 2, w, h)


def bubble(P, colour, r, lids=0.0, face=True):
    """A shiny bubble with a small happy face."""
    out = [P.solid([circle(0, 0, r)], colour, shift=r * 0.16)]
    out.append(f'<path d="{ellipse(-r * 0.38, -r * 0.42, r * 0.26, r * 0.16)}" fill="{style.WHITE}" opacity="0.8" '
               f'transform="rotate(-30 {num(-r * 0.38)} {num(-r * 0.42)})"/>')
    if face:
        for side in (-1, 1):
            x, y = side * r * 0.3, -r * 0.05
            if lids > 0.5:
                out.append(P.line(f"M{num(x - r * 0.12)} {num(y)}Q{num(x)} {num(y + r * 0.12)} {num(x + r * 0.12)} {num(y)}",
                                  width=P.sw * 0.7))
            else:
                out.append(f'<path d="{circle(x, y, r * 0.12)}" fill="{style.OUTLINE}"/>')
                out.append(P.highlight(x - r * 0.04, y - r * 0.05, r * 0.04))
        out.append(P.line(f"M{num(-r * 0.22)} {num(r * 0.3)}Q0 {num(r * 0.5)} {num(r * 0.22)} {num(r * 0.3)}",
                          width=P.sw * 0.7))
    return "".join(out)


def bubbles(P):
    out = []
    bp = F.Painter(sw=2, prefix="b")
    for n, colour in BUBBLES.items():
        out.append((FOLDER + f"bubble_{n}.png", centred(34, 34), bubble(bp, colour, 14)))
    for n, colour in list(BUBBLES.items()) + [(8, style.WHITE)]:
        out.append((FOLDER + f"aim_particle_{n}.png", centred(8, 8),
                    f'<path d="{circle(0, 0, 3.2)}" fill="{colour}" opacity="0.9"/>'))
    # The sheet: seven frames a colour, shut eyes, open eyes, then the pop.
    by_name = {"orange": BUBBLES[1], "green": BUBBLES[2], "blue": BUBBLES[3], "purple": BUBBLES[4],
               "pink": BUBBLES[5]}
    frame = 0
    for name in SHEET_ORDER:
        colour = by_name[name]
        for k in range(1, 8):
            frame += 1
            if k <= 2:
                frag = bubble(bp, colour, 14, lids=1.0 if k == 1 else 0.0)
            else:
                t = (k - 2) / 5
                frag = ""
                if t < 0.5:
                    frag += bubble(bp, colour, 14 + 6 * t, face=False)
                for i in range(8):
                    a = math.radians(i * 45 + 20)
                    d = 14 + 12 * t
                    r = 4.5 * (1 - t) + 1
                    frag += bp.solid([circle(d * math.cos(a), d * math.sin(a) * 0.8, r)], colour, shade=False)
            out.append((FOLDER + f"sprites/troat_bubbles/frame_{frame:03d}.png", centred(69, 55), frag))
    return out


def cannon(P):
    out = [P.solid([rounded(-15, -62, 15, 20, 12, 4)], style.VIOLET, shift=6),
           P.solid([rounded(-19, -62, 19, -50, 7)], style.SUNFLOWER, shift=3),
           P.solid([ellipse(0, 38, 26, 24)], style.shade(style.VIOLET, 0.1), shift=6),
           P.solid([circle(0, 38, 9)], style.SUNFLOWER, shift=2),
           P.highlight(-8, -40, 3.5)]
    return [(FOLDER + "cannon.png", centred(60, 132), "".join(out))]


def throat_scene(P):
    out = []
    bg = ('<defs><radialGradient id="th" cx="0.5" cy="0.55" r="0.7"><stop offset="0" stop-color="#9C3546"/>'
          '<stop offset="0.6" stop-color="#C9566A"/><stop offset="1" stop-color="#E98A98"/></radialGradient></defs>'
          '<rect x="0" y="0" width="360" height="672" fill="url(#th)"/>')
    for x, y, r in ((60, 300, 40), (300, 380, 50), (90, 560, 30), (280, 600, 36)):
        bg += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF" opacity="0.06"/>'
    out.append((FOLDER + "troat_bg.png", (0, 0, 360, 672), bg))
    # The upper teeth framing the top of the shooter.
    teeth = P.solid(["M-4 -4H364V70Q180 110 -4 70Z"], F.GUM, shift=6)
    tp = F.Painter(sw=3, prefix="tt")
    for i in range(8):
        x = 24 + i * 44.5
        y = 96 - abs(x - 180) * 0.2
        teeth += tp.solid([rounded(x - 19, y - 40, x + 19, y + 20, 4, 16)], style.WHITE, shift=4)
    teeth += P.solid(["M-4 -4H364V44Q180 76 -4 44Z"], F.LIP, shift=5)
    out.append((FOLDER + "troat_teeth.png", (0, 0, 360, 195), teeth))
    sore = ('<defs><radialGradient id="so"><stop offset="0" stop-color="#FF5A5A"/><stop offset="0.7" stop-color="#FF7B7B"/>'
            '<stop offset="1" stop-color="#FF9F9F" stop-opacity="0.6"/></radialGradient></defs>'
            f'<path d="{circle(0, 0, 16)}" fill="url(#so)"/>')
    out.append((FOLDER + "troat.png", centred(34, 34), sore))
    glow = ('<defs><radialGradient id="gl"><stop offset="0" stop-color="#FFB0A0" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#FF7B7B" stop-opacity="0"/></radialGradient></defs>')
    out.append((FOLDER + "troat_glow-23.png", centred(34, 34), glow + '<circle r="17" fill="url(#gl)"/>'))
    out.append((FOLDER + "troat_glow-15.png", centred(27, 20), glow + '<ellipse rx="13.5" ry="10" fill="url(#gl)"/>'))
    out.append((FOLDER + "rope.png", (0, 0, 304, 3),
                '<path d="M2 1.5H302" stroke="#FFFFFF" stroke-opacity="0.5" stroke-width="2" stroke-dasharray="8 6" '
                'stroke-linecap="round"/>'))
    return out


def sore_mouth(P):
    """The patient's open mouth with the sore throat, drawn from the same mouth as the characters."""
    mp = F.Painter(prefix="sm")
    records, teeth, size = F.read_table()
    parts = {f: (b, frag) for f, b, frag in F.mouth_rig(mp, teeth, size)}
    sore = (f'<path d="{ellipse(2, -4, 22, 14)}" fill="{SORE}" opacity="0.8"/>'
            f'<path d="{ellipse(2, -4, 12, 7)}" fill="#FF4F5A" opacity="0.7"/>')
    return [(FOLDER + "mouth.png", centred(165, 88), F.assembled_mouth(parts, teeth, 0, 0, sore))]


def swab(P):
    sp = F.Painter(sw=2, prefix="sw")
    stick = (sp.solid([rounded(-36, -2.5, 40, 2.5, 2.5)], style.WHITE, shift=1.5)
             + sp.solid([ellipse(-37.5, 0, 5, 5)], style.WALLS[0], shift=2))
    cap = (sp.solid([rounded(-33, -4.5, 33, 4.5, 4.5)], style.SKY[1], shift=2)
           + P.line("M20 -4V4", width=P.sw * 0.7, colour=style.shade(style.SKY[1], 0.3)))
    used = f'<path d="{ellipse(0, 0, 6, 3.5)}" fill="{style.CORAL}" opacity="0.7"/>'
    shadow = ('<defs><radialGradient id="sh"><stop offset="0" stop-color="#3B2F45" stop-opacity="0.3"/>'
              '<stop offset="1" stop-color="#3B2F45" stop-opacity="0"/></radialGradient></defs>')
    return [(FOLDER + "swab_stick.png", centred(91, 17), stick),
            (FOLDER + "swab_stick_cap.png", centred(75, 16), cap),
            (FOLDER + "swab_stick_used.png", centred(17, 10), used),
            (FOLDER + "shadow.png", centred(59, 33), shadow + '<ellipse rx="28" ry="14" fill="url(#sh)"/>'),
            (FOLDER + "icecream_shadow.png", centred(59, 16), shadow + '<ellipse rx="28" ry="7" fill="url(#sh)"/>')]


def icecreams(P):
    flavours = [("#FFB3C7", style.CORAL), ("#FFF1B8", style.SUNFLOWER), ("#B8F0D8", style.MINT),
                ("#D9C4FF", style.VIOLET), ("#C98F4E", "#FFFFFF")]
    out = []
    for n, (scoop, dots) in enumerate(flavours, 1):
        cone = "M-24 0L0 56L24 0Z"
        frag = P.solid([cone], style.SAND[1], shift=5)
        cid = P.new_id()
        lines = "".join(P.line(f"M{-30 + i * 14} 0L{-2 + i * 14} 60M{30 - i * 14} 0L{2 - i * 14} 60", width=P.sw * 0.7,
                               colour=style.shade(style.SAND[1], 0.25)) for i in range(4))
        frag += f'<clipPath id="{cid}"><path d="{cone}"/></clipPath><g clip-path="url(#{cid})">{lines}</g>'
        frag += P.solid([circle(0, -16, 26)], scoop, shift=6)
        frag += P.solid([circle(0, -50, 20)], style.lighten(scoop, 0.3) if n != 5 else "#E9C17A", shift=5)
        for x, y in ((-10, -20), (8, -10), (12, -28), (-4, -54), (6, -46)):
            frag += f'<path d="{rounded(x - 3, y - 1.5, x + 3, y + 1.5, 1.5)}" fill="{dots}"/>'
        frag += P.solid([circle(4, -70, 6)], style.CORAL, shift=2)
        frag += P.highlight(-10, -58, 3.5)
        out.append((FOLDER + f"icecream_{n}.png", (-42, -81, 84, 143), frag))
    return out


def chair(P):
    wood = WOOD[2]
    out = [P.solid([rounded(-110, -10, -90, 86, 6)], style.shade(wood, 0.1), shift=4),
           P.solid([rounded(90, -10, 110, 86, 6)], style.shade(wood, 0.1), shift=4),
           P.solid([rounded(-126, -40, 126, 2, 14)], wood, shift=7),
           P.solid([rounded(-118, -72, 118, -30, 20, 8)], style.CORAL, shift=8),
           P.line("M-60 -52H60", width=P.sw * 0.8, colour=style.shade(style.CORAL, 0.25)),
           P.highlight(-100, -60, 4)]
    return [(FOLDER + "low_chair.png", (-138.5, -92, 277, 184), "".join(out))]


def main():
    if len(sys.argv) < 2:
        raise SystemExit("usage: throat.gen.py OUTDIR")
    P = F.Painter(prefix="h")
    made = bubbles(P) + cannon(P) + throat_scene(P) + sore_mouth(P) + swab(P) + icecreams(P) + chair(P)
    F.write(sys.argv[1], made)


if __name__ == "__main__":
    main()
