#!/usr/bin/env bash
# Makes the Windows program's icon, packaging/windows/toe-transient.ico, from the drawing
# toe-transient.svg beside this script: the drawing at each size Explorer asks for, each kept as
# PNG inside the icon (which Windows reads since Vista). Run by hand after a change of the
# drawing; the icon is kept in the sources, so that no build needs a renderer.
#   packaging/icon/make_icon.sh        (needs rsvg-convert, of librsvg2-bin, and python3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
sizes=(16 24 32 48 64 256)
for size in "${sizes[@]}"; do
  rsvg-convert -w "$size" -h "$size" "$here/toe-transient.svg" -o "$scratch/$size.png"
done
python3 - "$here/../windows/toe-transient.ico" "$scratch" "${sizes[@]}" <<'PYTHON'
import struct, sys
out, folder, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
images = [open(f"{folder}/{size}.png", "rb").read() for size in sizes]
# The icon's header (reserved, type 1 = icon, count), one entry an image, then the images.
data = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
for size, image in zip(sizes, images):
    side = size % 256  # 0 stands for 256
    data += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
    offset += len(image)
open(out, "wb").write(data + b"".join(images))
PYTHON
echo "made $(cd "$here/../windows" && pwd)/toe-transient.ico"
