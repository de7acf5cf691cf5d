#!/usr/bin/env bash
# Rebuilds the sample game's sounds: the music (sample/BGM), the sound effects (sample/SE) and the
# voices (sample/VOICE1). Everything is made here from synthesized tones and espeak-ng's Japanese
# voice, so the files carry no one else's recordings. Needs the Debian packages sox, espeak-ng and
# vorbis-tools. The .ogg files are kept in the repository; neither the build nor CI runs this.
#
# Reruns give the same samples: sox runs in repeatable mode (-R) and oggenc gets a fixed stream
# serial number (it picks a random one otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in sox espeak-ng oggenc ogginfo; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: apt-get install sox espeak-ng vorbis-tools" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p sample/BGM sample/SE sample/VOICE1

RATE=44100
# Intermediate files are 32-bit float so that mixing and effects quantize only once, at encoding.
FLOAT=(-e floating-point -b 32)

# encode IN.wav OUT.ogg: Ogg Vorbis at quality 3.
# oggenc notes the "fact" chunk of float WAV files, which it has no use for; only that is dropped.
encode() {
  { oggenc -Q -q 3 --serial 1 -o "$2" "$1" 2>&1 1>&3 | { grep -v '^Skipping chunk of type "fact"' || true; } >&2; } 3>&1
}

# note OUT WAVE SEMITONES DURATION ATTACK RELEASE VOLUME [FADE-SHAPE]
# One tone; SEMITONES counts from A4 (440 Hz). The release always ends at zero at the note's end,
# so notes can be laid end to end without clicks.
note() {
  sox -R -V1 -r $RATE -c 1 -n "${FLOAT[@]}" "$1" \
    synth "$4" "$2" "%$3" fade "${8:-q}" "$5" "$4" "$6" vol "$7"
}

# rest OUT DURATION
rest() {
  sox -R -V1 -r $RATE -c 1 -n "${FLOAT[@]}" "$1" trim 0 "$2"
}

# chord OUT DURATION ATTACK RELEASE VOLUME SEMITONES...: sine tones summed with a fixed weight each
# (sox works in fixed point inside, so the sum must stay below full scale).
chord() {
  local out=$1 dur=$2 attack=$3 release=$4 vol=$5
  shift 5
  local tones=() weights=() i=1 semis
  for semis in "$@"; do
    tones+=(sine "%$semis")
    weights+=("${i}v0.22")
    i=$((i + 1))
  done
  local mix
  mix=$(IFS=,; echo "${weights[*]}")
  sox -R -V1 -r $RATE -c $# -n "${FLOAT[@]}" "$out" \
    synth "$dur" "${tones[@]}" remix "$mix" fade q "$attack" "$dur" "$release" vol "$vol"
}

# line OUT WAVE ATTACK RELEASE-SHARE VOLUME FADE-SHAPE SEMITONES:DURATION...
# A melodic line: each note releases over RELEASE-SHARE of its length; "r" is a rest.
line() {
  local out=$1 wave=$2 attack=$3 share=$4 vol=$5 shape=$6
  shift 6
  local parts=() n=0 item semis dur release
  for item in "$@"; do
    semis=${item%%:*}
    dur=${item##*:}
    n=$((n + 1))
    if [ "$semis" = r ]; then
      rest "$work/$n-$(basename "$out")" "$dur"
    else
      release=$(awk -v d="$dur" -v s="$share" -v a="$attack" 'BEGIN { r = d * s; if (r > d - a) r = d - a; print r }')
      note "$work/$n-$(basename "$out")" "$wave" "$semis" "$dur" "$attack" "$release" "$vol" "$shape"
    fi
    parts+=("$work/$n-$(basename "$out")")
  done
  sox -R -V1 "${parts[@]}" "$out"
}

# arpeggio OUT VOLUME T1,T2,T3,T4...: one bar (2 s) per chord of eighth notes going up and down
# over its four tones, the last eighth left silent.
arpeggio() {
  local out=$1 vol=$2
  shift 2
  local notes=() bar t
  for bar in "$@"; do
    IFS=, read -r -a t <<<"$bar"
    notes+=("${t[0]}:0.25" "${t[1]}:0.25" "${t[2]}:0.25" "${t[3]}:0.25"
      "${t[2]}:0.25" "${t[1]}:0.25" "${t[0]}:0.25" "r:0.25")
  done
  line "$out" sine 0.005 0.95 "$vol" l "${notes[@]}"
}

# --- Music --------------------------------------------------------------------------------------
# 120 beats a minute, bars of 2 s in C major. The intro (BGM_SKY_A, 2 bars: Fmaj7, Gsus4) leads
# into the loop (BGM_SKY_B, 4 bars: Cmaj7, Am7, Fmaj7, G). The score is rendered as the intro and
# then the loop three times, all through one reverb; the loop file is the last pass, which already
# carries the reverb tail of the pass before it, so its end runs on into its own start without a
# seam. Both files are cut at exact sample counts.
bgm() {
  local pads=() bars=(
    "-16 -12 -9 -5"   # Fmaj7  (intro)
    "-14 -9 -7 -2"    # Gsus4  (intro)
  ) loop=(
    "-9 -5 -2 2"      # Cmaj7
    "-12 -9 -5 -2"    # Am7
    "-16 -12 -9 -5"   # Fmaj7
    "-14 -10 -7 -2"   # G
  ) i=0 b
  bars+=("${loop[@]}" "${loop[@]}" "${loop[@]}")
  for b in "${bars[@]}"; do
    i=$((i + 1))
    # shellcheck disable=SC2086 # the chord's tones are meant to split into arguments
    chord "$work/pad$i.wav" 2 0.5 1.0 1.0 $b
    pads+=("$work/pad$i.wav")
  done
  sox -R -V1 "${pads[@]}" "$work/pad.wav"

  local bass_loop=(-21:2 -24:2 -28:2 -26:2)
  line "$work/bass.wav" sine 0.02 0.9 0.45 q -28:2 -26:2 \
    "${bass_loop[@]}" "${bass_loop[@]}" "${bass_loop[@]}"

  local arp_loop=("15,19,22,26" "12,15,19,22" "8,12,15,19" "10,14,17,22")
  arpeggio "$work/arp.wav" 0.16 "8,12,15,19" "10,15,17,22" \
    "${arp_loop[@]}" "${arp_loop[@]}" "${arp_loop[@]}"

  local tune_loop=(7:1 10:0.5 7:0.5  3:1 5:0.5 7:0.5  12:1 10:0.5 8:0.5  5:1 2:0.5 5:0.5)
  line "$work/tune.wav" triangle 0.03 0.5 0.5 q r:2 r:1 3:0.5 5:0.5 \
    "${tune_loop[@]}" "${tune_loop[@]}" "${tune_loop[@]}"

  # Pad and bass in the middle, the tune a little to the left, the arpeggio a little to the right.
  sox -R -V1 -M -v 0.5 "$work/pad.wav" -v 0.5 "$work/bass.wav" -v 0.5 "$work/tune.wav" \
    -v 0.5 "$work/arp.wav" "${FLOAT[@]}" "$work/stems.wav" \
    remix 1v0.5,2v0.5,3v0.6,4v0.4 1v0.5,2v0.5,3v0.4,4v0.6
  sox -R -V1 "$work/stems.wav" "${FLOAT[@]}" "$work/score.wav" reverb 40 50 70 gain -n -3

  sox -R -V1 "$work/score.wav" "$work/sky_a.wav" trim 0s 176400s fade q 0.5
  sox -R -V1 "$work/score.wav" "$work/sky_b.wav" trim 882000s 352800s
  encode "$work/sky_a.wav" sample/BGM/BGM_SKY_A.ogg
  encode "$work/sky_b.wav" sample/BGM/BGM_SKY_B.ogg
}

# --- Sound effects ------------------------------------------------------------------------------
effects() {
  # Chime: three bell tones (G5, C6, E6) struck 80 ms apart, each with a soft octave partial.
  local parts=() i=0 semis
  for semis in 10 15 19; do
    note "$work/bell$i.wav" sine "$semis" 0.84 0.003 0.83 0.5 t
    note "$work/over$i.wav" sine $((semis + 12)) 0.5 0.003 0.49 0.15 t
    sox -R -V1 -m -v 1 "$work/bell$i.wav" -v 1 "$work/over$i.wav" "${FLOAT[@]}" "$work/strike$i.wav" \
      pad "$(awk -v i=$i 'BEGIN { print i * 0.08 }')" "$(awk -v i=$i 'BEGIN { print (2 - i) * 0.08 }')"
    parts+=(-v 1 "$work/strike$i.wav")
    i=$((i + 1))
  done
  sox -R -V1 -m "${parts[@]}" "${FLOAT[@]}" "$work/chime.wav" gain -n -3
  encode "$work/chime.wav" sample/SE/SE_CHIME.ogg

  # Quick save: two short rising blips.
  note "$work/blip1.wav" sine 27 0.08 0.004 0.05 0.8
  note "$work/blip2.wav" sine 34 0.14 0.004 0.11 0.8
  rest "$work/gap.wav" 0.02
  rest "$work/tail.wav" 0.06
  sox -R -V1 "$work/blip1.wav" "$work/gap.wav" "$work/blip2.wav" "$work/tail.wav" "${FLOAT[@]}" \
    "$work/qsave.wav" gain -n -3
  encode "$work/qsave.wav" sample/SE/SYSSE_QSAVE.ogg
}

# --- Voices -------------------------------------------------------------------------------------
# espeak-ng's Japanese voice reads kana only (it names kanji and the long-vowel mark as "Chinese
# letter" / "Japanese letter"), so each line is given as it is pronounced, in kana; the text the
# game shows is in the comment. Mio speaks higher than Ken.
voice() {
  local out=$1 pitch=$2 text=$3
  espeak-ng -v ja -p "$pitch" -s 150 -w "$work/voice.wav" "$text"
  sox -R -V1 "$work/voice.wav" "${FLOAT[@]}" "$work/voice-level.wav" gain -n -1
  encode "$work/voice-level.wav" "$out"
}

voices() {
  # こんにちは。空がきれいですね。今日は部屋で話しましょう。
  voice sample/VOICE1/mio_001.ogg 70 "こんにちわ。そらがきれいですね。きょうわへやではなしましょう。"
  # やあ、ミオ。コントロールキーを押している間は文字を飛ばせるよ。
  voice sample/VOICE1/ken_001.ogg 30 "やあ、みお。こんとろーるきーをおしているあいだわもじをとばせるよ。"
  # ウィンドウのボタンで、オートモードにもできます。
  voice sample/VOICE1/mio_002.ogg 70 "ウィンドウのボタンで、オートモードにもできます。"
}

bgm
effects
voices

for f in sample/BGM/BGM_SKY_A.ogg sample/BGM/BGM_SKY_B.ogg sample/SE/SE_CHIME.ogg \
  sample/SE/SYSSE_QSAVE.ogg sample/VOICE1/mio_001.ogg sample/VOICE1/ken_001.ogg \
  sample/VOICE1/mio_002.ogg; do
  ogginfo "$f" >/dev/null
  printf '%-28s %6d bytes  %s\n' "$f" "$(stat -c %s "$f")" \
    "$(ogginfo "$f" | sed -n 's/.*Playback length: //p')"
done
