#!/bin/sh
# Measures the synthesized sounds with sox: writes them as WAV files (build/tools/sound_wavs),
# prints a table of peak, RMS, flat factor, length, tail and low body for each, and draws a
# spectrogram of each beside its WAV.
#
#   tools/measure_sounds.sh [BUILD_DIR [OUT_DIR [NAME...]]]
#
# tail: seconds from the peak to the last sample within 60 dB of it.
# low: RMS of the band below 200 Hz; body: seconds from the peak of that band to the last
# sample within 20 dB of it.
set -eu
build=${1:-build}
out=${2:-/tmp/gunsim-sounds}
[ $# -gt 2 ] && shift 2 || set --
"$build/tools/sound_wavs" content "$out" "$@" >/dev/null

# Seconds from the peak of the samples on stdin (sox's dat output) to the last one within $1 dB.
span() {
  awk -v db="$1" '!/^;/ { t[NR] = $1; a[NR] = $2 < 0 ? -$2 : $2; if (a[NR] > p) { p = a[NR]; at = NR } }
    END { floor = p * 10 ^ (-db / 20); last = at
          for (i = at; i <= NR; i++) if (a[i] >= floor) last = i
          printf "%.3f", t[last] - t[at] }'
}

printf '%-22s %8s %8s %5s %7s %6s %8s %6s\n' sound "peak dB" "RMS dB" flat "length" tail "low dB" body
for wav in "$out"/*.wav; do
  name=$(basename "$wav" .wav)
  stats=$(sox "$wav" -n stats 2>&1)
  field() { echo "$stats" | awk -v f="$1" 'index($0, f) == 1 { print $NF }'; }
  length=$(sox "$wav" -n stat 2>&1 | awk '/^Length/ { print $3 }')
  tail=$(sox "$wav" -t dat - | span 60)
  low=$(sox "$wav" -n sinc -200 stats 2>&1 | awk 'index($0, "RMS lev dB") == 1 { print $NF }')
  body=$(sox "$wav" -t dat - sinc -200 | span 20)
  printf '%-22s %8s %8s %5s %7.3f %6s %8s %6s\n' "$name" "$(field 'Pk lev dB')" \
    "$(field 'RMS lev dB')" "$(field 'Flat factor')" "$length" "$tail" "$low" "$body"
  sox "$wav" -n spectrogram -o "$out/$name.png" -t "$name"
done
