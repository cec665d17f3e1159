#!/usr/bin/env bash
# Saves docs/settings-dialog.png and docs/settings-dialog-english.png: the
# settings dialog opened on a sample mail on a Japanese Windows (code page 932)
# and on an English one (code page 1252), drawn by Wine's X11 driver on a
# virtual screen (Xvfb) in a prefix of its own; and docs/settings-menu.png and
# docs/settings-menu-english.png, the same dialog with its system menu open.
# Usage: scripts/dialog-picture.sh [OUTPUT_FOLDER]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/windows"
prefix="$build/picture-prefix"
output_folder=${1:-"$root/docs"}

cd "$root"
[ -f "$build/build.ninja" ] || cmake --preset windows >/dev/null
cmake --build --preset windows --target Varnook dialog-picture >/dev/null

WINEPREFIX="$prefix"
. "$root/cmake/wine-env.sh"

display=99
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 800x600x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
stop() {
  stop_wine_server
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
}
trap stop EXIT
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
export DISPLAY=":$display"

set_up_picture_prefix() {
  # The dialog asks for "MS UI Gothic", which only Windows has; IPA Gothic
  # (fonts-ipafont-gothic) stands in for it here, and only here.
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /d IPAGothic /f
  # Wine's own fonts (fonts-wine), Marlett for the frame's close box among
  # them; this Wine does not look for them where the package puts them.
  cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" || true
  # No window manager runs on the virtual screen: Wine draws the frames itself.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f
}
create_wine_prefix set_up_picture_prefix

# save_png BMP PNG
save_png() {
python3 - "$1" "$2" <<'PY'
# 24-bit bottom-up BMP to an 8-bit RGB PNG.
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
offset, = struct.unpack_from("<I", data, 10)
width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
if bits != 24 or height <= 0:
    sys.exit("unexpected BMP: %d bits, height %d" % (bits, height))
stride = (width * 3 + 3) & ~3
rows = []
for y in range(height - 1, -1, -1):
    row = data[offset + y * stride: offset + y * stride + width * 3]
    rgb = bytearray(row)
    rgb[0::3], rgb[2::3] = row[2::3], row[0::3]
    rows.append(b"\0" + bytes(rgb))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
open(sys.argv[2], "wb").write(png)
PY
}

# One picture per locale, one after the other: each Wine process rewrites the
# prefix's locale settings to its own as it starts.
for picture in ja_JP.UTF-8:settings-dialog: en_US.UTF-8:settings-dialog-english: \
               ja_JP.UTF-8:settings-menu:--menu en_US.UTF-8:settings-menu-english:--menu; do
  locale=${picture%%:*}
  rest=${picture#*:}
  name=${rest%%:*}
  option=${rest#*:}
  bmp="$build/$name.bmp"
  output="$output_folder/$name.png"
  rm -f "$bmp"
  LC_ALL=$locale wine "$build/bin/dialog-picture.exe" "$(winepath -w "$bmp")" $option </dev/null
  mkdir -p "$output_folder"
  save_png "$bmp" "$output"
  echo "saved $output"
done
