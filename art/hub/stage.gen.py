"""What the stages share: the treatment room behind them, the table in front, the bed seen from above
and the sparkle that ends a stage."""

import sys

import seaside
import style
from scenery import (circle, cloud, defs, ellipse, filled, heart_path, line, linear, n, path, plus_path, radial,
                     rect, shine, sparkle_path, write)
from style import CORAL, MINT, SAND, SKY, SUNFLOWER, WALLS, WHITE, lighten, shade, svg

OUT = sys.argv[1]


def room():
    """360 x 672, its bottom on the screen's bottom: the lowest 480 to 570 units show, so the window
    with the sea sits in that part; the table covers the last 150."""
    gid, grad = style.soft_gradient(WALLS[0], 0.04)
    body = defs(grad) + rect(0, 0, 360, 672, f"url(#{gid})", 0, False)
    for x in range(0, 360, 40):
        body += rect(x + 19, 0, 2, 470, shade(WALLS[0], 0.03), 0, False)
    # the window, high on the wall
    wx, wy, ww, wh = 70, 200, 220, 150
    body += rect(wx - 10, wy - 10, ww + 20, wh + 20, WHITE, 18, False)
    body += seaside.sky(wx, wy, ww, wh * 0.62, SKY[1], lighten(SKY[0], 0.5))
    body += cloud(wx + 20, wy + 20, 70, 24, WHITE, False)
    body += seaside.sea(wx, wy + wh * 0.62, ww, wh * 0.38, True, 2)
    body += rect(wx, wy, ww, wh, "none", 8, False, f'stroke="{WHITE}" stroke-width="8"')
    body += rect(wx + ww / 2 - 3, wy, 6, wh, WHITE, 0, False)
    body += rect(wx - 16, wy + wh + 4, ww + 32, 12, WALLS[2], 6, False)
    # a heart picture and a round clock beside it
    body += rect(30, 250, 30, 38, lighten(MINT, 0.4), 6, False)
    body += path(heart_path(45, 269, 9), CORAL, False)
    body += circle(312, 272, 18, WHITE, False) + circle(312, 272, 14, lighten(SKY[0], 0.6), False)
    body += line([(312, 272), (312, 263)], 3, style.TEXT) + line([(312, 272), (319, 276)], 3, style.TEXT)
    # the mint lower wall and the floor
    body += rect(0, 420, 360, 252, WALLS[1], 0, False)
    body += rect(0, 414, 360, 10, MINT, 0, False)
    body += rect(0, 560, 360, 112, WALLS[3], 0, False)
    body += rect(0, 556, 360, 8, WALLS[2], 0, False)
    # the sunlight from the window, falling on the wall below it, and the light of the room from the top left
    gid, grad = linear([(0, "#FFF6D8", 0.6), (1, "#FFF6D8", 0)])
    body += defs(grad) + path(f"M{wx + 10} {wy + wh + 16} H{wx + ww - 10} L{wx + ww + 40} 600 H{wx + 40} Z",
                              f"url(#{gid})", False)
    body += style.pool_of_light(60, 300, 160, 200, WHITE, 0.35)
    return body


write(OUT, "images/bg.svg", svg(360, 672, room()))


def table():
    return seaside.desk(150, 8, 120)


write(OUT, "images/table.svg", svg(360, 150, table()))


def bed():
    """The bed from above, the head end at the top."""
    metal = "#B9C4CC"
    body = rect(6, 6, 244, 389, metal, 26)
    body += rect(6, 380, 244, 15, shade(metal), 8, False)
    body += rect(6, 6, 244, 389, "none", 26)
    body += rect(20, 18, 216, 362, WHITE, 20)
    body += rect(20, 360, 216, 20, WALLS[1], 10, False)
    body += rect(20, 18, 216, 362, "none", 20)
    body += ellipse(128, 70, 78, 36, WHITE) + ellipse(136, 80, 64, 20, WALLS[1], False)
    body += ellipse(128, 70, 78, 36, "none")
    blanket = "M20 190 C70 176 186 176 236 190 V360 A20 20 0 0 1 216 380 H40 A20 20 0 0 1 20 360 Z"
    body += filled(blanket, lighten(SKY[0], 0.2), True, 6, 6)
    body += path("M20 206 C70 192 186 192 236 206", "none", False,
                 f'stroke="{WHITE}" stroke-width="10" stroke-linecap="round"')
    return body


write(OUT, "images/bed.svg", svg(256, 401, bed()))


def blink():
    gid, g = radial([(0, WHITE, 1), (0.4, SUNFLOWER, 0.5), (1, SUNFLOWER, 0)])
    return defs(g) + circle(10, 10, 10, f"url(#{gid})", False) + path(sparkle_path(10, 10, 9.5, 0.2), WHITE, False)


write(OUT, "images/4_lice/ui_particle_blink.svg", svg(20, 20, blink()))
