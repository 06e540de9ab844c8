#!/usr/bin/python3
"""Writes e5_galilean.csv: the periodic terms of Lieske's E5 theory of the
Galilean satellites as Meeus gives them (Astronomical Algorithms 2nd ed.,
chapter 44, the higher-accuracy method): the longitudes' sums, the
latitudes' tangents and the radius vectors' relative sums.

Source: the typing of those tables in pymeeus/JupiterMoons.py (Debian
python3-pymeeus, LGPL-3). Only the numbers are taken: each term's amplitude
and the multipliers of the angles in its argument are read from the source's
syntax tree, so nothing is typed by hand.

Columns: satellite (1 Io .. 4 Callisto), series (longitude: degrees, sine;
latitude: tan B, sine; radius: R/a - 1, cosine), term, amplitude, the
multipliers of l1..l4, pi1..pi4, om1..om4, psi, PI (Jupiter's perihelion), G,
Gp (G'), PhiL, L (the satellite's true longitude), sigma (its longitude sum),
and the constant of the argument in degrees.

Run: /usr/bin/python3 tools/series_tables/extract_e5_galilean.py
then tools/series_tables/generate.py.
"""
import ast
from decimal import Decimal
import inspect
import os

from pymeeus import JupiterMoons

HERE = os.path.dirname(os.path.abspath(__file__))
ANGLES = ["l_1", "l_2", "l_3", "l_4", "pi_1", "pi_2", "pi_3", "pi_4", "omega_1", "omega_2", "omega_3", "omega_4",
          "psi", "PI", "G", "G_", "PHI_lambda", "L", "sigma"]
COLUMNS = ["l1", "l2", "l3", "l4", "pi1", "pi2", "pi3", "pi4", "om1", "om2", "om3", "om4", "psi", "PI", "G", "Gp",
           "PhiL", "L", "sigma"]
# Names that stand for the satellite's own true longitude or sum.
OWN = {"L1": "L", "L2": "L", "L3": "L", "L4": "L", "sum1": "sigma", "sum2": "sigma", "sum3": "sigma",
       "sum4": "sigma"}
TARGETS = {}
for n in range(1, 5):
    TARGETS[f"sum{n}"] = (n, "longitude")
    TARGETS[f"tan_B{n}"] = (n, "latitude")
    TARGETS[f"sum_r_{n}"] = (n, "radius")


def linear(node):
    """The argument as {angle: multiplier, '': constant degrees}."""
    if isinstance(node, ast.Call) and node.func.id == "radians":
        return linear(node.args[0])
    if isinstance(node, ast.Name):
        return {OWN.get(node.id, node.id): 1.0}
    if isinstance(node, ast.Constant):
        return {"": float(node.value)}
    if isinstance(node, ast.UnaryOp) and isinstance(node.op, ast.USub):
        return {k: -v for k, v in linear(node.operand).items()}
    if isinstance(node, ast.BinOp):
        a, b = linear(node.left), linear(node.right)
        if isinstance(node.op, (ast.Add, ast.Sub)):
            s = 1.0 if isinstance(node.op, ast.Add) else -1.0
            out = dict(a)
            for k, v in b.items():
                out[k] = out.get(k, 0.0) + s * v
            return out
        if isinstance(node.op, ast.Mult):
            if set(a) == {""}:
                return {k: a[""] * v for k, v in b.items()}
            if set(b) == {""}:
                return {k: b[""] * v for k, v in a.items()}
    raise ValueError("not linear: " + ast.dump(node))


def terms(node, sign=1.0):
    """(amplitude, function, argument) of each c * sin(...) in a sum."""
    if isinstance(node, ast.BinOp) and isinstance(node.op, (ast.Add, ast.Sub)):
        right = -1.0 if isinstance(node.op, ast.Sub) else 1.0
        return terms(node.left, sign) + terms(node.right, sign * right)
    if isinstance(node, ast.UnaryOp):
        return terms(node.operand, -sign if isinstance(node.op, ast.USub) else sign)
    if isinstance(node, ast.BinOp) and isinstance(node.op, ast.Mult):
        amp, call = node.left, node.right
        if isinstance(amp, ast.UnaryOp):
            sign, amp = (-sign if isinstance(amp.op, ast.USub) else sign), amp.operand
        value = float(amp.value)
        if isinstance(call, ast.Call) and call.func.id in ("sin", "cos"):
            arg = call.args[0]
            # sin(2 * radians(x)) and sin(radians(2 * x)) alike
            return [(sign * value, call.func.id, linear(arg))]
    if isinstance(node, ast.Constant) and node.value == 0:
        return []
    raise ValueError("not a term: " + ast.dump(node))


def main():
    source = inspect.getsource(JupiterMoons.JupiterMoons.rectangular_positions_jovian_equatorial)
    tree = ast.parse("\n".join(line[4:] for line in source.splitlines()))
    found = {key: [] for key in TARGETS.values()}
    for node in ast.walk(tree):
        if isinstance(node, ast.Assign) and len(node.targets) == 1 and isinstance(node.targets[0], ast.Name):
            name, sign, value = node.targets[0].id, 1.0, node.value
        elif isinstance(node, ast.AugAssign) and isinstance(node.target, ast.Name):
            name, value = node.target.id, node.value
            sign = -1.0 if isinstance(node.op, ast.Sub) else 1.0
        else:
            continue
        if name not in TARGETS:
            continue
        found[TARGETS[name]].extend(terms(value, sign))
    rows = []
    for (sat, series), items in sorted(found.items(), key=lambda kv: (kv[0][0], ["longitude", "latitude",
                                                                                   "radius"].index(kv[0][1]))):
        for n, (amp, fn, arg) in enumerate(items, 1):
            assert fn == ("cos" if series == "radius" else "sin"), (sat, series, n)
            unknown = set(arg) - set(ANGLES) - {""}
            assert not unknown, unknown
            row = [str(sat), series, str(n), format(Decimal(repr(amp)), "f")]
            row += ["%g" % arg.get(a, 0.0) for a in ANGLES]
            row.append("%g" % arg.get("", 0.0))
            rows.append(",".join(row))
    with open(os.path.join(HERE, "e5_galilean.csv"), "w") as f:
        f.write("satellite,series,term,amplitude," + ",".join(COLUMNS) + ",phase\n")
        f.write("\n".join(rows) + "\n")
    print(len(rows), "terms")


if __name__ == "__main__":
    main()
