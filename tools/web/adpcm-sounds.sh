#!/bin/sh
# The sounds for the phone: each WAV as 4-bit IMA ADPCM, a quarter of its bytes, which SDL's own
# WAV reader plays. `adpcm-sounds.sh FROM_DIR TO_DIR`.
set -eu
from=$1
to=$2
rm -rf "$to"
mkdir -p "$to"
for wav in "$from"/*.wav; do
    sox "$wav" -e ima-adpcm "$to/$(basename "$wav")"
done
touch "$to.stamp"
