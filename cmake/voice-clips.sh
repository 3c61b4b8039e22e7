#!/usr/bin/env bash
# Speaks every line of the sentence table into OUT_DIR/<id>.wav with espeak-ng.
#   voice-clips.sh SENTENCE_JSON OUT_DIR
# The table is an object keyed by sentence id: {"id", "text", "remark", "duration"}.
set -euo pipefail

table=$1
out=$2

# "latin as pinyin": the plain cmn voice hands characters it has no word for to its English
# rules ("你" came out as "ni three"). f4 is the female variant without breath noise or
# roughness; pitch and pace lifted a little towards a young, bright voice.
voice=cmn-latn-pinyin+f4
pitch=72
speed=165
amplitude=70  # the default (100) clips on open vowels; 85 still does

mkdir -p "$out"
work=$(mktemp -d "$out/.speaking.XXXXXX")
trap 'rm -rf "$work"' EXIT

# One line per sentence: id, tab, the text as spoken. Timing marks are display cues (a short
# pause where one piece of the subtitle gives way to the next), and the schedule's name is only
# known at run time.
jq -r '
  to_entries[]
  | [.key,
     ((.value.text // "") | tostring
      | gsub("\\|\\d.\\d\\|"; "，")
      | gsub("\\{schedule\\}"; "这件事")
      | gsub("[\\t\\r\\n]+"; " "))]
  | @tsv' "$table" |
while IFS=$'\t' read -r id text; do
    if [[ ! $id =~ ^-?[0-9]+$ ]]; then
        echo "voice: skipping sentence key '$id' (not a number)" >&2
        continue
    fi
    [[ -n ${text// /} ]] || continue  # nothing to say: the line stays silent
    # On stdin, so a line that starts with "-" is never taken for an option.
    printf '%s\n' "$text" | espeak-ng -v "$voice" -p "$pitch" -s "$speed" -a "$amplitude" --stdin -w "$work/$id.wav"
done

# Replace the old clips whole, so a sentence taken out of the table loses its clip too.
find "$out" -maxdepth 1 -name '*.wav' -delete
find "$work" -maxdepth 1 -name '*.wav' -exec mv -t "$out" {} +
