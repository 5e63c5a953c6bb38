#!/usr/bin/env bash
# compare_pictures.sh BEFORE AFTER
# Lists every PNG found in only one of the two folders and every pair whose
# pixels differ (ImageMagick: compare -metric AE, the count of differing
# pixels; images of different sizes count as different). Exits 0 only when
# both folders hold the same names and every pair is pixel-identical.
set -uo pipefail

if [ $# -ne 2 ] || [ ! -d "$1" ] || [ ! -d "$2" ]; then
    echo "usage: $0 BEFORE_FOLDER AFTER_FOLDER" >&2
    exit 2
fi
command -v compare >/dev/null || { echo "ImageMagick's compare is missing (apt-get install imagemagick)" >&2; exit 2; }

a=$1 b=$2
missing=0 differ=0 same=0
names=$( (cd "$a" && ls -1 -- *.png 2>/dev/null; cd "$b" && ls -1 -- *.png 2>/dev/null) | sort -u)
for name in $names; do
    if [ ! -f "$a/$name" ]; then
        echo "only in $b: $name"; missing=$((missing + 1)); continue
    fi
    if [ ! -f "$b/$name" ]; then
        echo "only in $a: $name"; missing=$((missing + 1)); continue
    fi
    if cmp -s "$a/$name" "$b/$name"; then
        same=$((same + 1)); continue
    fi
    size_a=$(identify -format '%wx%h' "$a/$name" 2>/dev/null)
    size_b=$(identify -format '%wx%h' "$b/$name" 2>/dev/null)
    if [ "$size_a" != "$size_b" ]; then
        echo "differs: $name (sizes $size_a and $size_b)"; differ=$((differ + 1)); continue
    fi
    # Different bytes may still be the same pixels; count the pixels that differ.
    pixels=$(compare -metric AE "$a/$name" "$b/$name" null: 2>&1)
    status=$?
    if [ $status -eq 0 ] && [ "$pixels" = "0" ]; then
        same=$((same + 1))
    elif [ $status -le 1 ]; then
        echo "differs: $name ($pixels pixels)"; differ=$((differ + 1))
    else
        echo "differs: $name (compare failed: $pixels)"; differ=$((differ + 1))
    fi
done
echo "$same identical, $differ differ, $missing missing on one side"
[ $differ -eq 0 ] && [ $missing -eq 0 ]
