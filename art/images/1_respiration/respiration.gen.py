"""The respiration stages: the respirator and its bag, the lungs and the germ wheel, the air gun and its
darts, the inhalers of the shelf, the rooms behind them and the stage's particles.

    python3 respiration.gen.py OUTDIR
"""

import math
import sys

import figures as F
import style
from figures import capsule, circle, ellipse, num, poly, rounded

FOLDER = "images/1_respiration/"
# The small germs by the names the stage gives them.
COLOURS = {"blue": style.GERMS["blue"], "orange": style.GERMS["orange"], "pink": style.GERMS["pink"],
           "purple": style.GERMS["purple"], "red": style.CORAL, "yellow": style.SUNFLOWER,
           "green": style.GERMS["green"]}
INHALERS = [style.SKY[1], style.CORAL, style.MINT, style.VIOLET, style.ORANGE]
LUNG = "#FF9FB0"
CLEAR = "#E8F4F1"


def centred(w, h):
    return (-w / 2, -h / 2, w, h)


# Where the patient's mouth comes in the mask's picture: the stage holds the picture's middle 27 units right of
# and 21 below the mouth, so the cup sits up and left, and the tube runs down right to the bag.
CUP = (-27, -21)
CUP_SCALE = 0.6


def respirator(P):
    out = []
    # The tube from the cup to the bag's neck (the bag is drawn over its end).
    tube = "M-6 -4C18 4 46 14 63 40"
    out.append(P.line(tube, width=P.sw * 2 + 9, colour=style.OUTLINE))
    out.append(P.line(tube, width=9, colour=style.SKY[0]))
    for t in (0.3, 0.55, 0.8):
        x, y = -6 + 69 * t, -4 + 44 * t * t
        out.append(P.line(f"M{num(x - 3)} {num(y + 3.5)}L{num(x + 3)} {num(y - 3.5)}", width=P.sw * 0.6,
                          colour=style.shade(style.SKY[0], 0.2)))
    # The cup: a soft, clear cone with a mint rim and a valve over the mouth; drawn at full size and scaled,
    # with the outline kept at its width.
    base = P.sw
    P.sw = base / CUP_SCALE
    cup = [P.solid(["M-66 8C-66 -34 -30 -46 0 -46C30 -46 66 -34 66 8C66 30 36 44 0 44C-36 44 -66 30 -66 8Z"],
                   CLEAR, shift=8)]
    cup.append(P.solid(["M-52 6C-52 -22 -26 -32 0 -32C26 -32 52 -22 52 6C52 20 30 30 0 30C-30 30 -52 20 -52 6Z"],
                       style.WHITE, shade=False))
    cup.append(P.line("M-66 8C-66 30 -36 44 0 44C36 44 66 30 66 8", width=P.sw * 2.4, colour=style.MINT))
    cup.append(P.line("M-66 8C-66 30 -36 44 0 44C36 44 66 30 66 8", width=P.sw * 0.6))
    cup.append(P.highlight(-34, -26, 7))
    cup.append(P.solid([circle(0, 0, 14)], style.MINT, shift=4))
    cup.append(P.highlight(-5, -5, 4))
    P.sw = base
    out.append(f'<g transform="translate({CUP[0]} {CUP[1]}) scale({CUP_SCALE})">{"".join(cup)}</g>')
    frags = [(FOLDER + "respirator_0.png", centred(150, 103), "".join(out))]
    for n, squeeze in ((1, 0), (2, 1)):
        w = 20 - 7 * squeeze
        bag = (f"M-8 -34H8V-28C{num(w + 2)} -24 22 -10 22 8C22 26 12 36 0 36C-12 36 -22 26 -22 8"
               f"C-22 -10 {num(-w - 2)} -24 -8 -28Z")
        if squeeze:
            bag = ("M-8 -34H8V-28C14 -22 12 -8 10 2C16 14 20 24 12 32C6 37 -6 37 -12 32C-20 24 -16 14 -10 2"
                   "C-12 -8 -14 -22 -8 -28Z")
        b = P.solid([rounded(-10, -37, 10, -28, 3)], style.MINT, shift=2)
        b += P.solid([bag], style.SKY[1], shift=5)
        b += P.highlight(-10, -4, 3.5)
        frags.append((FOLDER + f"respirator_{n}.png", centred(52, 83), b))
    return frags


def lungs(P):
    out = [P.solid([rounded(-13, -128, 13, -60, 10)], style.lighten(LUNG, 0.3), shift=4)]
    for i in range(4):
        out.append(P.line(f"M-13 {-118 + i * 15}H13", width=P.sw * 0.8, colour=style.shade(LUNG, 0.2)))
    out.append(P.line("M0 -60C-10 -44 -30 -36 -46 -30M0 -60C10 -44 30 -36 46 -30", width=P.sw * 3,
                      colour=style.OUTLINE))
    out.append(P.line("M0 -60C-10 -44 -30 -36 -46 -30M0 -60C10 -44 30 -36 46 -30", width=P.sw * 1.6,
                      colour=style.lighten(LUNG, 0.3)))
    for side in (-1, 1):
        lobe = (f"M{num(side * 16)} -70C{num(side * 60)} -96 {num(side * 136)} -40 {num(side * 138)} 40"
                f"C{num(side * 140)} 100 {num(side * 110)} 124 {num(side * 70)} 124C{num(side * 36)} 124 "
                f"{num(side * 14)} 100 {num(side * 14)} 50Z")
        out.append(P.solid([lobe], LUNG, shift=10))
        out.append(P.line(f"M{num(side * 40)} -24C{num(side * 56)} 0 {num(side * 50)} 40 {num(side * 64)} 70",
                          width=P.sw * 0.9, colour=style.shade(LUNG, 0.2)))
        out.append(P.highlight(side * 60 - 14, -30, 6))
    return [(FOLDER + "lungs.png", centred(296, 268), "".join(out))]


def wheel(P):
    green = COLOURS["green"]
    out = [(FOLDER + "germ.png", centred(158, 158), F.germ(P, 0, 0, 70, green, "grin", bumps=11))]
    glow = ('<defs><radialGradient id="glow"><stop offset="0.45" stop-color="#FFF6B0" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#FFD45E" stop-opacity="0"/></radialGradient></defs>'
            '<circle cx="0" cy="0" r="78" fill="url(#glow)"/>')
    out.append((FOLDER + "germ_glow.png", centred(157, 157), glow))
    thorn = "M0 -19C5 -7 13 5 15 12C16 17 11 19 0 19C-11 19 -16 17 -15 12C-13 5 -5 -7 0 -19Z"
    out.append((FOLDER + "germ_thorn.png", centred(49, 48),
                P.solid([thorn], style.shade(green, 0.25), shift=4) + P.highlight(-4, 4, 2.5)))
    sizes = {"blue": (42, 31), "orange": (40, 38), "pink": (32, 46), "purple": (32, 47), "red": (44, 38),
             "yellow": (42, 32)}
    for name, (w, h) in sizes.items():
        c = style.lighten(COLOURS[name], 0.45)
        frag = P.solid([ellipse(0, 0, w / 2 - 4, h / 2 - 4)], c, shift=3)
        frag += P.flat(ellipse(0, 0, w / 2 - 10, h / 2 - 10), style.shade(c, 0.08))
        out.append((FOLDER + f"outgrowth_{name}.png", centred(w, h), frag))
    return out


def gun(P):
    body = style.VIOLET
    out = [P.solid([rounded(-22, 10, 22, 80, 10, 16)], style.shade(body, 0.1), shift=5),
           P.solid([rounded(-16, -80, 16, -30, 8, 4)], style.SUNFLOWER, shift=5),
           P.solid([ellipse(0, -10, 54, 40)], body, shift=9),
           P.solid([circle(0, -12, 18)], style.lighten(body, 0.5), shift=4),
           P.solid([circle(0, -12, 8)], style.SUNFLOWER, shift=2),
           P.highlight(-30, -30, 5)]
    for y in (30, 46, 62):
        out.append(P.line(f"M-14 {y}H14", width=P.sw * 0.8, colour=style.shade(body, 0.35)))
    frags = [(FOLDER + "airgun_1.png", centred(122, 170), "".join(out))]
    dart = (P.solid([rounded(-5, -8, 5, 18, 3)], style.MINT, shift=2)
            + P.solid([rounded(-8, 14, 8, 20, 3)], style.SUNFLOWER, shift=2)
            + P.solid(["M-8 -10C-8 -19 -5 -21 0 -21C5 -21 8 -19 8 -10Z"], style.ORANGE, shift=2))
    frags.append((FOLDER + "shot.png", centred(24, 52), dart))
    return frags


def particles(P):
    out = []
    for name, colour in COLOURS.items():
        for n, r in ((1, 3), (2, 1.2)):
            size = 9 if n == 1 else 5
            fill = f'<path d="{circle(0, 0, r + 0.5)}" fill="{style.OUTLINE}"/><path d="{circle(0, 0, r)}" fill="{colour}"/>'
            out.append((FOLDER + f"particles/{name}_particle_{n}.png", centred(size, size), fill))
    shadow = ('<defs><radialGradient id="sh"><stop offset="0" stop-color="#3B2F45" stop-opacity="0.3"/>'
              '<stop offset="1" stop-color="#3B2F45" stop-opacity="0"/></radialGradient></defs>'
              '<ellipse cx="0" cy="0" rx="44" ry="14" fill="url(#sh)"/>')
    out.append((FOLDER + "shadow.png", centred(90, 30), shadow))
    return out


def inhalers(P):
    out = []
    for n, colour in enumerate(INHALERS, 1):
        front = (P.solid([rounded(-11, -49, 11, -12, 8, 2)], "#DDE5EA", shift=4)
                 + P.highlight(-5, -41, 2.5)
                 + P.solid([rounded(-17, -22, 17, 38, 10, 8)], colour, shift=6)
                 + P.solid([rounded(-18, 30, 18, 50, 4, 8)], style.shade(colour, 0.2), shift=3)
                 + P.solid([rounded(-8, 0, 8, 16, 4)], style.lighten(colour, 0.6), shade=False)
                 + P.highlight(-10, -12, 3))
        out.append((FOLDER + f"inhaler_{n}.png", centred(47, 110), front))
        back = (P.solid([rounded(-10, -44, 10, -10, 7, 2)], "#DDE5EA", shift=4)
                + P.solid([rounded(-15, -18, 15, 44, 9, 8)], colour, shift=6)
                + P.line("M-6 -4V30M6 -4V30", width=P.sw * 0.8, colour=style.shade(colour, 0.3)))
        out.append((FOLDER + f"inhaler_back_{n}.png", centred(42, 96), back))
    return out


def ward():
    """The respirator's ward, behind the bed. The picture's bottom is the screen's, so the top 170 units are
    off screen and the bed covers the middle from about y 250 down: the window shows over the bed's head and
    the curtains, the lamp and the little picture in the strips beside it."""
    wall, floor = style.WALLS[0], style.WALLS[3]
    gid, grad = style.soft_gradient(wall, 0.04, "down")
    out = f'<defs>{grad}</defs><rect x="0" y="0" width="360" height="672" fill="url(#{gid})"/>'
    # the lower wall and the floor, seen a little from above
    out += (f'<rect x="0" y="470" width="360" height="100" fill="{style.WALLS[1]}"/>'
            f'<rect x="0" y="470" width="360" height="10" fill="{style.MINT}" opacity="0.6"/>'
            f'<rect x="0" y="570" width="360" height="102" fill="{floor}"/>'
            f'<rect x="0" y="570" width="360" height="7" fill="{style.shade(floor, 0.1)}"/>')
    for x in range(-60, 420, 48):
        out += (f'<path d="M{x} 577 L{num(180 + (x - 180) * 1.4)} 672" stroke="{style.shade(floor, 0.06)}" '
                f'stroke-width="2"/>')
    # the window with the seaside outside: sky, the sun, a cloud, a gull, the sea with a sail on it
    wx, wy, ww, wh = 70, 192, 220, 140
    sky = ('<defs><linearGradient id="wsky" x1="0" y1="0" x2="0" y2="1">'
           f'<stop offset="0" stop-color="{style.SKY[1]}"/><stop offset="1" stop-color="{style.lighten(style.SKY[0], 0.5)}"/>'
           '</linearGradient><clipPath id="wglass">'
           f'<path d="{rounded(wx, wy, wx + ww, wy + wh, 12)}"/></clipPath></defs>')
    out += f'<path d="{rounded(wx - 10, wy - 10, wx + ww + 10, wy + wh + 10, 20)}" fill="{style.WHITE}"/>'
    out += sky + '<g clip-path="url(#wglass)">'
    out += f'<rect x="{wx}" y="{wy}" width="{ww}" height="{wh}" fill="url(#wsky)"/>'
    out += style.pool_of_light(wx + 44, wy + 34, 40, 40, "#FFF6C8", 0.8)
    out += f'<path d="{circle(wx + 44, wy + 34, 15)}" fill="{style.SUNFLOWER}"/>'
    for cx, cy, r in ((160, 224, 13), (176, 216, 16), (194, 224, 12), (150, 230, 8), (204, 230, 8)):
        out += f'<path d="{circle(cx, cy, r)}" fill="{style.WHITE}"/>'
    out += f'<rect x="142" y="226" width="70" height="10" rx="5" fill="{style.WHITE}"/>'
    out += (f'<path d="M236 214 Q242 208 248 214 Q254 208 260 214" fill="none" stroke="{style.OUTLINE}" '
            f'stroke-width="2" stroke-linecap="round" opacity="0.6"/>')
    sea_y = wy + wh * 0.66
    out += f'<rect x="{wx}" y="{num(sea_y)}" width="{ww}" height="{num(wh)}" fill="{style.SKY[2]}"/>'
    out += f'<rect x="{wx}" y="{num(sea_y)}" width="{ww}" height="4" fill="{style.lighten(style.SKY[1], 0.5)}"/>'
    out += (f'<path d="M246 {num(sea_y + 6)} H270 L266 {num(sea_y + 12)} H250 Z" fill="{style.CORAL}"/>'
            f'<path d="M258 {num(sea_y + 5)} V{num(sea_y - 18)} L272 {num(sea_y + 2)} Z" fill="{style.WHITE}"/>')
    for x, y in ((96, sea_y + 16), (150, sea_y + 30), (200, sea_y + 20)):
        out += (f'<path d="M{x - 7} {num(y)} Q{x} {num(y - 4)} {x + 7} {num(y)}" fill="none" '
                f'stroke="{style.lighten(style.SKY[1], 0.5)}" stroke-width="2" stroke-linecap="round"/>')
    out += "</g>"
    out += f'<rect x="{wx + ww / 2 - 3}" y="{wy}" width="6" height="{wh}" fill="{style.WHITE}"/>'
    out += f'<path d="{rounded(wx - 18, wy + wh + 6, wx + ww + 18, wy + wh + 18, 6)}" fill="{style.WALLS[2]}"/>'
    # the sunlight that falls through it onto the wall below and the floor
    out += ('<defs><linearGradient id="shaft" x1="0" y1="0" x2="0.3" y2="1">'
            '<stop offset="0" stop-color="#FFF6D8" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="#FFF6D8" stop-opacity="0"/></linearGradient></defs>'
            f'<path d="M{wx + 10} {wy + wh + 18} H{wx + ww - 10} L{wx + ww + 60} 640 H{wx + 50} Z" fill="url(#shaft)"/>')
    out += style.pool_of_light(200, 600, 150, 40, "#FFF6D8", 0.6)
    # curtains on either side, gathered at the sill
    for side in (-1, 1):
        x0 = wx - 38 if side < 0 else wx + ww + 4
        cid = f"cur{'lr'[side > 0]}"
        curtain = (f"M{x0} {wy - 20} H{x0 + 34} C{x0 + 34 - side * 4} {wy + 60} {x0 + 17 + side * 14} "
                   f"{wy + wh + 10} {x0 + 17 + side * 6} {wy + wh + 60} H{x0 + 17 - side * 24} "
                   f"C{x0 + 17 - side * 22} {wy + wh} {x0 + 4} {wy + 60} {x0} {wy - 20} Z")
        colour = style.lighten(style.CORAL, 0.35)
        out += (f'<defs><linearGradient id="{cid}" x1="0" y1="0" x2="1" y2="0">'
                + "".join(f'<stop offset="{num(k / 6)}" stop-color="'
                          f'{colour if k % 2 == 0 else style.shade(colour, 0.1)}"/>' for k in range(7))
                + f'</linearGradient></defs><path d="{curtain}" fill="url(#{cid})"/>')
    out += f'<rect x="{wx - 50}" y="{wy - 26}" width="{ww + 100}" height="8" rx="4" fill="{style.SAND[2]}"/>'
    # a round wall lamp on the left and a little framed heart on the right, in the strips beside the bed
    out += style.pool_of_light(32, 400, 40, 50, "#FFF1C0", 0.7)
    out += f'<path d="{circle(32, 400, 12)}" fill="{style.lighten(style.SUNFLOWER, 0.5)}"/>'
    out += f'<path d="{rounded(22, 410, 42, 416, 3)}" fill="{style.SAND[2]}"/>'
    out += f'<path d="{rounded(312, 372, 346, 412, 6)}" fill="{style.lighten(style.MINT, 0.45)}"/>'
    out += f'<path d="{rounded(318, 378, 340, 406, 4)}" fill="{style.WHITE}"/>'
    out += (f'<path d="M329 400 C322 395 319 391 319 388 C319 384 323 382 326 384 L329 387 L332 384 '
            f'C335 382 339 384 339 388 C339 391 336 395 329 400 Z" fill="{style.CORAL}"/>')
    return out


def rooms():
    """The rooms behind the stages: no outline, soft."""
    out = []
    out.append((FOLDER + "bg1.png", (0, 0, 360, 672), ward()))
    out.append((FOLDER + "bg.png", (0, 0, 360, 570), chest()))
    return out


def chest():
    """Inside the chest, behind the lungs: soft pink flesh lit from the top left and dimmer towards the
    edges, the ribs arching across as lighter bands, a few vessels and floating cells. Its brightness varies
    on purpose: the heart defence draws it in one colour, and there only the light and dark tell it apart."""
    top, bottom, deep = "#FFDCE2", "#F4A3B2", "#B9506B"
    bg = (f'<defs><linearGradient id="in" x1="0" y1="0" x2="0.3" y2="1"><stop offset="0" stop-color="{top}"/>'
          f'<stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
          '<rect x="0" y="0" width="360" height="570" fill="url(#in)"/>')
    # the ribs: broad arcs from the spine (off the picture's sides) that bow down across the chest
    for k in range(6):
        y = 40 + k * 92
        for side in (-1, 1):
            x0 = 180 + side * 200
            rib = (f"M{num(x0)} {num(y)} C{num(180 + side * 150)} {num(y + 70)} {num(180 + side * 60)} "
                   f"{num(y + 96)} {num(180 + side * 14)} {num(y + 88)}")
            bg += (f'<path d="{rib}" fill="none" stroke="{deep}" stroke-width="34" stroke-linecap="round" '
                   f'opacity="0.16" transform="translate(4 7)"/>')
            bg += (f'<path d="{rib}" fill="none" stroke="#FFF1F3" stroke-width="24" stroke-linecap="round" '
                   f'opacity="0.5"/>')
    # vessels branching down the sides
    for side in (-1, 1):
        x = 180 + side * 150
        v = (f"M{num(x)} -10 C{num(x - side * 20)} 120 {num(x + side * 30)} 230 {num(x - side * 10)} 380 "
             f"S{num(x + side * 10)} 520 {num(x - side * 30)} 590")
        bg += f'<path d="{v}" fill="none" stroke="{deep}" stroke-width="7" stroke-linecap="round" opacity="0.35"/>'
        for y0, dy in ((150, 60), (300, -50), (450, 70)):
            b = f"M{num(x - side * 6)} {y0} Q{num(x - side * 40)} {y0 + dy * 0.4} {num(x - side * 70)} {y0 + dy}"
            bg += (f'<path d="{b}" fill="none" stroke="{deep}" stroke-width="4" stroke-linecap="round" '
                   f'opacity="0.28"/>')
    # the light from the top left and the dimness at the edges
    bg += style.pool_of_light(110, 150, 260, 260, style.WHITE, 0.55)
    bg += ('<defs><radialGradient id="dim" cx="0.45" cy="0.4" r="0.75"><stop offset="0.45" '
           f'stop-color="{deep}" stop-opacity="0"/><stop offset="1" stop-color="{deep}" stop-opacity="0.6"/>'
           '</radialGradient></defs><rect x="0" y="0" width="360" height="570" fill="url(#dim)"/>')
    # cells floating in front, lit on their top left, some near the light and some in the dim
    k = 7
    for i in range(14):
        k = (k * 53 + 17) % 997
        x, y, r = 20 + k % 320, 20 + (k * 7) % 530, 8 + k % 18
        bg += f'<path d="{circle(x + r * 0.15, y + r * 0.2, r)}" fill="{deep}" opacity="0.18"/>'
        bg += f'<path d="{circle(x, y, r)}" fill="#FFF4F6" opacity="0.55"/>'
        bg += f'<path d="{circle(x + r * 0.2, y + r * 0.15, r * 0.42)}" fill="{bottom}" opacity="0.7"/>'
    return bg


# The small germs' sheets: frame size and count.
GERM_SHEETS = {"blue": (23, 41, 6), "orange": (41, 31, 8), "pink": (37, 32, 5), "purple": (41, 38, 10),
               "red": (41, 42, 10), "yellow": (30, 34, 8)}


def sheets():
    """Frames of the stage's sheets: the small germs looking about and blinking, the dart's splash and the
    inhaler's puff."""
    out = []
    for name, (w, h, n) in GERM_SHEETS.items():
        r = min(w, h) / 2 - 3.5
        # Small germs get a finer outline, or the face drowns in it.
        gp = F.Painter(sw=min(1.8, max(1.0, r * 0.11)), prefix="s")
        for k in range(1, n + 1):
            a = 2 * math.pi * (k - 1) / n
            look = (0.8 * math.sin(a), 0.3 * math.cos(a) - 0.3)
            frag = F.germ(gp, 0, 0, r, COLOURS[name], "grin", look, 1.0 if k == 2 else 0.0, bumps=7)
            out.append((FOLDER + f"sprites/{name}_sprite/{name}_{name}/frame_{k:03d}.png", centred(w, h), frag))
    for k in range(1, 6):
        t = k / 5
        frag = ""
        for i in range(7):
            ang = math.radians(i * 360 / 7 + 10)
            d = 6 + 18 * t
            frag += f'<path d="{circle(d * math.cos(ang), d * math.sin(ang), 6 * (1 - t) + 2)}" fill="#FFFFFF" opacity="{num(1 - 0.7 * t)}"/>'
        frag += f'<path d="{circle(0, 0, 10 * (1 - t) + 2)}" fill="#FFFFFF" opacity="{num(1 - 0.8 * t)}"/>'
        out.append((FOLDER + f"sprites/white_sprite/white_splash/frame_{k:03d}.png", centred(60, 60), frag))
    for k in range(1, 10):
        t = k / 9
        frag = ""
        for i, (x, y, r) in enumerate(((-24, 6, 12), (-8, -4, 16), (12, 4, 18), (26, -8, 12), (4, 16, 12))):
            grow = min(1.0, t * 2 - i * 0.1)
            if grow <= 0:
                continue
            frag += (f'<path d="{circle(x * (0.4 + 0.6 * t), y, r * grow)}" fill="{style.lighten(style.SKY[0], 0.6)}" '
                     f'opacity="{num(0.9 * (1 - max(0.0, t - 0.6) / 0.4 * 0.9))}"/>')
        out.append((FOLDER + f"inhaler/sprite/inhaler_inhalator/frame_{k:03d}.png", centred(85, 76), frag))
    return out


def main():
    if len(sys.argv) < 2:
        raise SystemExit("usage: respiration.gen.py OUTDIR")
    P = F.Painter(prefix="r")
    made = respirator(P) + lungs(P) + wheel(P) + gun(P) + particles(P) + inhalers(P) + rooms() + sheets()
    F.write(sys.argv[1], made)


if __name__ == "__main__":
    main()
