"""The blood-pressure monitor's little screen: six frames of 52x64 (blank, three measuring bars filling up,
the good result with a heart, the heart beating smaller)."""
import os
import sys

import style

W, H = 52, 64
SCREEN = style.MINT
LIT = style.lighten(style.MINT, 0.75)


def frame(bars, heart=None):
    body = [f'<rect x="3" y="3" width="{W - 6}" height="{H - 6}" rx="8" fill="{style.shade(SCREEN, 0.45)}" {style.stroke()}/>',
            f'<rect x="8" y="8" width="{W - 16}" height="{H - 16}" rx="4" fill="{style.shade(SCREEN, 0.25)}"/>']
    for i in range(bars):
        y = 44 - i * 11
        body.append(f'<rect x="14" y="{y}" width="{W - 28}" height="7" rx="3.5" fill="{LIT}"/>')
    if heart:
        s = heart
        body.append(f'<g transform="translate({W / 2} {H / 2 + 2}) scale({s})">'
                    f'<path d="M 0 10 C -16 -1 -12 -14 0 -6 C 12 -14 16 -1 0 10 Z" fill="{style.CORAL}" '
                    f'{style.stroke(2 / s)}/></g>')
    return style.svg(W, H, "\n".join(body))


def main(out):
    folder = os.path.join(out, "images", "3_cardio", "sprite", "blood_presure_screen")
    os.makedirs(folder, exist_ok=True)
    frames = [frame(0), frame(1), frame(2), frame(3), frame(0, 1.15), frame(0, 0.95)]
    for i, text in enumerate(frames, 1):
        with open(os.path.join(folder, "frame_%03d.svg" % i), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main(sys.argv[1])
