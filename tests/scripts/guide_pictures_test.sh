#!/usr/bin/env bash
# The user guide's pictures are what the program draws now: each is drawn
# again from its script (scripts/docs-pictures.sh) by the built program and
# compared with the committed file pixel for pixel. A picture that differs is
# named, kept in the build folder, and the guide's pictures are to be made
# again. Argument: the build folder (its program and catalogue files).
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
if [[ ! -f "$build/data/orvinelle_default_stars.ppc" ]]; then
  echo "no catalogue files built in $build (scripts/build-data.sh)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! bash "$root/scripts/docs-pictures.sh" "$build" "$work/pictures" >"$work/made.txt" 2>&1; then
  cat "$work/made.txt"
  echo "scripts/docs-pictures.sh failed"
  exit 1
fi

# compare COMMITTED DRAWN: says nothing for the same pixels, else what
# differs. The files are compared as decoded pixels: a PNG written by another
# zlib may differ in its bytes alone.
compare() {
  python3 - "$1" "$2" <<'PY'
import struct, sys, zlib

def pixels(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, idat, head = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            idat += chunk
    width, height, depth, colour, _, _, interlace = head
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        sys.exit(f"{path}: only 8-bit grey, RGB and RGBA without interlace are read here")
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows

w1, h1, c1, old = pixels(sys.argv[1])
w2, h2, c2, new = pixels(sys.argv[2])
if (w1, h1) != (w2, h2):
    print(f"{w1} x {h1} committed, {w2} x {h2} drawn")
    sys.exit()
changed = [(x, y) for y in range(h1) if old[y] != new[y] for x in range(w1)
           if old[y][x * c1:x * c1 + 3] != new[y][x * c2:x * c2 + 3]]
if changed:
    xs, ys = [p[0] for p in changed], [p[1] for p in changed]
    print(f"{len(changed)} pixels differ, within x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}")
PY
}

kept="$build/guide_pictures"
rm -rf "$kept"
failed=0
count=0
for drawn in "$work"/pictures/*.png; do
  name=$(basename "$drawn")
  committed="$root/docs/pictures/$name"
  count=$((count + 1))
  if [[ ! -f "$committed" ]]; then
    why="no such picture in docs/pictures"
  elif cmp -s "$committed" "$drawn"; then
    continue
  else
    why=$(compare "$committed" "$drawn")
    [[ -z "$why" ]] && continue
  fi
  mkdir -p "$kept"
  cp "$drawn" "$kept/$name"
  echo "docs/pictures/$name is not what the program draws now: $why (drawn now: $kept/$name)"
  failed=1
done
for committed in "$root"/docs/pictures/*.png; do
  name=$(basename "$committed")
  if [[ ! -f "$work/pictures/$name" ]]; then
    echo "docs/pictures/$name is drawn by no script of scripts/docs-pictures.sh"
    failed=1
  fi
done
if ((failed)); then
  echo "Make the guide's pictures again and look at them: bash scripts/docs-pictures.sh $build"
  exit 1
fi
echo "$count pictures as committed"
