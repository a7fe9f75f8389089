#!/usr/bin/env bash
# Writes the seeds of the image_heif fuzz target:
#   tests/files/fuzz/make_heif_corpus.sh        (from any folder)
# The corpus folder is emptied and written again. The pictures are drawn
# here (PNG, by the Python below, so nothing outside the script is read)
# and encoded by heif-enc (Debian's libheif-examples, with x265 and aom);
# the same libheif gives the same bytes on every run.
#
# The seeds cover what the decoder takes apart: 8-bit, 10-bit and 12-bit
# HEVC, monochrome, 4:4:4 and RGB-coded lossless, an alpha plane, an ICC
# profile, nclx code points and both colour boxes at once, two pictures in
# one file, a thumbnail, odd sides, a coded picture without the one-tile
# grid heif-enc puts around it, AV1 under a plain HEIF brand, and the
# rotation, mirror and crop properties that heif-enc never writes (added to
# the boxes here, the item locations moved to match). Like the other decoder
# targets' seeds, each file begins with the byte that chooses the reduced
# size and road (FuzzDecoderRoad.h), the seeds taking the choices in turn.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
corpus="$here/image_heif/corpus"
command -v heif-enc >/dev/null || { echo "heif-enc is missing: apt-get install libheif-examples" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import struct, sys, zlib

out = sys.argv[1]

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

# Colour type 0 grey, 2 RGB, 6 RGBA; `pixel(x, y)` gives the samples.
def png(name, width, height, colour, depth, pixel, extra=()):
    channels = {0: 1, 2: 3, 6: 4}[colour]
    fmt = ">" + ("H" if depth == 16 else "B") * channels
    rows = b"".join(b"\0" + b"".join(struct.pack(fmt, *pixel(x, y)) for x in range(width))
                    for y in range(height))
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0))
    for kind, payload in extra:
        data += chunk(kind, payload)
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(f"{out}/{name}.png", "wb") as f:
        f.write(data)

# Soft gradients with a hard-edged square, so that a wrong turn, mirror or
# crop shows in the decoded pixels.
def scene(maximum):
    def pixel(x, y, w, h):
        inside = w // 4 <= x < w // 2 and h // 4 <= y < h // 2
        r = x * maximum // max(1, w - 1)
        g = y * maximum // max(1, h - 1)
        b = maximum - (r + g) // 2 if not inside else maximum
        return (r, g, b)
    return pixel

def rgb(w, h, maximum=255):
    s = scene(maximum)
    return lambda x, y: s(x, y, w, h)

def rgba(w, h):
    s = scene(255)
    return lambda x, y: s(x, y, w, h) + ((x + y) * 255 // (w + h - 2),)

def grey(w, h):
    return lambda x, y: ((x * 7 + y * 11) % 256,)

def s15(v):
    return struct.pack(">i", round(v * 65536))

# A version 2 RGB display profile of gamma 2.2 with Adobe RGB's primaries
# (adapted to D50), so that taking it to sRGB changes the colours.
def icc():
    def xyz(x, y, z):
        return b"XYZ \0\0\0\0" + s15(x) + s15(y) + s15(z)
    name = b"Hand-made RGB gamma 2.2"
    desc = b"desc\0\0\0\0" + struct.pack(">I", len(name) + 1) + name + b"\0" + b"\0" * 8 + b"\0\0\0" + b"\0" * 67
    tags = [
        (b"desc", desc),
        (b"cprt", b"text\0\0\0\0No copyright, use freely\0"),
        (b"wtpt", xyz(0.9642, 1.0, 0.8249)),
        (b"rXYZ", xyz(0.6097, 0.3111, 0.0195)),
        (b"gXYZ", xyz(0.2053, 0.6257, 0.0609)),
        (b"bXYZ", xyz(0.1492, 0.0632, 0.7446)),
        (b"rTRC", b"curv\0\0\0\0" + struct.pack(">IH", 1, 563) + b"\0\0"),
    ]
    tags += [(b"gTRC", None), (b"bTRC", None)]  # share the red curve
    offset = 128 + 4 + 12 * len(tags)
    table, body, placed = b"", b"", {}
    for sig, data in tags:
        if data is None:
            at, size = placed[b"rTRC"]
        else:
            at, size = offset + len(body), len(data)
            body += data + b"\0" * (-len(data) % 4)
            placed[sig] = (at, size)
        table += sig + struct.pack(">II", at, size)
    total = offset + len(body)
    header = (struct.pack(">I", total) + b"\0\0\0\0" + struct.pack(">I", 0x02100000) + b"mntrRGB XYZ "
              + struct.pack(">6H", 2024, 1, 1, 0, 0, 0) + b"acsp" + b"\0" * 24 + struct.pack(">I", 0)
              + s15(0.9642) + s15(1.0) + s15(0.8249) + b"\0" * 4 + b"\0" * 16 + b"\0" * 28)
    assert len(header) == 128
    return header + struct.pack(">I", len(tags)) + table + body

iccp = (b"iCCP", b"hand\0\0" + zlib.compress(icc(), 9))

# A little-endian EXIF block whose orientation says "turn 90 degrees": a
# HEIF file turns its picture with its own boxes, not with this tag.
exif = b"II*\0" + struct.pack("<I", 8) + struct.pack("<H", 1) + struct.pack("<HHII", 0x0112, 3, 1, 6) + struct.pack("<I", 0)

png("rgb-16x16", 16, 16, 2, 8, rgb(16, 16))
png("rgb-64x48", 64, 48, 2, 8, rgb(64, 48))
png("rgb-40x24", 40, 24, 2, 8, rgb(40, 24))
png("rgba-32x24", 32, 24, 6, 8, rgba(32, 24))
png("rgb16-32x32", 32, 32, 2, 16, rgb(32, 32, 65535))
png("grey-24x16", 24, 16, 0, 8, grey(24, 16))
png("icc-24x24", 24, 24, 2, 8, rgb(24, 24), [iccp])
png("exif-24x16", 24, 16, 2, 8, rgb(24, 16), [(b"eXIf", exif)])
png("odd-17x13", 17, 13, 2, 8, rgb(17, 13))
PY

# Adds a property to the primary item of a HEIF file: `kind` (irot, imir,
# clap, colr) with its payload in hex, marked essential unless a fourth
# argument says "optional". The meta box grows, so every item location in
# the file after it moves by as much.
add_property() {
  python3 - "$@" <<'PY'
import struct, sys

path, kind, payload = sys.argv[1], sys.argv[2].encode(), bytes.fromhex(sys.argv[3])
essential = 0 if sys.argv[4:] == ["optional"] else 0x80
data = bytearray(open(path, "rb").read())

def boxes(start, end):
    at = start
    while at + 8 <= end:
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        yield at, size, kind
        at += size

top = {kind: (at, size) for at, size, kind in boxes(0, len(data))}
meta_at, meta_size = top[b"meta"]
children = {kind: (at, size) for at, size, kind in boxes(meta_at + 12, meta_at + meta_size)}

pitm_at, _ = children[b"pitm"]
primary = struct.unpack(">H", data[pitm_at + 12:pitm_at + 14])[0]

iprp_at, iprp_size = children[b"iprp"]
inner = {kind: (at, size) for at, size, kind in boxes(iprp_at + 8, iprp_at + iprp_size)}
ipco_at, ipco_size = inner[b"ipco"]
ipma_at, ipma_size = inner[b"ipma"]
count = sum(1 for _ in boxes(ipco_at + 8, ipco_at + ipco_size))
prop = struct.pack(">I4s", 8 + len(payload), kind) + payload
grow = len(prop) + 1  # the property, and one more association byte

# The association first (it lies after ipco), then the property.
version, flags = data[ipma_at + 8], int.from_bytes(data[ipma_at + 9:ipma_at + 12], "big")
assert not flags & 1 and count + 1 < 128
at = ipma_at + 16
entries = struct.unpack(">I", data[ipma_at + 12:ipma_at + 16])[0]
for _ in range(entries):
    idsize = 2 if version < 1 else 4
    item = int.from_bytes(data[at:at + idsize], "big")
    n = data[at + idsize]
    if item == primary:
        data[at + idsize] = n + 1
        data[at + idsize + 1 + n:at + idsize + 1 + n] = bytes([essential | (count + 1)])
        break
    at += idsize + 1 + n
else:
    raise SystemExit("no associations for the primary item")
data[ipco_at + ipco_size:ipco_at + ipco_size] = prop

for box_at in (meta_at, iprp_at, ipco_at):
    struct.pack_into(">I", data, box_at, struct.unpack(">I", data[box_at:box_at + 4])[0] + len(prop) + (box_at != ipco_at))
struct.pack_into(">I", data, ipma_at + len(prop), ipma_size + 1)

# Item locations in the file itself (construction method 0) that point past
# the meta box move with it.
iloc_at, _ = children[b"iloc"]
if iloc_at > ipco_at:
    iloc_at += grow
at = iloc_at + 8
version = data[at]
at += 4
offset_size, length_size = data[at] >> 4, data[at] & 15
base_size, index_size = data[at + 1] >> 4, (data[at + 1] & 15 if version in (1, 2) else 0)
at += 2
items = int.from_bytes(data[at:at + (2 if version < 2 else 4)], "big")
at += 2 if version < 2 else 4
moved_end = meta_at + meta_size
for _ in range(items):
    at += 2 if version < 2 else 4
    method = 0
    if version in (1, 2):
        method = int.from_bytes(data[at:at + 2], "big") & 15
        at += 2
    at += 2  # data reference index
    base_at = at
    base = int.from_bytes(data[at:at + base_size], "big") if base_size else 0
    at += base_size
    extents = int.from_bytes(data[at:at + 2], "big")
    at += 2
    if method == 0 and base_size and base >= moved_end:
        data[base_at:base_at + base_size] = (base + grow).to_bytes(base_size, "big")
    for _ in range(extents):
        at += index_size
        offset = int.from_bytes(data[at:at + offset_size], "big")
        if method == 0 and offset_size and base + offset >= moved_end and not (base_size and base >= moved_end):
            data[at:at + offset_size] = (offset + grow).to_bytes(offset_size, "big")
        at += offset_size + length_size
open(path, "wb").write(data)
PY
}

# Makes item 1 the primary item. heif-enc stores every picture as a grid
# of one tile (item 2) over its coded picture (item 1); a tile of the
# picture's own size is a plain coded picture too, once no grid names it
# (the item references become a free box) and it is no longer hidden. The
# tile of a 16 x 16 picture is coded at 64 x 64.
primary_tile() {
  python3 - "$1" <<'PY'
import struct, sys

path = sys.argv[1]
data = bytearray(open(path, "rb").read())
at = data.index(b"pitm") - 4
assert struct.unpack(">H", data[at + 12:at + 14])[0] == 2
struct.pack_into(">H", data, at + 12, 1)
at = data.index(b"iref")
data[at:at + 4] = b"free"
at = data.index(b"infe")
while struct.unpack(">H", data[at + 8:at + 10])[0] != 1:
    at = data.index(b"infe", at + 4)
data[at + 7] &= 0xFE
open(path, "wb").write(data)
PY
}

# Makes the major brand `brand` (ftyp's first word after its header).
set_brand() {
  printf '%s' "$2" | dd of="$1" bs=1 seek=8 conv=notrunc status=none
}

# The payload of an nclx colour box: primaries, transfer, matrix, full range.
nclx() {
  printf '6e636c78%04x%04x%04x%02x' "$1" "$2" "$3" $(( $4 ? 0x80 : 0 ))
}

enc() { # <seed> <heif-enc arguments...>
  local seed=$1
  shift
  heif-enc "$@" -o "$work/$seed" >/dev/null
}

cd "$work"
seeds=()
enc 8bit-16x16 -q 50 rgb-16x16.png;                                        seeds+=(8bit-16x16)
enc tile-64x64-as-primary -q 50 rgb-16x16.png
primary_tile tile-64x64-as-primary;                                        seeds+=(tile-64x64-as-primary)
enc 8bit-64x48-quality-90 -q 90 rgb-64x48.png;                            seeds+=(8bit-64x48-quality-90)
enc alpha-32x24 -q 60 rgba-32x24.png;                                      seeds+=(alpha-32x24)
enc 10bit-32x32 -q 60 -b 10 rgb16-32x32.png;                               seeds+=(10bit-32x32)
# The nclx code points of BT.2020 with PQ: heif-enc leaves them to the
# HEVC stream, so the colour box is added here.
enc 12bit-bt2020-pq-32x32 -q 60 -b 12 --matrix_coefficients=9 --colour_primaries=9 \
  --transfer_characteristic=16 rgb16-32x32.png
add_property 12bit-bt2020-pq-32x32 colr "$(nclx 9 16 9 1)" optional;        seeds+=(12bit-bt2020-pq-32x32)
enc monochrome-24x16 -q 60 grey-24x16.png;                                 seeds+=(monochrome-24x16)
enc icc-24x24 -q 60 icc-24x24.png;                                         seeds+=(icc-24x24)
enc nclx-bt709-limited-range -q 60 --matrix_coefficients=1 --colour_primaries=1 \
  --transfer_characteristic=1 --full_range_flag=0 rgb-16x16.png
add_property nclx-bt709-limited-range colr "$(nclx 1 1 1 0)" optional;      seeds+=(nclx-bt709-limited-range)
enc nclx-and-icc -q 60 --enable-two-colr-boxes --matrix_coefficients=6 --colour_primaries=12 \
  --transfer_characteristic=13 icc-24x24.png
add_property nclx-and-icc colr "$(nclx 12 13 6 1)" optional;                seeds+=(nclx-and-icc)
enc lossless-rgb-444 -L -p chroma=444 --matrix_coefficients=0 rgb-16x16.png; seeds+=(lossless-rgb-444)
enc two-pictures -q 50 rgb-16x16.png odd-17x13.png;                        seeds+=(two-pictures)
enc thumbnail-8 -q 50 -t 8 rgb-64x48.png;                                  seeds+=(thumbnail-8)
enc odd-17x13 -q 50 odd-17x13.png;                                         seeds+=(odd-17x13)
enc exif-orientation-6 -q 50 exif-24x16.png;                               seeds+=(exif-orientation-6)

# Turned a quarter anticlockwise; mirrored and turned three quarters.
enc irot-90 -q 50 rgb-40x24.png
add_property irot-90 irot 01;                                              seeds+=(irot-90)
enc imir-irot-270 -q 50 rgb-40x24.png
add_property imir-irot-270 imir 01
add_property imir-irot-270 irot 03;                                        seeds+=(imir-irot-270)
# Cropped to 30 x 15 about a centre 3 pixels right of the picture's and
# 2 above it, the upward offset written as the fraction -4/2.
enc clap-30x15 -q 50 rgb-40x24.png
add_property clap-30x15 clap "$(printf '%08x%08x%08x%08x%08x%08x%08x%08x' 30 1 15 1 3 1 $(( 0xFFFFFFFC )) 2)"
seeds+=(clap-30x15)

# AV1 coded, under the plain HEIF brand rather than AVIF's.
enc av1-mif1-16x16 -A -q 50 rgb-16x16.png
set_brand av1-mif1-16x16 mif1;                                             seeds+=(av1-mif1-16x16)

mkdir -p "$corpus"
find "$corpus" -maxdepth 1 -type f -delete
index=0
for seed in "${seeds[@]}"; do
  selector=$(( index % 10 | (index % 7 == 6 ? 0x80 : 0) ))
  { printf "\\$(printf '%03o' "$selector")"; cat "$work/$seed"; } > "$corpus/$seed"
  index=$((index + 1))
done
echo "image_heif: ${#seeds[@]} seeds"
