"""The progress bar of the tapping and rescue stages: a track, the fill (blue, and red when a miss makes
it blink), which the stage stretches from the left, and the frame on top with the rescue badge."""

import sys

from scenery import circle, filled, plus_path, rect, write
from style import CORAL, SKY, WALLS, WHITE, lighten, svg

OUT = sys.argv[1]
F = "images/6_boat/"

write(OUT, F + "ambulance_progress-bar_11.svg", svg(150, 16, rect(2, 3, 140, 10, WALLS[2], 5, False)))
for name, colour in (("21", SKY[1]), ("22", CORAL)):
    # flat ends: the stage stretches it, and the frame on top rounds it
    body = rect(0, 4, 145, 8, colour, 0, False) + rect(0, 4, 145, 2.5, lighten(colour, 0.4), 0, False)
    write(OUT, F + f"ambulance_progress-bar_{name}.svg", svg(145, 16, body))
frame = rect(2, 2.5, 140, 11, "none", 5.5, 2)
frame += circle(142, 8, 7, WHITE, 2) + filled(plus_path(142, 8, 4.2, 1.6), CORAL, 1.2, 0.8, 0.8)
write(OUT, F + "ambulance_progress-bar_31.svg", svg(150, 16, frame))
