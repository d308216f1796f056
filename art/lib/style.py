"""The game's palette and the few drawing helpers every art source shares.

Generators (art/**/*.gen.py) import this module; hand-written SVGs use the same colours by value.
Only the Python standard library is used, so the build needs nothing beyond python3.
"""

OUTLINE = "#3B2F45"
OUTLINE_WIDTH = 3  # units at 1x; the -hd render doubles it with everything else

SKY = ["#9EDCF7", "#5EC2EB", "#2E9CCA", "#1F6F9F"]
SAND = ["#F7DFA8", "#E9C17A", "#C98F4E"]
GRASS = ["#8FD46A", "#5DB44A"]
WALLS = ["#FDF8EF", "#E8F4F1", "#CFE8E3", "#F3E3CF"]
CORAL, SUNFLOWER, VIOLET, MINT, ORANGE = "#FF7B7B", "#FFD45E", "#7C6CF2", "#35C9A0", "#FF9F43"
SKIN = ["#FFE0C7", "#F5C6A0", "#D99A6C", "#A86B45", "#6E4530"]
# Hair colours by the letter the character table uses.
HAIR = {"b": "#7A4A2A", "y": "#F4CF5C", "k": "#2E2A33", "r": "#D9632B", "a": "#8A5A34"}
GERMS = {"green": "#8BD65B", "purple": "#B47CF0", "pink": "#FF8FB8", "orange": "#FFB547", "blue": "#62C6F2"}
TEXT = "#3B2F45"
WHITE = "#FFFFFF"
FONT = "Comfortaa"


def shade(colour: str, amount: float = 0.15) -> str:
    """The fill darkened by `amount` (0..1): the flat shade on the side away from the light."""
    c = colour.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    k = 1.0 - amount
    return "#%02X%02X%02X" % (round(r * k), round(g * k), round(b * k))


def lighten(colour: str, amount: float = 0.3) -> str:
    """The fill mixed with white by `amount` (0..1), for highlights and glows."""
    c = colour.lstrip("#")
    r, g, b = (int(c[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02X%02X%02X" % tuple(round(v + (255 - v) * amount) for v in (r, g, b))


def svg(width: float, height: float, body: str) -> str:
    """A whole SVG document whose viewBox is the drawn size in units."""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def stroke(width: float = OUTLINE_WIDTH) -> str:
    """The attributes of the one dark outline every figure and prop carries."""
    return (f'stroke="{OUTLINE}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round"')
