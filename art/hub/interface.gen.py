"""The hub's buttons, the coin counter, the clipboard, the speech bubbles, the progress lamps, the
assistant's hand and the little sparkles: every state and variant from one drawing each."""

import math
import sys

import style
from scenery import (circle, cloud, crescent, defs, ellipse, filled, fit, germ, group, heart_path, line,
                     linear, louse, n, path, PICTOGRAMS, plus_path, poly, radial, rect, round_button, scaled,
                     shade_of, shaded_circle, shaded_rect, shine, sparkle_path, star_path, syringe, text, write)
from style import CORAL, MINT, ORANGE, OUTLINE, SKY, SUNFLOWER, VIOLET, WALLS, WHITE, lighten, shade, svg

OUT = sys.argv[1]

# The face colour of each department, shared by its reception button and its clipboard tile.
DEPARTMENT_FACE = {
    "respiration": SKY[0],
    "throat": SUNFLOWER,
    "cardio": lighten(MINT, 0.45),
    "lice": lighten(VIOLET, 0.5),
    "infection": lighten(ORANGE, 0.45),
    "boat": lighten(SKY[1], 0.35),
}


def pictogram(name, x, y, size, k):
    """The department's pictogram (drawn in 64 units) fitted into the square (x, y, size)."""
    with scaled(k):
        return fit(PICTOGRAMS[name](), (0, 0, 64), (x, y, size))


# ---- round buttons

def arrow(c, pointing):
    """A fat white arrow centred on c, pointing right (1) or left (-1)."""
    s = pointing
    pts = [(c - 12 * s, c - 5), (c + 1 * s, c - 5), (c + 1 * s, c - 12), (c + 14 * s, c), (c + 1 * s, c + 12),
           (c + 1 * s, c + 5), (c - 12 * s, c + 5)]
    return poly(pts, WHITE, 2.5)


def cross(c, r):
    return (line([(c - r, c - r), (c + r, c + r)], 9) + line([(c + r, c - r), (c - r, c + r)], 9)
            + line([(c - r, c - r), (c + r, c + r)], 3.5, WHITE) + line([(c + r, c - r), (c - r, c + r)], 3.5, WHITE))


def both_states(rel_up, rel_down, size, fill, icon):
    for rel, pressed in ((rel_up, False), (rel_down, True)):
        write(OUT, rel, svg(size, size, round_button(size, fill, icon, pressed)))


for folder in ("images/interface/", "images/ui/"):
    both_states(folder + "button_next_11.svg", folder + "button_next_12.svg", 57, MINT, arrow(28.5, 1))
both_states("images/interface/button_back_11.svg", "images/interface/button_back_12.svg", 57, ORANGE,
            arrow(28.5, -1))
both_states("images/interface/menu_close_11.svg", "images/interface/menu_close_12.svg", 43, CORAL, cross(21.5, 7))

for name, face in DEPARTMENT_FACE.items():
    if name == "boat":
        continue
    icon = pictogram(name, 10, 9, 36, 1.45)
    both_states(f"images/reception/{name}_off.svg", f"images/reception/{name}_on.svg", 56, face, icon)


# ---- coins

def coin(size):
    """A gold coin with a star on it."""
    c = size / 2
    r = c - 2
    body = circle(c, c, r, SUNFLOWER, False)
    body += path(crescent(c, c, r, r * 0.2), shade(SUNFLOWER), False)
    body += circle(c, c, r * 0.72, lighten(SUNFLOWER, 0.35), False)
    body += path(star_path(c, c + r * 0.04, r * 0.55, r * 0.24), ORANGE, max(1.2, size / 24))
    body += circle(c, c, r, "none", max(1.5, size / 16))
    body += shine(c - r * 0.5, c - r * 0.52, r * 0.2, r * 0.11)
    return body


write(OUT, "images/interface/credits_star_1-1.svg", svg(24, 24, coin(24)))
write(OUT, "images/interface/credits_star_3-1.svg", svg(48, 48, coin(48)))

# The counter's tab: the screen's edge cuts its left end, so only the right end is rounded.
tab = rect(-20, 3, 173, 37, VIOLET, 18)
tab += path("M-20 29 H135 A11 11 0 0 0 150 20 L150 30 A10 10 0 0 1 140 40 H-20 Z", shade(VIOLET), False)
tab += rect(-20, 3, 173, 37, "none", 18)
tab += rect(8, 9, 138, 25, shade(VIOLET, 0.3), 12.5, False, 'opacity="0.55"')
write(OUT, "images/interface/credits_status-bg.svg", svg(155, 43, tab))


def twinkle(size, colour, glow_colour):
    c = size / 2
    gid, g = radial([(0, glow_colour, 0.9), (0.45, glow_colour, 0.35), (1, glow_colour, 0)])
    body = defs(g) + circle(c, c, c, f"url(#{gid})", False)
    body += path(sparkle_path(c, c, c * 0.92, 0.2), colour, False)
    body += circle(c, c, c * 0.16, WHITE, False)
    return body


write(OUT, "images/interface/xray_particle_1.svg", svg(25, 25, twinkle(25, WHITE, SUNFLOWER)))
write(OUT, "images/interface/xray_particle_2.svg", svg(25, 25, twinkle(25, lighten(SUNFLOWER, 0.5), WHITE)))


def star_particle(size, colour):
    c = size / 2
    d = star_path(c, c + 1, c - 3, (c - 3) * 0.48)
    return filled(d, colour, True, 2, 2) + shine(c - 4, c - 3, 2.2, 1.3)


write(OUT, "images/medals/medals_particles_1.svg", svg(31, 31, star_particle(31, SUNFLOWER)))
write(OUT, "images/medals/medals_particles_2.svg", svg(31, 31, star_particle(31, ORANGE)))


# ---- progress lamps

def lamp(lit):
    face = SUNFLOWER if lit else WALLS[2]
    body = ""
    if lit:
        gid, g = radial([(0, WHITE, 0.9), (1, SUNFLOWER, 0)])
        body += defs(g) + ellipse(7.5, 11, 7.5, 11, f"url(#{gid})", False)
    body += rect(2, 2, 11, 21, face, 5.5)
    body += rect(8, 4, 4, 17, shade(face), 2, False)
    body += rect(2, 2, 11, 21, "none", 5.5)
    body += shine(5.5, 7, 1.6, 2.6, 0)
    return body


write(OUT, "images/interface/progressbar_indicator_11.svg", svg(15, 25, lamp(False)))
write(OUT, "images/interface/progressbar_indicator_12.svg", svg(15, 25, lamp(True)))


# ---- the assistant's hand: a mint glove coming from the bottom right, its pointing finger up left

def hand():
    """Drawn pointing straight up from the wrist at the origin, then turned to point up left."""
    glove = lighten(MINT, 0.4)
    body = ""
    body += filled("M-30 -8 H30 V70 H-30 Z", WHITE, True, 4, 4)          # the coat sleeve
    body += rect(-30, 2, 60, 10, MINT, 0, False) + rect(-30, 2, 60, 10, "none", 0)
    body += filled("M-44 -40 C-50 -52 -48 -62 -40 -64 C-32 -66 -26 -58 -22 -46 L-16 -28 L-30 -22 Z",
                   glove, True, 3, 3)                                      # the thumb
    for x, y in ((24, -68), (10, -74)):                                   # curled fingers
        body += filled(f"M{x - 11} {y + 18} C{x - 13} {y} {x + 11} {y} {x + 11} {y + 18} Z", glove, True, 3, 3)
    body += filled("M-26 -120 C-26 -132 -8 -132 -8 -120 L-8 -60 L-26 -60 Z", glove, True, 3, 3)  # pointing
    body += filled("M-28 -70 C-28 -80 32 -80 32 -62 L32 -22 C32 -8 24 -4 12 -4 H-12 C-24 -4 -30 -10 -30 -22 Z",
                   glove, True, 5, 5)                                      # the palm
    body += line([(-8, -64), (-8, -52)], 2.5) + line([(10, -66), (10, -58)], 2.5)
    body += rect(-28, -14, 58, 12, shade(glove), 4, False) + rect(-30, -14, 62, 12, "none", 5)  # the cuff
    body += shine(-21, -118, 2.4, 5, 0, 0.8)
    return group(body, "translate(118 132) rotate(-42) scale(1.02)")


write(OUT, "images/interface/icons/assistant_hand.svg", svg(147, 157, hand()))


# ---- the clipboard

def board():
    wood = style.SAND[1]
    body = shaded_rect(4, 14, 219, 288, 18, wood, True, 8)
    body += rect(15, 32, 197, 258, WHITE, 8)
    body += path("M15 272 H212 V282 A8 8 0 0 1 204 290 H23 A8 8 0 0 1 15 282 Z", WALLS[1], False)
    body += rect(15, 32, 197, 258, "none", 8)
    # the clip on top
    body += rect(78, 4, 71, 34, "#B9C4CC", 10)
    body += rect(78, 26, 71, 12, shade("#B9C4CC"), 6, False)
    body += rect(78, 4, 71, 34, "none", 10)
    body += rect(100, 11, 27, 9, shade("#B9C4CC", 0.3), 4.5, 2)
    body += shine(88, 11, 5, 2, 0)
    return body


write(OUT, "images/interface/icons/board_file.svg", svg(227, 306, board()))


def writing_line(w, colour):
    return rect(3, 7, w - 6, 7, colour, 3.5, False)


write(OUT, "images/interface/icons/board_checkbox_1.svg", svg(164, 21, writing_line(164, WALLS[2])))
write(OUT, "images/interface/icons/board_checkbox_2.svg", svg(110, 21, writing_line(110, lighten(MINT, 0.5))))
write(OUT, "images/interface/icons/board_checkbox_3.svg", svg(21, 21, rect(2.5, 2.5, 16, 16, WHITE, 4, 2.5)))
write(OUT, "images/interface/icons/board_marker_1.svg", svg(30, 23, line([(6, 12), (12, 18), (25, 5)], 8)
                                                            + line([(6, 12), (12, 18), (25, 5)], 3.5, MINT)))
write(OUT, "images/interface/icons/board_marker_2.svg",
      svg(27, 27, line([(7, 7), (20, 20)], 8) + line([(20, 7), (7, 20)], 8)
          + line([(7, 7), (20, 20)], 3.5, CORAL) + line([(20, 7), (7, 20)], 3.5, CORAL)))

clip_body = rect(3, 2.5, 18, 15, "#B9C4CC", 4) + rect(3, 11, 18, 6.5, shade("#B9C4CC"), 3, False)
clip_body += rect(3, 2.5, 18, 15, "none", 4) + line([(7, 8), (17, 8)], 2)
write(OUT, "images/interface/icons/board_clip.svg", svg(24, 20, clip_body))

BOARD_ORDER = ["respiration", "throat", "cardio", "lice", "infection", "boat"]
for i, name in enumerate(BOARD_ORDER, 1):
    face = DEPARTMENT_FACE[name]
    tile = shaded_rect(3, 3, 61, 61, 14, face, True, 5) + pictogram(name, 9, 8, 49, 1.25)
    write(OUT, f"images/interface/icons/board_minigame_icon_{i}.svg", svg(67, 67, tile))


# ---- the clipboard's step icons: three per department, each a thing the child does there (64 box)

def mask():
    body = path("M14 26 C14 14 50 14 50 26 L50 40 C50 50 42 56 32 56 C22 56 14 50 14 40 Z", lighten(SKY[1], 0.4))
    body += path("M24 36 H40", "none", 3) + line([(4, 30), (14, 30)], 4) + line([(50, 30), (60, 30)], 4)
    body += line([(32, 56), (32, 62)], 5)
    return body


def bottle(colour):
    body = rect(24, 6, 16, 10, WHITE) + filled("M18 18 H46 V54 A6 6 0 0 1 40 60 H24 A6 6 0 0 1 18 54 Z",
                                                colour)
    body += rect(22, 30, 20, 16, WHITE, 3, False) + path(plus_path(32, 38, 6, 2.2), CORAL, False)
    return body


def swab():
    return (line([(14, 52), (46, 16)], 9) + line([(14, 52), (46, 16)], 3, WHITE)
            + ellipse(48, 14, 9, 7, WHITE, True, 'transform="rotate(-48 48 14)"'))


def bubble_icon():
    return shaded_circle(32, 32, 22, lighten(SKY[0], 0.3)) + shine(24, 24, 6, 3.5)


def ice_cream():
    body = poly([(20, 30), (44, 30), (32, 60)], style.SAND[1])
    body += line([(24, 38), (40, 38)], 2) + line([(27, 46), (37, 46)], 2)
    body += filled("M16 32 C12 20 22 8 32 8 C42 8 52 20 48 32 Z", "#FF8FB8")
    return body


def gauge():
    body = shaded_circle(32, 34, 24, WHITE, True, False)
    body += path("M14 34 A18 18 0 0 1 50 34", "none", 3, 'stroke-dasharray="2 6"')
    body += line([(32, 34), (44, 22)], 4, CORAL) + circle(32, 34, 4, OUTLINE, False)
    return body


def heart_icon():
    return filled(heart_path(32, 34, 24), CORAL, True, 4, 4) + shine(20, 22, 4, 2.4)


def sticker():
    return filled(star_path(32, 34, 27, 12), SUNFLOWER, True, 3, 3) + shine(24, 24, 3, 2)


def magnifier():
    return (line([(40, 40), (56, 56)], 11) + line([(40, 40), (56, 56)], 5, style.SAND[2])
            + circle(28, 28, 18, lighten(SKY[0], 0.5), 4) + shine(21, 21, 5, 3))


def comb():
    body = rect(8, 18, 48, 14, style.VIOLET, 5)
    for x in range(14, 54, 8):
        body += line([(x, 32), (x, 50)], 4)
    return body


def thermometer():
    body = rect(26, 6, 12, 42, WHITE, 6) + line([(32, 16), (32, 44)], 4, CORAL)
    return body + shaded_circle(32, 50, 10, CORAL)


def plaster():
    body = rect(6, 22, 52, 22, lighten(style.SKIN[1], 0.3), 11, True, 'transform="rotate(-30 32 33)"')
    body += rect(22, 25, 20, 16, WHITE, 4, 2, 'transform="rotate(-30 32 33)"')
    return body


def bed_icon():
    body = rect(6, 28, 52, 14, WHITE) + rect(6, 20, 16, 10, lighten(SKY[0], 0.4), 4)
    body += line([(6, 16), (6, 54)], 5) + line([(58, 30), (58, 54)], 5)
    return body


def lifebuoy():
    return (circle(32, 32, 22, WHITE, 12) + circle(32, 32, 22, WHITE, False)
            + path("M32 10 A22 22 0 0 1 54 32 L44 32 A12 12 0 0 0 32 20 Z", CORAL, False)
            + path("M32 54 A22 22 0 0 1 10 32 L20 32 A12 12 0 0 0 32 44 Z", CORAL, False)
            + circle(32, 32, 27, "none", 3) + circle(32, 32, 17, "none", 3))


STEPS = {
    1: [mask, lambda: germ(32, 32, 20, style.GERMS["green"]), lambda: bottle(VIOLET)],
    2: [swab, bubble_icon, ice_cream],
    3: [gauge, heart_icon, sticker],
    4: [magnifier, lambda: louse(32, 34, 22), lambda: bottle(MINT)],
    5: [thermometer, lambda: germ(32, 32, 20, style.GERMS["blue"]), lambda: syringe(16, 44, 40, -40, VIOLET)],
    6: [lifebuoy, bed_icon, plaster],
}
for dep, draws in STEPS.items():
    for step, draw in enumerate(draws, 1):
        with scaled(2.4):
            body = fit(draw(), (0, 0, 64), (1, 1, 19))
        write(OUT, f"images/interface/icons/board_step_icon_{dep}{step}.svg", svg(21, 21, body))


# ---- the speech bubble and the pictures in it

bubble = ("M22 6 H111 A18 18 0 0 1 129 24 V76 A18 18 0 0 1 111 94 H44 L16 110 L24 93 "
          "A18 18 0 0 1 4 76 V24 A18 18 0 0 1 22 6 Z")
write(OUT, "images/interface/bubbles/c_dialog_cloud.svg",
      svg(133, 113, path(bubble, WHITE) + path("M4 70 V76 A18 18 0 0 0 22 94 H111 A18 18 0 0 0 129 76 V70 "
                                                "A18 18 0 0 1 111 88 H22 A18 18 0 0 1 4 70 Z", WALLS[1], False)
          + path(bubble, "none")))
for name in ("respiration", "throat", "cardio", "lice", "infection"):
    write(OUT, f"images/interface/bubbles/bubble_{name}.svg", svg(71, 68, pictogram(name, 4, 3, 62, 1.0)))
