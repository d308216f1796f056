"""The heart stages: the blood-pressure monitor with its cuff and cable, the heart defence
(the beating heart, its glow, the germs drifting in with their frames and their fragments) and the toys
of the backpack shelf.

    python3 cardio.gen.py OUTDIR
"""

import math
import sys

import figures as F
import style
from figures import capsule, circle, ellipse, num, poly, rounded
from scenery import rim

FOLDER = "images/3_cardio/"
GERMS = {"blue": style.GERMS["blue"], "green": style.GERMS["green"], "pink": style.GERMS["pink"],
         "purple": style.GERMS["purple"], "yellow": style.SUNFLOWER}
# Each germ's sheet: frame size, frame count and what its frames do from the first to the last.
GERM_SHEETS = {"blue": (58, 52, 7, "look"), "green": (53, 53, 10, "open"), "pink": (50, 51, 6, "scream"),
               "purple": (53, 49, 14, "open"), "yellow": (57, 51, 7, "scream")}
HEART = "#F4606C"
SCREEN = "#2E5E63"


def centred(w, h):
    return (-w / 2, -h / 2, w, h)


def heart_path(cx, cy, w, h):
    """A round heart of width w and height h centred on (cx, cy)."""
    x0, x1, y0, y1 = cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2
    return (f"M{num(cx)} {num(y0 + h * 0.26)}C{num(cx - w * 0.12)} {num(y0)} {num(x0)} {num(y0)} {num(x0)} "
            f"{num(y0 + h * 0.34)}C{num(x0)} {num(y0 + h * 0.62)} {num(cx - w * 0.22)} {num(y0 + h * 0.8)} "
            f"{num(cx)} {num(y1)}C{num(cx + w * 0.22)} {num(y0 + h * 0.8)} {num(x1)} {num(y0 + h * 0.62)} {num(x1)} "
            f"{num(y0 + h * 0.34)}C{num(x1)} {num(y0)} {num(cx + w * 0.12)} {num(y0)} {num(cx)} {num(y0 + h * 0.26)}Z")


def heart(P):
    out = []
    # The big vessels on top, behind the heart.
    out.append(P.solid([capsule(-28, -40, -28, -100, 13)], style.SKY[2], shift=4))
    out.append(P.solid(["M2 -30C2 -96 58 -104 60 -60L38 -58C36 -78 20 -78 20 -30Z"], HEART, shift=4))
    body = heart_path(0, 32, 156, 150)
    out.append(P.solid([body], HEART, shift=12))
    # It beats over a red room: a lighter rim on its lit side keeps its edge from sinking into it.
    out.append(rim(body, style.lighten(HEART, 0.5), 5))
    out.append(f'<path d="{ellipse(-40, -6, 14, 9)}" fill="{style.WHITE}" opacity="0.85" transform="rotate(-35 -40 -6)"/>')
    # A calm, happy face.
    for side in (-1, 1):
        out.append(P.solid([ellipse(side * 24, 20, 11, 13)], style.WHITE, shade=False))
        out.append(f'<path d="{circle(side * 24 + 1, 23, 6)}" fill="{style.OUTLINE}"/>')
        out.append(P.highlight(side * 24 - 1, 20, 2))
        out.append(P.flat(ellipse(side * 44, 42, 12, 7), style.lighten(style.CORAL, 0.3), 0.6))
    out.append(P.line("M-14 46Q0 58 14 46"))
    frags = [(FOLDER + "heart.png", centred(165, 235), "".join(out))]
    glow = ('<defs><filter id="blur" x="-0.3" y="-0.3" width="1.6" height="1.6">'
            '<feGaussianBlur stdDeviation="8"/></filter></defs>'
            f'<path d="{heart_path(0, 30, 140, 136)}" fill="#FF3B4A" opacity="0.7" filter="url(#blur)"/>'
            )
    frags.append((FOLDER + "heart_glow.png", centred(165, 235), glow))
    return frags


def germs(P):
    out = []
    gp = F.Painter(sw=2, prefix="g")
    for name, (w, h, n, kind) in GERM_SHEETS.items():
        colour = GERMS[name]
        r = min(w, h) / 2 - 5
        for k in range(1, n + 1):
            t = (k - 1) / (n - 1)
            look, lids, mood = (0.0, 0.0), 0.0, "grin"
            if kind == "look":
                look = (math.sin(t * math.pi / 2), 0.2 * t)
            elif kind == "open":
                lids = 1 - t
            else:
                mood = "scream" if t > 0.2 else "grin"
            frag = F.germ(gp, 0, 0, r, colour, mood, look, lids, bumps=8)
            out.append((FOLDER + f"germ_sprites/{name}/{name}_germ/frame_{k:03d}.png", centred(w, h), frag))
        for n_, (pw, ph) in ((1, (12, 12)), (2, (13, 13)), (3, (11, 14))):
            shape = ellipse(0, 0, pw / 2 - 2.5, ph / 2 - 2.5)
            out.append((FOLDER + f"germ_particles/particle_{n_}_{name}.png", centred(pw, ph),
                        F.Painter(sw=1.5, prefix="q").solid([shape], colour, shift=1.5)))
    return out


# The monitor's little screen (a sheet of its own) is put 36 left of and 56 above the monitor's middle. The stage
# stands the monitor's middle 20 units in from the right edge of the content, so everything a child should see
# (the screen, the gauge, the buttons) lies in the left part of the picture, left of x = 16; only the case's
# rounded back runs on past the edge on wide windows.
LCD = (-36, -56, 52, 64)
GAUGE = (-28, 16, 25)


def monitor(P):
    frags = []
    lx, ly, lw, lh = LCD
    gx, gy, gr = GAUGE
    for state in ("off", "on"):
        gid, grad = style.soft_gradient(style.WALLS[0], 0.05)
        out = [style.contact_shadow(-20, 92, 62, 6, 0.3),
               P.solid([rounded(-70, -94, 70, 94, 16)], style.WALLS[0], shift=style.shade_offset(140, 0.05)),
               f'<defs>{grad}</defs><path d="{rounded(-64, -88, 40, 86, 12)}" fill="url(#{gid})"/>',
               style.pool_of_light(-40, -40, 40, 60, style.WHITE, 0.6),
               P.solid([rounded(lx - lw / 2 - 3, ly - lh / 2 - 3, lx + lw / 2 + 3, ly + lh / 2 + 3, 10)],
                       "#3F4A48", shade=False)]
        # The gauge: its needle rests at the left when off and stands up right when the pressure is read.
        out.append(P.solid([circle(gx, gy, gr)], style.WHITE, shift=style.shade_offset(2 * gr)))
        for k in range(7):
            a = math.radians(200 + k * 23.3)
            out.append(P.line(f"M{num(gx + (gr - 8) * math.cos(a))} {num(gy + (gr - 8) * math.sin(a))}"
                              f"L{num(gx + (gr - 4) * math.cos(a))} {num(gy + (gr - 4) * math.sin(a))}",
                              width=P.sw * 0.7, colour=style.CORAL if k >= 5 else style.OUTLINE))
        a = math.radians(290 if state == "on" else 205)
        out.append(P.line(f"M{gx} {gy}L{num(gx + (gr - 7) * math.cos(a))} {num(gy + (gr - 7) * math.sin(a))}",
                          width=P.sw, colour=style.CORAL))
        out.append(P.solid([circle(gx, gy, 4)], style.OUTLINE, shade=False))
        out.append(P.highlight(gx - gr * 0.5, gy - gr * 0.55, 3))
        # The buttons and the lamp below it.
        out.append(P.solid([circle(-50, 66, 11)], style.CORAL, shift=3))
        out.append(P.highlight(-53, 62, 2.5))
        out.append(P.solid([rounded(-32, 57, 0, 75, 7)], style.SKY[1], shift=3))
        out.append(P.solid([circle(8, 66, 4)], style.MINT if state == "on" else "#B8C4CA", shade=False))
        # A row of little lights down the right of the gauge, lit when on.
        for k in range(3):
            lit = state == "on" and k == 0
            out.append(P.solid([rounded(4, -6 + k * 14, 12, 2 + k * 14, 3)],
                               style.lighten(style.MINT, 0.2) if lit else "#D5DDE1", shade=False))
        frags.append((FOLDER + f"blood_pressure_metter_{state}.png", centred(146, 194), "".join(out)))
    cable = ("M22 4C22 80 10 120 16 200C22 280 34 320 28 400C24 460 20 500 22 532")
    c = P.line(cable, width=12, colour=style.OUTLINE) + P.line(cable, width=6, colour="#7C8A94")
    frags.append((FOLDER + "bloodpressure_cable.png", (0, 0, 44, 536), c))
    pad = (P.solid([rounded(-25, -26, 25, 26, 10)], style.SKY[1], shift=5)
           + P.solid([rounded(-17, -8, 17, 8, 4)], style.lighten(style.SKY[1], 0.5), shade=False)
           + P.solid([rounded(-6, -30, 6, -22, 3)], "#7C8A94", shift=2))
    frags.append((FOLDER + "bloodpressure_pad_1.png", (-29, -35, 58, 66), pad))
    return frags


def toys(P):
    """The toys that go into the backpack."""
    out = []
    car = (P.solid([rounded(-40, -8, 40, 12, 8)], style.CORAL, shift=5)
           + P.solid([rounded(-20, -24, 18, -4, 10, 0)], style.CORAL, shift=4)
           + P.solid([rounded(-14, -19, 12, -7, 5, 0)], style.SKY[0], shade=False)
           + P.solid([circle(-22, 14, 9)], style.OUTLINE, shade=False) + P.solid([circle(22, 14, 9)], style.OUTLINE, shade=False)
           + P.highlight(-22, 14, 3) + P.highlight(22, 14, 3))
    out.append((FOLDER + "s_accessory_1.png", centred(90, 58), car))
    ball = P.solid([circle(0, 0, 34)], style.WHITE, shift=6)
    for a, c in ((0, style.CORAL), (120, style.SKY[1]), (240, style.SUNFLOWER)):
        cid = P.new_id()
        ball += (f'<clipPath id="{cid}"><path d="{circle(0, 0, 33)}"/></clipPath><g clip-path="url(#{cid})">'
                 f'<path d="M0 0L-18 -40A44 44 0 0 1 18 -40Z" fill="{c}" transform="rotate({a})"/></g>')
    ball += P.line(circle(0, 0, 34)) + P.highlight(-14, -16, 4)
    out.append((FOLDER + "s_accessory_2.png", centred(77, 77), ball))
    worm = ""
    for i, c in enumerate([style.MINT, style.SUNFLOWER, style.MINT, style.SUNFLOWER, style.MINT]):
        worm += P.solid([circle(54 - i * 26, 10 - (i % 2) * 6, 20)], c, shift=4)
    worm += P.solid([circle(-60, -4, 24)], style.MINT, shift=5)
    worm += (f'<path d="{circle(-68, -10, 4)}" fill="{style.OUTLINE}"/><path d="{circle(-54, -10, 4)}" fill="{style.OUTLINE}"/>'
             + P.line("M-68 4Q-61 10 -54 4") + P.line("M-66 -26L-70 -36M-54 -26L-50 -36"))
    out.append((FOLDER + "s_accessory_3.png", centred(179, 81), worm))
    bear = (P.solid([circle(-28, -22, 12), circle(28, -22, 12)], style.SAND[2], shift=3)
            + P.solid([ellipse(0, 4, 38, 32)], style.SAND[2], shift=6)
            + P.solid([ellipse(0, 14, 14, 10)], style.SAND[0], shade=False)
            + f'<path d="{ellipse(0, 9, 5, 3.5)}" fill="{style.OUTLINE}"/>'
            + f'<path d="{circle(-13, -4, 4)}" fill="{style.OUTLINE}"/><path d="{circle(13, -4, 4)}" fill="{style.OUTLINE}"/>'
            + P.line("M-5 18Q0 22 5 18", width=P.sw * 0.8))
    out.append((FOLDER + "s_accessory_4.png", centred(100, 83), bear))
    pts = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        r = 38 if i % 2 == 0 else 18
        pts.append((r * math.cos(a), 3 + r * math.sin(a)))
    star = (P.solid([poly(pts)], style.SUNFLOWER, shift=6)
            + f'<path d="{circle(-7, 2, 3)}" fill="{style.OUTLINE}"/><path d="{circle(7, 2, 3)}" fill="{style.OUTLINE}"/>'
            + P.line("M-5 10Q0 14 5 10", width=P.sw * 0.8))
    out.append((FOLDER + "s_accessory_5.png", centred(90, 90), star))
    crayon = (P.solid(["M-66 -9H60L74 0L60 9H-66Z"], style.VIOLET, shift=4)
              + P.solid(["M60 -9L74 0L60 9Z"], style.SAND[0], shade=False)
              + P.solid([rounded(-30, -9, 20, 9, 0)], style.lighten(style.VIOLET, 0.5), shade=False)
              + P.line("M-66 -9H60L74 0L60 9H-66Z"))
    out.append((FOLDER + "s_accessory_6.png", centred(163, 37), crayon))
    return out


def main():
    if len(sys.argv) < 2:
        raise SystemExit("usage: cardio.gen.py OUTDIR")
    P = F.Painter(prefix="k")
    F.write(sys.argv[1], heart(P) + germs(P) + monitor(P) + toys(P))


if __name__ == "__main__":
    main()
