#!/usr/bin/env bash
# Makes the program's stored pictures from nothing but drawing commands:
#   background.bmp   530 x 290   the common background of every window (stretched or tiled): 256 colours,
#                                uncompressed, a form the system loads without a decoder
#   taskpanel.jpg    393 x 241   the task panel's own picture (5895 x 3615 twips at 96 DPI)
#   backpicture.jpg  1280 x 800  the lock screen's stock picture, shipped beside the exe
#   tovrek.ico       16, 32, 48 (32-bit BMP with alpha) and 256 (PNG) pixel images
# Needs ImageMagick 6 (`convert`) and python3. The outputs are committed; run this again only
# to change a picture. The same tools give the same bytes: metadata and timestamps are stripped,
# noise is seeded, ImageMagick runs single-threaded and the icon file is assembled by hand.
set -euo pipefail

CONVERT=${CONVERT:-convert}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1
im() { "$CONVERT" -limit thread 1 "$@"; }

# JPEG writer: baseline, 4:2:0, no metadata, no comment, so that the bytes depend only on pixels.
jpeg_opts=(-strip -interlace none -sampling-factor 2x2,1x1,1x1 -colorspace sRGB -type TrueColor)
# 256-colour bitmap writer (error-diffused): the light gradients keep their look, at a third of true colour's size.
bmp8_opts=(-strip -colorspace sRGB -dither FloydSteinberg -colors 256 -type Palette -compress None)

# --- background.bmp ------------------------------------------------------------------------
# Soft sky blue at the top left fading to near white at the bottom right, two gentle white
# swells along the bottom and a faint diagonal pinstripe. Every tone stays light enough for the
# pure blue and red label texts drawn on it, and nothing in it minds being stretched.
make_background() {
  local w=530 h=290 out=$1
  local stripes="" x
  for ((x = 0; x < w + h; x += 6)); do stripes+="line $x,0 $((x - h)),$h "; done
  im -size ${w}x${h} xc:white \
     -sparse-color Barycentric "0,0 #b7d4f3  ${w},0 #dde9f8  0,${h} #e4eefa  ${w},${h} #fafcff" \
     \( -size ${w}x${h} xc:none -fill 'rgba(255,255,255,0.55)' \
        -draw "ellipse 440,30 190,100 0,360" -blur 0x28 \) -compose Over -composite \
     \( -size ${w}x${h} xc:none \
        -fill 'rgba(255,255,255,0.42)' \
        -draw "path 'M 0,205 C 120,165 250,245 370,212 S 490,165 530,182 L 530,290 L 0,290 Z'" \
        -fill 'rgba(255,255,255,0.38)' \
        -draw "path 'M 0,248 C 140,212 280,282 400,248 S 500,222 530,232 L 530,290 L 0,290 Z'" \
        -blur 0x2 \) -compose Over -composite \
     -fill none -strokewidth 1.2 \
     -stroke 'rgba(255,255,255,0.85)' \
     -draw "path 'M 0,196 C 120,156 250,236 370,203 S 490,156 530,173'" \
     -stroke 'rgba(120,165,220,0.35)' \
     -draw "path 'M 0,238 C 140,202 280,272 400,238 S 500,212 530,222'" \
     -stroke 'rgba(255,255,255,0.16)' -strokewidth 1 -draw "$stripes" +stroke \
     -seed 2010 -attenuate 0.25 +noise Gaussian \
     "${bmp8_opts[@]}" "BMP3:$out"
}

# --- taskpanel.jpg -------------------------------------------------------------------------
# Warm ivory to pale apricot, with a large faint clock dial on the right (its hands at ten past
# ten) behind the inputs; the left half, where the option buttons and lists sit, stays plain.
make_taskpanel() {
  local w=393 h=241 out=$1 cx=318 cy=122 r=96
  # Sixty ticks, every fifth a longer, heavier hour mark.
  local dial
  dial=$(python3 - "$cx" "$cy" "$r" <<'PY'
import math, sys
cx, cy, r = map(float, sys.argv[1:])
out = []
for i in range(60):
    length, width = (14, 3) if i % 5 == 0 else (5, 1.2)
    a = math.radians(i * 6)
    s, c = math.sin(a), math.cos(a)
    out.append(f"stroke-width {width} line {cx + (r - 6) * s:.2f},{cy - (r - 6) * c:.2f} "
               f"{cx + (r - 6 - length) * s:.2f},{cy - (r - 6 - length) * c:.2f}")
print(" ".join(out))
PY
)
  im -size ${w}x${h} xc:white \
     -sparse-color Barycentric "0,0 #fffaf1  ${w},0 #fdf0dc  0,${h} #fcf1e2  ${w},${h} #f9e2c4" \
     \( -size ${w}x${h} xc:none -fill 'rgba(255,255,255,0.6)' \
        -draw "ellipse 90,40 170,70 0,360" -blur 0x24 \) -compose Over -composite \
     \( -size ${w}x${h} xc:none -fill none \
        -stroke 'rgba(196,120,50,0.16)' -strokewidth 3 -draw "circle $cx,$cy $((cx + r)),$cy" \
        -strokewidth 1 -draw "circle $cx,$cy $((cx + r + 6)),$cy" \
        -stroke 'rgba(196,120,50,0.14)' -draw "$dial" \
        -stroke 'rgba(196,120,50,0.15)' -strokewidth 7 -draw "line $cx,$cy $((cx - 40)),$((cy - 24))" \
        -strokewidth 4 -draw "line $cx,$cy $((cx + 44)),$((cy - 56))" \
        -stroke none -fill 'rgba(196,120,50,0.18)' -draw "circle $cx,$cy $((cx + 7)),$cy" \
        -blur 0x0.6 \) -compose Over -composite \
     -seed 2011 -attenuate 0.3 +noise Gaussian \
     "${jpeg_opts[@]}" -quality 88 "$out"
}

# --- backpicture.jpg -----------------------------------------------------------------------
# The lock screen: deep night blue to slate teal, a soft glow low on the left, a few blurred
# light discs and two faint arcs; calm and dark so the red message line and the light password
# panel stand out. Fine noise keeps the wide gradient from banding.
make_backpicture() {
  local w=1280 h=800 out=$1
  im -size ${w}x${h} xc:black \
     -sparse-color Barycentric "0,0 #0b1a30  ${w},0 #12324f  0,${h} #163a58  ${w},${h} #1f5670" \
     \( -size ${w}x${h} xc:none -fill 'rgba(90,170,220,0.30)' \
        -draw "ellipse 260,640 520,210 0,360" -blur 0x90 \) -compose Over -composite \
     \( -size ${w}x${h} xc:none -fill 'rgba(200,230,255,0.10)' \
        -draw "circle 980,170 1040,170" -draw "circle 1110,300 1135,300" \
        -draw "circle 860,330 880,330" -draw "circle 300,180 340,180" \
        -draw "circle 1180,120 1195,120" -draw "circle 560,110 575,110" \
        -fill 'rgba(200,230,255,0.06)' -draw "circle 1010,585 1095,585" \
        -blur 0x6 \) -compose Over -composite \
     \( -size ${w}x${h} xc:none -fill none -strokewidth 2 \
        -stroke 'rgba(150,200,240,0.16)' \
        -draw "path 'M -20,610 C 300,480 700,760 1300,520'" \
        -stroke 'rgba(150,200,240,0.10)' \
        -draw "path 'M -20,680 C 360,560 760,820 1300,600'" \
        -blur 0x1 \) -compose Over -composite \
     -seed 2012 -attenuate 0.35 +noise Gaussian \
     "${jpeg_opts[@]}" -quality 85 "$out"
}

# --- tovrek.ico ----------------------------------------------------------------------------
# A blue round clock with a white face and red hands at three o'clock; from 32 pixels up a green
# power badge sits at the lower right. The 16 pixel image keeps only rim, face and hands.
make_icon() {
  cat > "$work/icon.py" <<'PY'
# Draws each icon size on its own (small sizes simplified and kept on whole pixels), renders it
# supersampled with ImageMagick, and writes the .ico by hand: 32-bit BMP images with their AND
# masks for 16, 32 and 48, a PNG for 256.
import math, struct, subprocess, sys, zlib, os

CONVERT = os.environ.get("CONVERT", "convert")
work = sys.argv[1]
out_ico = sys.argv[2]

BLUE_TOP, BLUE_BOTTOM, BLUE_EDGE = "#4ea8f4", "#1459bf", "#0b3d8c"
RED = "#e3262b"

# Per-size drawing, in final pixels. Small sizes keep straight hands on whole pixels.
SIZES = {
    16:  dict(R=7.5,  edge=0.9, face=5.4,  hand=2.0, minute=5.0, hour=4.0, cap=0,   ticks=0,  badge=None, shadow=False),
    32:  dict(R=15.0, edge=1.0, face=11.4, hand=2.0, minute=7.0, hour=6.0, cap=0,   ticks=4,  badge=(25.0, 25.0, 7.5),  shadow=False),
    48:  dict(R=22.5, edge=1.2, face=17.2, hand=3.0, minute=10.0, hour=9.0, cap=0,  ticks=4, badge=(36.0, 36.0, 11.0), shadow=False),
    256: dict(R=118., edge=4.0, face=92.0, hand=14., minute=60., hour=46., cap=13., ticks=12, badge=(192., 192., 56.), shadow=True),
}

def f(v):
    return f"{v:.3f}"

def mvg(S, p, k):
    """Drawing commands at k times the final size."""
    # Coordinates: ImageMagick puts pixel centres on whole numbers, so a shape from 7 to 9 in
    # final pixels must run from 7*k-0.5 to 9*k-0.5 at k times the size to cover exactly 2 pixels.
    s = lambda v: f(v * k - 0.5)
    l = lambda v: f(v * k)
    c = S / 2
    cmds = []
    R, face = p["R"], p["face"]
    # Rim: darker edge ring, then the face.
    cmds.append(f"fill none stroke {BLUE_EDGE} stroke-width {l(p['edge'])} "
                f"circle {s(c)},{s(c)} {s(c + R - p['edge'] / 2)},{s(c)}")
    if S >= 48:
        # A soft highlight across the upper rim.
        cmds.append(f"fill none stroke rgba(255,255,255,0.35) stroke-width {l((R - face) * 0.35)} "
                    f"stroke-linecap butt path 'M {s(c + (R - (R - face) / 2) * math.cos(math.radians(200)))},"
                    f"{s(c + (R - (R - face) / 2) * math.sin(math.radians(200)))} "
                    f"A {l(R - (R - face) / 2)},{l(R - (R - face) / 2)} 0 0,1 "
                    f"{s(c + (R - (R - face) / 2) * math.cos(math.radians(340)))},"
                    f"{s(c + (R - (R - face) / 2) * math.sin(math.radians(340)))}'")
    cmds.append(f"stroke none fill #0b3d8c circle {s(c)},{s(c)} {s(c + face + max(0.6, S / 160))},{s(c)}")
    cmds.append(f"stroke none fill white circle {s(c)},{s(c)} {s(c + face)},{s(c)}")
    if S >= 48:
        # Faint shade inside the top of the face, so it reads as set into the rim.
        cmds.append(f"fill none stroke rgba(11,61,140,0.10) stroke-width {l(face * 0.08)} "
                    f"circle {s(c)},{s(c + face * 0.05)} {s(c + face * 0.96)},{s(c + face * 0.05)}")
        cmds.append(f"stroke none fill white circle {s(c)},{s(c + face * 0.06)} {s(c + face * 0.90)},{s(c + face * 0.06)}")
    # Hour marks.
    n = p["ticks"]
    for i in range(n):
        a = math.radians(i * 360 / n)
        major = (i * 12 // n) % 3 == 0
        outer = face * 0.90
        inner = face * (0.72 if S > 48 else 0.76 if major else 0.80)
        w = p["hand"] * (0.55 if major else 0.35) if S >= 48 else 1.4
        cmds.append(f"fill none stroke {BLUE_BOTTOM} stroke-width {l(w)} stroke-linecap butt "
                    f"line {s(c + outer * math.sin(a))},{s(c - outer * math.cos(a))} "
                    f"{s(c + inner * math.sin(a))},{s(c - inner * math.cos(a))}")
    # Hands at three o'clock: minute hand up, hour hand right.
    h = p["hand"]
    if S <= 48:
        # Odd widths sit half a pixel up and left of the centre, to stay on whole pixels.
        hc = c - (h % 2) / 2
        top, right = round(hc - p["minute"]), round(hc + p["hour"])
        cmds.append(f"stroke none fill {RED} rectangle {s(hc - h / 2)},{s(top)} {s(hc + h / 2)},{s(hc + h / 2)}")
        cmds.append(f"stroke none fill {RED} rectangle {s(hc - h / 2)},{s(hc - h / 2)} {s(right)},{s(hc + h / 2)}")
    else:
        cmds.append(f"fill none stroke {RED} stroke-width {l(h)} stroke-linecap round "
                    f"line {s(c)},{s(c)} {s(c)},{s(c - p['minute'])}")
        cmds.append(f"fill none stroke {RED} stroke-width {l(h)} stroke-linecap round "
                    f"line {s(c)},{s(c)} {s(c + p['hour'])},{s(c)}")
    if p["cap"]:
        cmds.append(f"stroke none fill {RED} circle {s(c)},{s(c)} {s(c + p['cap'])},{s(c)}")
        if S >= 48:
            cmds.append(f"stroke none fill white circle {s(c)},{s(c)} {s(c + p['cap'] * 0.35)},{s(c)}")
    # Power badge, bottom right.
    if p["badge"]:
        bx, by, br = p["badge"]
        ring = max(1.0, br * 0.14)
        cmds.append(f"stroke none fill white circle {s(bx)},{s(by)} {s(bx + br)},{s(by)}")
        cmds.append(f"stroke none fill #1f9d3a circle {s(bx)},{s(by)} {s(bx + br - ring)},{s(by)}")
        pr = (br - ring) * (0.56 if S <= 32 else 0.52)
        pw = 2.0 if S <= 32 else (br - ring) * 0.20
        a0, a1 = math.radians(-55), math.radians(235)
        cmds.append(f"fill none stroke white stroke-width {l(pw)} stroke-linecap round "
                    f"path 'M {s(bx + pr * math.cos(a0))},{s(by + pr * math.sin(a0))} "
                    f"A {l(pr)},{l(pr)} 0 1,1 {s(bx + pr * math.cos(a1))},{s(by + pr * math.sin(a1))}'")
        cmds.append(f"fill none stroke white stroke-width {l(pw)} stroke-linecap round "
                    f"line {s(bx)},{s(by - pr * 1.15)} {s(bx)},{s(by - pr * 0.15)}")
    return "\n".join(cmds)

def render(S, p):
    k = 4 if S > 64 else 16
    N = S * k
    c = S / 2 * k
    R = p["R"] * k
    args = [CONVERT, "-limit", "thread", "1",
            "-size", f"{N}x{N}", f"gradient:{BLUE_TOP}-{BLUE_BOTTOM}",
            "(", "-size", f"{N}x{N}", "xc:black", "-fill", "white",
            "-draw", f"circle {c - 0.5},{c - 0.5} {c + R - 0.5},{c - 0.5}", ")",
            "-alpha", "off", "-compose", "CopyOpacity", "-composite", "-compose", "Over",
            "-draw", mvg(S, p, k)]
    if p["shadow"]:
        # A soft shadow under the dial, offset straight down, on the same canvas.
        args += ["(", "+clone", "-fill", "black", "-colorize", "100", "-channel", "A",
                 "-blur", f"0x{3 * k}", "-evaluate", "multiply", "0.35", "+channel", ")",
                 "-geometry", f"+0+{3 * k}", "-compose", "DstOver", "-composite", "-compose", "Over"]
    args += ["-filter", "Box", "-resize", f"{S}x{S}!", "-depth", "8", f"RGBA:-"]
    raw = subprocess.run(args, check=True, stdout=subprocess.PIPE).stdout
    assert len(raw) == S * S * 4, (S, len(raw))
    # Fully transparent pixels carry no colour.
    px = bytearray(raw)
    for i in range(0, len(px), 4):
        if px[i + 3] == 0:
            px[i:i + 3] = b"\0\0\0"
    return bytes(px)

def dib(S, rgba):
    """32-bit BMP image as stored in an icon: XOR pixels bottom-up BGRA, then the AND mask."""
    rows = []
    for y in range(S - 1, -1, -1):
        row = bytearray()
        for x in range(S):
            r, g, b, a = rgba[(y * S + x) * 4:(y * S + x) * 4 + 4]
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    stride = ((S + 31) // 32) * 4
    mask = []
    for y in range(S - 1, -1, -1):
        bits = bytearray(stride)
        for x in range(S):
            if rgba[(y * S + x) * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask.append(bytes(bits))
    image = b"".join(rows) + b"".join(mask)
    header = struct.pack("<IiiHHIIiiII", 40, S, 2 * S, 1, 32, 0, len(image), 0, 0, 0, 0)
    return header + image

def png(S, rgba):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    raw = bytearray()
    stride = S * 4
    prev = bytes(stride)
    for y in range(S):
        line = rgba[y * stride:(y + 1) * stride]
        # Up filter or Sub filter, whichever leaves smaller sums; deterministic either way.
        sub = bytes((line[i] - (line[i - 4] if i >= 4 else 0)) & 0xff for i in range(stride))
        up = bytes((line[i] - prev[i]) & 0xff for i in range(stride))
        score = lambda d: sum(v if v < 128 else 256 - v for v in d)
        best = min(((0, line), (1, sub), (2, up)), key=lambda t: score(t[1]))
        raw += bytes((best[0],)) + best[1]
        prev = line
    ihdr = struct.pack(">IIBBBBB", S, S, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))

images = []
for S in sorted(SIZES):
    rgba = render(S, SIZES[S])
    images.append((S, png(S, rgba) if S >= 256 else dib(S, rgba)))

out = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
for S, data in images:
    out += struct.pack("<BBBBHHII", S % 256, S % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
out += b"".join(d for _, d in images)
with open(out_ico, "wb") as fh:
    fh.write(out)
PY
  CONVERT="$CONVERT" MAGICK_THREAD_LIMIT=1 python3 "$work/icon.py" "$work" "$1"
}

make_background "$work/background.bmp"
make_taskpanel "$work/taskpanel.jpg"
make_backpicture "$work/backpicture.jpg"
make_icon "$work/tovrek.ico"
for f in background.bmp taskpanel.jpg backpicture.jpg tovrek.ico; do cp "$work/$f" "$here/$f"; done
