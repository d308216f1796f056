"""The other-games carousel of the title menu: its arrow (drawn pointing left; the right one is mirrored by the
game), the caption, and the fallback banners shown before a list arrives."""
import os
import sys

from style import CORAL, MINT, OUTLINE, SKY, SUNFLOWER, TEXT, VIOLET, WHITE, FONT, lighten, shade, stroke, svg


def arrow(pressed):
    fill = shade(MINT, 0.15) if pressed else MINT
    r = 12.5 if pressed else 13.5
    return svg(30, 30, f'''<circle cx="15" cy="15" r="{r}" fill="{fill}" {stroke(2.5)}/>
<path d="M {15 - r + 4} 15 a {r - 4} {r - 4} 0 0 0 {2 * (r - 4)} 0" fill="none" stroke="{shade(fill)}" stroke-width="3" stroke-linecap="round" opacity="0.7"/>
<path d="M 18 8.5 L 10.5 15 L 18 21.5" fill="none" stroke="{WHITE}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>''')


def caption():
    return svg(115, 10, f'''<text x="57.5" y="8.6" text-anchor="middle" font-family="{FONT}" font-weight="bold" font-size="9.5" fill="{TEXT}">more games</text>''')


def banner(title, colour, icon):
    body = f'''<rect x="1.5" y="1.5" width="252" height="54" rx="14" fill="{lighten(colour, 0.55)}" {stroke(3)}/>
<rect x="6" y="37" width="243" height="14" rx="7" fill="{lighten(colour, 0.35)}"/>
<circle cx="30" cy="28.5" r="20" fill="{colour}" {stroke(3)}/>
{icon}
<text x="150" y="35" text-anchor="middle" font-family="{FONT}" font-weight="bold" font-size="19" fill="{TEXT}">{title}</text>'''
    return svg(255, 57, body)


CUPCAKE = f'''<path d="M 20 29 L 23 41 L 37 41 L 40 29 Z" fill="{SUNFLOWER}" {stroke(2)}/>
<path d="M 19 29 C 16 20 24 15 30 17 C 36 15 44 20 41 29 Z" fill="{lighten(CORAL, 0.3)}" {stroke(2)}/>
<circle cx="30" cy="15" r="3" fill="{CORAL}" {stroke(1.5)}/>'''
HEART_CROSS = f'''<path d="M 30 41 C 14 31 17 17 25 18 C 28 18 30 21 30 22 C 30 21 32 18 35 18 C 43 17 46 31 30 41 Z" fill="{WHITE}" {stroke(2)}/>
<path d="M 30 24 L 30 34 M 25 29 L 35 29" stroke="{CORAL}" stroke-width="3.5" stroke-linecap="round"/>'''
PAW = f'''<ellipse cx="30" cy="34" rx="8" ry="6.5" fill="{WHITE}" {stroke(2)}/>
<circle cx="21.5" cy="25" r="3.5" fill="{WHITE}" {stroke(2)}/><circle cx="27" cy="19.5" r="3.5" fill="{WHITE}" {stroke(2)}/>
<circle cx="33" cy="19.5" r="3.5" fill="{WHITE}" {stroke(2)}/><circle cx="38.5" cy="25" r="3.5" fill="{WHITE}" {stroke(2)}/>'''


def main(out):
    files = {
        "cross_v2/arrow.svg": arrow(False),
        "cross_v2/arrow_squeezed.svg": arrow(True),
        "cross_v2/more_kestro_games.svg": caption(),
        "cross_v2/v2_bakery_banner.svg": banner("Bakery", SUNFLOWER, CUPCAKE),
        "cross_v2/v2_medlings2_banner.svg": banner("Medlings 2", SKY[1], HEART_CROSS),
        "cross_v2/v2_petvet_banner.svg": banner("Pet Vet", VIOLET, PAW),
    }
    for rel, text in files.items():
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main(sys.argv[1])
