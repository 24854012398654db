#!/usr/bin/env bash
# Renders the artwork from the SVG sources in src/ into the images the programs use:
#   kelvora-{16,32,48,256}.png  the window icon in full colour
#   kelvora.ico                 the same four sizes as 16-colour (4 bits per pixel) bitmaps
#   search.png, manual.png      48x48 pictures with alpha (32 bits per pixel)
#   home.png                    48x48 picture on the banner colour, no alpha (24 bits per pixel)
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert (imagemagick).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$here/src
# PNGs without time stamps, so that re-rendering unchanged sources gives unchanged files.
png_opts=(-strip -define png:exclude-chunks=date,time)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in 16 32 48 256; do
    rsvg-convert -w "$size" -h "$size" "$src/icon.svg" -o "$work/icon-$size.png"
    convert "$work/icon-$size.png" "${png_opts[@]}" "PNG32:$here/kelvora-$size.png"
done

# Each icon entry: 15 colours plus one fully transparent colour, as the bitmap's AND mask needs
# (quantizing with alpha would merge the transparent corners into the opaque colours).
for size in 16 32 48 256; do
    convert "$work/icon-$size.png" -alpha off +dither -colors 15 \
        \( "$work/icon-$size.png" -alpha extract -threshold 50% \) \
        -compose CopyOpacity -composite -background black -alpha background \
        "$work/icon16c-$size.png"
done
# -compress None keeps the 256-pixel entry a bitmap too (ImageMagick would store it as PNG);
# the final -colors makes every entry a palette image, which is written with 4 bits per pixel.
convert "$work"/icon16c-{16,32,48,256}.png +dither -colors 16 -compress None "$here/kelvora.ico"

for picture in search manual; do
    rsvg-convert -w 48 -h 48 "$src/$picture.svg" -o "$work/$picture.png"
    convert "$work/$picture.png" "${png_opts[@]}" "PNG32:$here/$picture.png"
done
rsvg-convert -w 48 -h 48 "$src/home.svg" -o "$work/home.png"
convert "$work/home.png" -background '#404040' -alpha remove -alpha off "${png_opts[@]}" \
    "PNG24:$here/home.png"

echo "rendered into $here"
