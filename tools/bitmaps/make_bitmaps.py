#!/usr/bin/python3
"""Draws the program's bitmaps into resources/bitmaps/.

Run by hand from the project root after changing a picture:

    apt-get install python3-pil python3-numpy fonts-dejavu-core
    /usr/bin/python3 tools/bitmaps/make_bitmaps.py

It writes resources/bitmaps/<id>.png (and <id>@2x.png where a sharper
double-size picture helps), resources/bitmaps/MANIFEST.md (every id with its
size, transparent key and meaning) and tools/bitmaps/contact_sheet.png
(every picture at 1x and 2x, by day and through the night filter). The
output is committed with this script; the build only reads the PNGs.

The PNGs are 8-bit RGB with no gamma, sRGB or ICC chunk, so a loader that
ignores colour management reads exactly the colours written here; pixels
equal to a picture's key colour are transparent where the key is used.
"""
import os
import sys

sys.dont_write_bytecode = True  # keep tools/bitmaps free of __pycache__

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import chart_marks  # noqa: E402
import criteria_icons  # noqa: E402
import eclipse_icons  # noqa: E402
import list_manager_icons  # noqa: E402
import menu_icons  # noqa: E402
import night_tripper_icons  # noqa: E402
import messier_thumbnails  # noqa: E402
import moon_assistant_icons  # noqa: E402
import object_info_icons  # noqa: E402
import observer_log_icons  # noqa: E402
import planets  # noqa: E402
import satellite_icons  # noqa: E402
import scope_pad  # noqa: E402
import sky_chart_icons  # noqa: E402
import small_icons  # noqa: E402
import strips  # noqa: E402
import twilight_icons  # noqa: E402
from sheet import contact_sheet  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "resources", "bitmaps")

BLACK, WHITE, GREEN = (0, 0, 0), (255, 255, 255), (0, 255, 0)


GROUPS = ["home board", "buttons", "popups", "summary", "Moon phases", "calendar", "views", "strips",
          "Moon pictures", "planet views", "star sprites", "chart marks", "events", "scope", "eclipses", "thumbnails"]


class Entry:
    def __init__(self, ident, group, meaning, key, make, two_x=True, key_note=None):
        self.id, self.group, self.meaning, self.key = ident, group, meaning, key
        self.make, self.two_x, self.key_note = make, two_x, key_note
        self.img = None
        self.img2 = None


def entries():
    e = []
    for ident, (label, meaning, _) in menu_icons.MENU.items():
        e.append(Entry(ident, "home board", f'"{label}" button: {meaning}', None,
                       lambda s, i=ident: menu_icons.menu_icon(i, s)))
    e.append(Entry(5076, "buttons", '"Inf" help button: an "i" in a speech bubble', GREEN,
                   small_icons.help_button))
    e.append(Entry(120, "buttons", "clock button: date and time", BLACK, small_icons.clock_button,
                   key_note="RGB(0, 0, 0) where a key is used; opaque on the black home board"))
    e.append(Entry(5074, "buttons", "back button: a white arrow pointing left on a blue tile", None,
                   small_icons.back_button))
    e.append(Entry(5148, "buttons", "save button: a white diskette on a blue tile", None,
                   small_icons.save_button))
    e.append(Entry(124, "popups", "popup arrow by day: blue triangle pointing down on white", WHITE,
                   lambda s: small_icons.popup_arrow(s, False)))
    e.append(Entry(126, "popups", "popup arrow at night: red triangle pointing down on black", BLACK,
                   lambda s: small_icons.popup_arrow(s, True)))
    e.append(Entry(4049, "summary", "the Sun, beside the Sun's times", BLACK, small_icons.sun_icon,
                   key_note="none: drawn opaque on black; its background is RGB(0, 0, 0)"))
    for ident, (f, waxing) in small_icons.PHASES.items():
        if f == 1.0:
            what = "full Moon"
        elif ident == 6065:
            what = "new Moon"
        else:
            what = f"Moon {'waxing' if waxing else 'waning'}, {round(f * 100)} % lit"
        e.append(Entry(ident, "Moon phases", what, BLACK, lambda s, i=ident: small_icons.phase_icon(i, s)))
    for kind, what in ((2, "partial"), (3, "annular"), (4, "total")):
        e.append(Entry(4072 + kind, "events", f"{what} solar eclipse in the planet events", BLACK,
                       lambda s, k=kind: small_icons.solar_eclipse_icon(k, s)))
    for kind, what in ((1, "penumbral"), (2, "partial"), (3, "partial (no annular lunar kind)"), (4, "total")):
        e.append(Entry(4076 + kind, "events", f"{what} lunar eclipse in the planet events", BLACK,
                       lambda s, k=kind: small_icons.lunar_eclipse_icon(k, s)))
    for n in range(13):
        f, waxing = small_icons.calendar_phase(n)
        what = "new Moon" if f == 0.0 else "full Moon" if f == 1.0 else \
            f"Moon {'waxing' if waxing else 'waning'}, {round(f * 100)} % lit"
        e.append(Entry(6080 + n, "calendar", f"date form calendar, phase {n} of 13: {what}", BLACK,
                       lambda s, n=n: small_icons.calendar_phase_icon(n, s)))
    views = ["normal", "flipped top-bottom", "flipped both ways", "flipped left-right"]
    for row, view in enumerate(views):
        e.append(Entry(1682 + row, "views", f"view orientation {row} by day: {view}", WHITE,
                       lambda s, r=row: small_icons.view_icon(r, False, s)))
        e.append(Entry(2008 + row, "views", f"view orientation {row} at night: {view}", WHITE,
                       lambda s, r=row: small_icons.view_icon(r, True, s)))
    note = "outside the disc RGB(0, 0, 0), which the phase drawing skips"
    e.append(Entry(3993, "Moon pictures", "the lit Moon, stored upside down (see below)", BLACK,
                   lambda s: small_icons.moon_picture(True), two_x=False, key_note=note))
    e.append(Entry(3994, "Moon pictures", "the Moon in earthshine, stored upside down (see below)", BLACK,
                   lambda s: small_icons.moon_picture(False), two_x=False, key_note=note))
    e.append(Entry(4110, "strips", "chart symbols for a black or blue chart", BLACK,
                   lambda s: strips.chart_strip("dark"), two_x=False))
    e.append(Entry(4109, "strips", "chart symbols for a white chart", WHITE,
                   lambda s: strips.chart_strip("light"), two_x=False))
    e.append(Entry(3999, "strips", "solar-system bodies, 18 x 18 cells (scale 1)", BLACK,
                   lambda s: strips.body_strip(18), two_x=False))
    e.append(Entry(4111, "strips", "solar-system bodies, 29 x 29 cells (larger scales)", BLACK,
                   lambda s: strips.body_strip(29), two_x=False))
    e.append(Entry(1897, "planet views", "the rotating Jupiter: 29 frames of 47 x 44 at x = 48 n (see below)", None,
                   lambda s: planets.jupiter_strip(), two_x=False))
    e.append(Entry(6008, "planet views", "Saturn with its rings, ten openings in two rows of 32 x 15 (see below)",
                   BLACK, lambda s: planets.saturn_strip(), two_x=False))
    e.append(Entry(4038, "planet views", "satellite dot: white centre, blue cross, black corners", None,
                   lambda s: planets.moon_dot(), two_x=False))
    e.append(Entry(6006, "planet views", "a satellite's shadow: black disc, white corners", WHITE,
                   lambda s: planets.shadow_disc(), two_x=False))
    sheets = [(4103, "colour_white", WHITE, "star sprites in colour for the White background"),
              (4104, "colour_black", BLACK, "star sprites in colour on black"),
              (4105, "grey_black", BLACK, "grey star sprites on black: Black&White and night mode"),
              (4106, "black_white", WHITE, "black star sprites for the White background, Black&White")]
    for ident, kind, key, what in sheets:
        e.append(Entry(ident, "star sprites", what + ": 13 sizes x 7 B-V rows of 13 x 13 cells (see below)", key,
                       lambda s, k=kind: chart_marks.star_sheet(k), two_x=False))
    names = ["ring", "square", "diamond", "cross", "triangle", "meteor shower radiant (the one drawn)"]
    for i, (dark, light) in enumerate(zip([4054, 4088, 4056, 4055, 4063, 4107], [4081, 4089, 4083, 4082, 4084, 4108])):
        e.append(Entry(dark, "chart marks", f"symbol {i} of the default set: {names[i]}", BLACK,
                       lambda s, i=i: chart_marks.symbol(i, False, s), two_x=False))
        e.append(Entry(light, "chart marks", f"symbol {i} of the White-background set: {names[i]}", WHITE,
                       lambda s, i=i: chart_marks.symbol(i, True, s), two_x=False))
    e.append(Entry(3995, "chart marks", "satellite: body and two panels", BLACK, chart_marks.satellite))
    e.append(Entry(1686, "chart marks", "target marker: ring with ticks", BLACK,
                   lambda s: chart_marks.target_marker(False, s)))
    e.append(Entry(1687, "chart marks", "target marker for the White background", WHITE,
                   lambda s: chart_marks.target_marker(True, s)))
    e.append(Entry(1688, "chart marks", "scope cross", BLACK, lambda s: chart_marks.scope_cross(False, s)))
    e.append(Entry(1689, "chart marks", "scope cross for the White background", WHITE,
                   lambda s: chart_marks.scope_cross(True, s)))
    for ident, pressed in scope_pad.PADS.items():
        what = "plain" if pressed is None else f"the {pressed} arrow pressed"
        e.append(Entry(ident, "scope", f"scope-control direction pad, {what}", WHITE,
                       lambda s, p=pressed: scope_pad.pad(p, s)))
    e.append(Entry(2252, "eclipses", "List button: a small list on a blue tile", BLACK, eclipse_icons.list_button))
    e.append(Entry(2725, "eclipses", "Map button: a golden globe", BLACK, eclipse_icons.globe_button))
    e.append(Entry(5125, "eclipses", "Info button: a question mark on a blue disc", BLACK, eclipse_icons.info_button))
    # 5125, the information button, is shared with the eclipse form (above).
    for ident, group, what, key, draw in moon_assistant_icons.ICONS:
        if ident != 5125:
            e.append(Entry(ident, group, what, key, draw))
    for ident, group, what, key, draw in observer_log_icons.ICONS:
        e.append(Entry(ident, group, what, key, draw))
    e += messier_thumbnails.entries(Entry)
    for ident, group, what, key, draw in satellite_icons.ICONS:
        e.append(Entry(ident, group, what, key, draw))
    for ident, group, what, key, draw in twilight_icons.ICONS:
        e.append(Entry(ident, group, what, key, draw))
    for ident, group, what, key, draw in object_info_icons.ICONS:
        e.append(Entry(ident, group, what, key, draw))
    for ident, group, what, key, draw in sky_chart_icons.ICONS:
        e.append(Entry(ident, group, what, key, draw))
    for ident, group, what, key, draw in criteria_icons.ICONS:
        e.append(Entry(ident, group, what, key, draw))
    for ident, group, what, key, draw in list_manager_icons.ICONS:
        e.append(Entry(ident, group, what, key, draw))
    for ident, group, what, key, draw in night_tripper_icons.ICONS:
        e.append(Entry(ident, group, what, key, draw))
    return e


def save(img, path):
    # Plain RGB: Pillow writes no gAMA, sRGB or iCCP chunk unless asked.
    Image.fromarray(img, "RGB").save(path, optimize=True)


def check(entry):
    """Guards the rules the drawing code relies on."""
    img = entry.img
    if entry.key is not None and entry.id not in (3993, 3994):
        key = np.array(entry.key, dtype=np.uint8)
        is_key = np.all(img == key, axis=-1)
        assert is_key.any(), f"{entry.id}: key colour never used"
        from canvas import pack555
        kp = pack555(key[None, None, :])[0, 0]
        assert not np.any((pack555(img) == kp) & ~is_key), f"{entry.id}: a pixel packs to the key"
    if entry.id == 3993:
        from canvas import pack555
        lit = np.any(img != 0, axis=-1)
        assert np.all(pack555(img)[lit] != 0), "3993: a disc pixel packs to 0"


def manifest(items):
    lines = [
        "# Bitmaps",
        "",
        "Drawn by `tools/bitmaps/make_bitmaps.py`; do not edit the PNGs by hand, change the",
        "generator and run it again. Every file is 8-bit RGB without gamma, sRGB or ICC",
        "chunks: decode it without colour management so that key colours compare exactly.",
        "",
        "Sizes are the 1x pictures. `<id>@2x.png`, where listed, is the same design drawn at",
        "twice the size for screens of scale 2 and up; a loader that takes it counts its",
        "width and height as half. The key is the colour that transparent blits leave out",
        "(\"none\": the picture is drawn opaque).",
        "",
        "| id | size | key | @2x | group | picture |",
        "|---|---|---|---|---|---|",
    ]
    for it in sorted(items, key=lambda x: (GROUPS.index(x.group), x.id)):
        h, w = it.img.shape[:2]
        key = "none" if it.key is None else "RGB(%d, %d, %d)" % it.key
        if it.key_note:
            key = it.key_note
        lines.append(f"| {it.id} | {w} × {h} | {key} | {'yes' if it.two_x else ''} | {it.group} | {it.meaning} |")
    lines += [
        "",
        "## Notes",
        "",
        "- Home board buttons (30 × 28, the 17 × 17 dialog-unit buttons at 96 dpi) are opaque:",
        "  a rounded night-sky tile on the board's black. The help button 5076 and the clock",
        "  120 are 20 × 20.",
        "- Chart symbols 4109 / 4110: 164 × 63, three rows of 21 × 21 cells; row 0 large",
        "  (scale 2 and up), row 1 normal (scale 1), row 2 small. Cells: "
        + ", ".join(f"{k} {v}" for k, v in strips.CHART_CELLS.items())
        + ". The strip is 164 wide, so cell 7 has 17 columns; its symbol fits in them.",
        "  In 4109 no symbol pixel has red above 208, so the night filter cannot turn it into",
        "  the filtered white of the key; in every black-keyed picture red is at least 40,",
        "  so filtered pixels never fall to black.",
        "- Body strips 3999 (18 × 18 cells) and 4111 (29 × 29): cells "
        + ", ".join(f"{i} {n}" for i, n in enumerate(strips.BODY_CELLS)) + ".",
        "- Star sprite sheets 4103-4106: 169 x 91, column i at x = 13 i (i = 0 the largest",
        "  star, radius 6.2 - 0.46 i pixels), colour row at y = 13 r for B-V rows from",
        "  blue-white (r = 0) to red (r = 6); 4105 has one grey for every row. No 2x design:",
        "  larger screens take larger columns.",
        "- Moon phase icons 6050–6065 (14 × 14): 6050–6063 run through a lunation (6057 full);",
        "  6064 is the full and 6065 the new Moon. The lit side is on the right while waxing.",
        "- Calendar phases 6080–6092 (28 × 28): thirteen pictures over a lunation, 6080 new,",
        "  6086 full, 6092 a waning crescent.",
        "- View icons 1682–1685 (day) and 2008–2011 (night), 20 × 20: a flag as the chart",
        "  shows the sky for the four orientations of a zoom level.",
        "- Moon pictures 3993 (lit) and 3994 (earthshine), 128 × 128, are stored upside down:",
        "  south at the top row, Mare Crisium on the right. The phase drawing reads a",
        "  bottom-up surface from memory row 0, the picture's bottom line, so it draws the",
        "  Moon north up as the naked eye sees it from the northern hemisphere. The disc is",
        "  centred on column 64 and on memory row 63 (PNG row 64), radius 63; pixels outside",
        "  it are black (0), which that drawing skips.",
        "- Jupiter 1897: frame n at x = 48 n, 47 × 44, copied opaque; the disc is centred on",
        "  frame pixel (13, 12), radii 12 (equator) and 11 (pole). Frames 0–23 step the Red",
        "  Spot from the east limb (left) to the west limb, 180/23 degrees a frame, across the",
        "  central meridian between frames 11 and 12; frames 23–28 step 30 degrees a frame",
        "  through the hidden half.",
        "- Saturn 6008: columns 0–9 (32 px) open the rings from edge-on to 27 degrees; the",
        "  row at y = 0 shows the north face (near half of the rings below the centre), the",
        "  row at y = 15 its mirror image. Cell centre (16, 7).",
        "",
    ]
    return "\n".join(lines)


def main():
    os.makedirs(OUT, exist_ok=True)
    items = entries()
    for it in items:
        it.img = it.make(1)
        check(it)
        save(it.img, os.path.join(OUT, f"{it.id}.png"))
        if it.two_x:
            it.img2 = it.make(2)
            save(it.img2, os.path.join(OUT, f"{it.id}@2x.png"))
    with open(os.path.join(OUT, "MANIFEST.md"), "w", encoding="utf-8") as f:
        f.write(manifest(items))
    contact_sheet(items, GROUPS).save(os.path.join(HERE, "contact_sheet.png"), optimize=True)
    print(f"{len(items)} bitmaps written to {OUT}")


if __name__ == "__main__":
    main()
