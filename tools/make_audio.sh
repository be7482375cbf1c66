#!/bin/sh
# Makes the game's sound clips in content/audio: voice lines spoken by espeak-ng, effects and
# music loops synthesised by sox, all 16-bit mono 22.05 kHz WAV. Run once from the repository
# root (apt-get install espeak-ng sox); the clips are committed, the game never runs this.
set -eu
out=content/audio
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fmt="-r 22050 -b 16 -c 1"

# A voice line: its words from subtitles.json (which the game shows while it plays), spoken,
# trimmed of silence at both ends, a little quieter than full scale.
voice() {
  words=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["lines"][sys.argv[2]])' \
    "$out/subtitles.json" "$1")
  espeak-ng -v en-gb+m3 -s 150 -p 45 -w "$tmp/raw.wav" "$words"
  sox "$tmp/raw.wav" $fmt "$out/$1.wav" silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse \
    norm -3
}

for line in bus_arrived asking_services comfortable seatbelt welcome_passenger drop \
            pilot_message start_engine; do
  voice "$line"
done

# Effects.
sox -n $fmt "$out/horn.wav" synth 0.7 sawtooth 311 sawtooth 392 lowpass 1800 \
  fade 0.02 0.7 0.08 norm -2
sox -n $fmt "$out/engine.wav" synth 1.0 sawtooth 50 sine 100 square 25 vol 0.3 lowpass 400 \
  norm -4
sox -n $fmt "$out/brake.wav" synth 0.8 pinknoise highpass 2500 fade q 0.01 0.8 0.5 norm -6
sox -n $fmt "$out/door.wav" synth 0.7 brownnoise highpass 800 fade q 0.05 0.7 0.3 norm -5
sox -n $fmt "$out/door_button.wav" synth 0.06 square 1400 fade q 0 0.06 0.05 norm -8
sox -n $fmt "$out/tap.wav" synth 0.05 sine 900 fade q 0 0.05 0.045 norm -8
sox -n $fmt "$tmp/c1.wav" synth 0.12 sine 1319 fade q 0 0.12 0.1
sox -n $fmt "$tmp/c2.wav" synth 0.25 sine 1760 fade q 0 0.25 0.22
sox "$tmp/c1.wav" "$tmp/c2.wav" "$out/coin.wav" norm -4
sox -n $fmt "$out/hit.wav" synth 0.5 brownnoise lowpass 1200 fade q 0 0.5 0.45 norm -2
sox -n $fmt "$out/rain.wav" synth 2.0 pinknoise highpass 400 lowpass 6000 vol 0.4 norm -10
sox -n $fmt "$tmp/k1.wav" synth 0.15 sine 1047 fade q 0 0.15 0.1
sox -n $fmt "$tmp/k2.wav" synth 0.3 sine 1568 fade q 0 0.3 0.25
sox "$tmp/k1.wav" "$tmp/k2.wav" "$out/checkpoint.wav" norm -4

# Music loops: a plucked arpeggio over a soft bass, four bars.
music() {
  name=$1
  shift
  files=""
  i=0
  for note in "$@"; do
    sox -n $fmt "$tmp/n$i.wav" synth 0.25 pluck "$note" fade q 0 0.25 0.2
    files="$files $tmp/n$i.wav"
    i=$((i + 1))
  done
  sox $files "$tmp/melody.wav"
  len=$(soxi -D "$tmp/melody.wav")
  sox -n $fmt "$tmp/bass.wav" synth "$len" sine "$1" vol 0.25
  sox -m "$tmp/melody.wav" "$tmp/bass.wav" $fmt "$out/$name.wav" norm -6
}
music menu_music C3 E3 G3 C4 E4 G3 C4 E4  A2 C3 E3 A3 C4 E3 A3 C4 \
                 F2 A2 C3 F3 A3 C3 F3 A3  G2 B2 D3 G3 B3 D3 G3 B3
music game_music D3 F3 A3 D4 A3 F3 A3 F3  C3 E3 G3 C4 G3 E3 G3 E3 \
                 A#2 D3 F3 A#3 F3 D3 F3 D3  A2 C#3 E3 A3 E3 C#3 E3 A3
