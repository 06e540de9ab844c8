#!/usr/bin/python3
"""The quick lunar series' distance at Meeus's example 47.a, for quick_sunmoon_test.

The 13 distance terms (cosines, 0.001 km; the series' own coefficients, the
largest terms of Meeus's table 47.A) summed at the arguments Meeus prints for
1992 April 12 0h TD (Astronomical Algorithms, 2nd ed., example 47.a), plus the
series' mean distance of 385000.55 km. Prints kilometres.
"""
import math

D, M, MP, F, E = 113.842304, 97.643514, 5.150833, 219.889721, 1.000194  # degrees; E
# D, M, M', F multiples, coefficient, multiplied by E
TERMS = [
    (0, 0, 1, 0, -20904633.237, False), (2, 0, -1, 0, -3705417.385, False),
    (2, 0, 0, 0, -2964633.961, False), (0, 0, 2, 0, -569885.876, False),
    (2, 0, -2, 0, 246638.316, False), (2, -1, 0, 0, -205251.95, True),
    (2, 0, 1, 0, -171229.07, False), (2, -1, -1, 0, -152399.56, True),
    (0, 1, -1, 0, -129937.037, True), (1, 0, 0, 0, 108977.756, False),
    (0, 1, 1, 0, 104975.467, True), (0, 0, 1, -2, 79625.885, False),
    (0, 1, 0, 0, 48998.34, True),
]
sigma_r = sum(c * (E if with_e else 1.0) * math.cos(math.radians(d * D + m * M + mp * MP + f * F))
              for d, m, mp, f, c, with_e in TERMS)
print("%.3f km" % (385000.55 + sigma_r / 1000.0))
