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


# ---- soft light from the top left

_light_ids = {}


def _light_id(prefix):
    _light_ids[prefix] = _light_ids.get(prefix, 0) + 1
    return f"{prefix}{_light_ids[prefix]}"


def shade_offset(size: float, k: float = 0.08, least: float = 1.5, most: float = 10.0) -> float:
    """How far the shade sits from the lit edge: a share of the shape's size, so a button and a wall
    both look lit by the same lamp."""
    return max(least, min(most, size * k))


def soft_gradient(colour: str, amount: float = 0.07, angle: str = "diagonal"):
    """A gradient that brightens a large shape towards the light and darkens it away from it, only a
    little either way: returns (id, defs) for fill="url(#id)"."""
    gid = _light_id("sg")
    x2, y2 = {"diagonal": (1, 1), "down": (0, 1), "across": (1, 0)}[angle]
    return gid, (f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
                 f'<stop offset="0" stop-color="{lighten(colour, amount)}"/>'
                 f'<stop offset="1" stop-color="{shade(colour, amount)}"/>'
                 f'</linearGradient>')


def pool_of_light(cx: float, cy: float, rx: float, ry: float, colour: str = "#FFFFFF", strength: float = 0.35) -> str:
    """A soft patch of light (or, with a dark colour, of dimness) that fades out to its edge."""
    gid = _light_id("pl")
    return (f'<defs><radialGradient id="{gid}"><stop offset="0" stop-color="{colour}" stop-opacity="{strength}"/>'
            f'<stop offset="0.6" stop-color="{colour}" stop-opacity="{strength * 0.45:.3f}"/>'
            f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient></defs>'
            f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="url(#{gid})"/>')


def contact_shadow(cx: float, cy: float, rx: float, ry=None, strength: float = 0.3) -> str:
    """The soft dark under a thing that stands or lies, darkest where it touches and gone at the rim,
    in the outline's colour rather than grey, a little right of the thing as the light is top left."""
    ry = ry if ry is not None else rx * 0.22
    return pool_of_light(cx + rx * 0.06, cy, rx, ry, OUTLINE, strength)


def svg(width: float, height: float, body: str) -> str:
    """A whole SVG document whose viewBox is the drawn size in units."""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def stroke(width: float = OUTLINE_WIDTH) -> str:
    """The attributes of the one dark outline every figure and prop carries."""
    return (f'stroke="{OUTLINE}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round"')
