"""The title menu: the hospital by the sea, the boat that crosses it, the sea wave and the buttons."""

import sys

import seaside
import style
from scenery import (circle, cloud, filled, group, line, n, path, poly, rect, round_button, shine, smooth,
                     star_path, text, write, boat_shape)
from style import CORAL, MINT, SAND, SKY, SUNFLOWER, VIOLET, WALLS, WHITE, GRASS, lighten, shade, svg

OUT = sys.argv[1]

# The splash is centred on the content centre and 672 tall, so screen y is splash y - 96 and screen x
# is splash x - 20; the sea runs under the whole width where the boat crosses (screen y 300..390).
DX, DY = 20, 96
HORIZON = 215 + DY
SHORE = 382 + DY


def splash():
    body = seaside.sky(0, 0, 360, HORIZON + 2, SKY[1], lighten(SKY[0], 0.55))
    body += seaside.sun(300, 40 + DY, 22)
    # High enough to frame the hospital, low enough to lie wholly inside the screen's top (screen y 0 and
    # below, with the splash's top 96 above it), never cut to a sliver by the window's edge.
    for x, y, w, h in ((18, 58, 96, 30), (150, 44, 84, 26), (240, 108, 62, 20)):
        body += cloud(x, y + DY - 40, w, h, WHITE, False, lighten(SKY[0], 0.2))
    body += seaside.sea(0, HORIZON, 360, SHORE - HORIZON + 20, True, 3)
    # the island the hospital stands on: a green bank with a rim of sand
    bank = [(-4, 250 + DY), (40, 240 + DY), (120, 236 + DY), (220, 240 + DY), (290, 246 + DY), (364, 252 + DY)]
    body += path(smooth([(-4, 226 + DY), (60, 218 + DY), (180, 216 + DY), (300, 222 + DY), (364, 230 + DY)])
                 + f" L364 {n(256 + DY)} L-4 {n(256 + DY)} Z", SAND[0], False)
    body += path(smooth([(-4, 222 + DY), (60, 214 + DY), (180, 212 + DY), (300, 218 + DY), (364, 226 + DY)])
                 + " " + "L" + " L".join(f"{n(x)} {n(y)}" for x, y in reversed(bank)) + " Z", GRASS[0], False)
    body += path(smooth(bank) + f" L364 {n(262 + DY)} L-4 {n(262 + DY)} Z", SAND[0], False)
    body += path(smooth([(x, y + 6) for x, y in bank]) + f" L364 {n(262 + DY)} L-4 {n(262 + DY)} Z",
                 SAND[1], False)
    body += seaside.palm(44, 226 + DY, 66, 1)
    body += seaside.hospital(70, 98 + DY, 200, 126)
    body += seaside.lighthouse(330, 232 + DY, 96)
    body += seaside.palm(290, 230 + DY, 54, -1)
    # the beach in front; the wave breaks on it from the right
    beach = [(-4, SHORE + 14), (80, SHORE + 6), (160, SHORE), (260, SHORE - 2), (364, SHORE + 2)]
    body += seaside.sand_bank(-4, 364, beach, 672)
    body += path(smooth([(x, y + 40) for x, y in beach]) + " L364 672 L-4 672 Z", SAND[1], False, 'opacity="0.6"')
    for x, y in ((40, SHORE + 60), (300, SHORE + 80), (180, SHORE + 120)):
        body += filled(star_path(x, y, 9, 4.5), CORAL, 2.5, 1.5, 1.5)
    body += circle(110, SHORE + 96, 5, WHITE, 2.5) + circle(240, SHORE + 54, 4, lighten(VIOLET, 0.5), 2.5)
    return body


write(OUT, "images/menu/bg_splash_screen.svg", svg(360, 672, splash()))


def boat():
    body = path("M8 74 Q40 66 70 72 Q100 78 152 72", "none", False,
                f'stroke="{WHITE}" stroke-width="4" stroke-linecap="round" opacity="0.85"')
    body += boat_shape(84, 72, 140)
    body += path("M2 70 Q8 64 16 68 Q22 62 30 68", "none", False,
                 f'stroke="{WHITE}" stroke-width="3" stroke-linecap="round" opacity="0.9"')
    return body


write(OUT, "images/menu/boat.svg", svg(162, 82, boat()))


def note(c, slash=False):
    body = line([(c + 5, c - 12), (c + 5, c + 7)], 8) + line([(c + 5, c - 12), (c + 12, c - 9)], 8)
    body += circle(c - 1, c + 8, 7, WHITE, 3)
    body += line([(c + 5, c - 12), (c + 5, c + 7)], 3, WHITE) + line([(c + 5, c - 12), (c + 12, c - 9)], 3, WHITE)
    if slash:
        body += line([(c - 14, c - 14), (c + 14, c + 14)], 8) + line([(c - 14, c - 14), (c + 14, c + 14)], 3, CORAL)
    return body


write(OUT, "images/menu/button_sound_11.svg", svg(55, 55, round_button(55, SUNFLOWER, note(27.5))))
write(OUT, "images/menu/button_sound_12.svg", svg(55, 55, round_button(55, WALLS[2], note(27.5, True))))


def play(c):
    return path(f"M{n(c - 12)} {n(c - 20)} C{n(c - 12)} {n(c - 25)} {n(c - 7)} {n(c - 27)} {n(c - 3)} {n(c - 24)} "
                f"L{n(c + 21)} {n(c - 5)} C{n(c + 25)} {n(c - 2)} {n(c + 25)} {n(c + 2)} {n(c + 21)} {n(c + 5)} "
                f"L{n(c - 3)} {n(c + 24)} C{n(c - 7)} {n(c + 27)} {n(c - 12)} {n(c + 25)} {n(c - 12)} {n(c + 20)} Z",
                WHITE, 3.5, f'transform="translate(3 -1)"')


write(OUT, "images/menu/button_start.svg", svg(97, 97, round_button(97, CORAL, play(48.5))))


def pill(w, h, fill, words, size):
    body = rect(2, 2, w - 4, h - 4, fill, (h - 4) / 2)
    body += rect(2, h - 9, w - 4, 7, shade(fill), 3.5, False, 'opacity="0.6"')
    body += rect(2, 2, w - 4, h - 4, "none", (h - 4) / 2, 2.5)
    if words:
        body += text(w / 2, h / 2 + size * 0.36, words, size)
    return body


write(OUT, "images/menu/privacy.svg", svg(93, 27, pill(93, 27, WHITE, "Privacy", 12)))
write(OUT, "images/menu/firstscreen_download_more.svg",
      svg(119, 11, text(59.5, 9.5, "MORE GAMES", 10, style.TEXT, "middle", 'letter-spacing="1"')))


def strip():
    """The panel the other games sit on, along the bottom of the beach."""
    body = path("M0 22 Q0 10 14 10 H346 Q360 10 360 22 V118 H0 Z", lighten(SAND[0], 0.5), False)
    body += path("M0 22 Q0 10 14 10 H346 Q360 10 360 22", "none", 3)
    body += rect(0, 96, 360, 22, lighten(SAND[0], 0.2), 0, False)
    return body


write(OUT, "images/menu/crosspromotion_bg.svg", svg(360, 118, strip()))


def badge():
    body = pill(107, 37, MINT, "", 0)
    for x in (33, 53.5, 74):
        body += filled(star_path(x, 18.5, 9, 4.2), SUNFLOWER, 2, 1.5, 1.5)
    return body


write(OUT, "images/menu/crosspromotion_bg_2.svg", svg(107, 37, badge()))

for i in range(16):
    write(OUT, f"images/6_boat/sprite/wave/sea_wave_sea/frame_{i + 1:03d}.svg",
          svg(69, 176, seaside.wave_frame(i)))
