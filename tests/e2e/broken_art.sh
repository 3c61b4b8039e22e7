#!/usr/bin/env bash
# kelto headless on a copy of the resources with one art or table file broken: the run still ends
# cleanly, standard error names the broken file and what is wrong with it, and she stays on the
# home page unless the broken file is one she cannot stand without.
# usage: broken_art.sh KELTO RESOURCES
set -euo pipefail
kelto=$1
resources=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/kelto-art-XXXXXX")
trap 'rm -rf "$work"' EXIT
printf 'wait 2\ndump-tree tree.json\n' >"$work/look.script"
failures=0

# case FILE CONTENT HER(kept|gone) FAULT: FILE (under the resources) replaced by CONTENT.
case_() {
  local file=$1 content=$2 her=$3 fault=$4
  local dir="$work/case"
  rm -rf "$dir" && mkdir -p "$dir/data" "$dir/out"
  cp -r "$resources" "$dir/res"
  printf '%s' "$content" >"$dir/res/$file"
  local rc=0
  KELTO_RESOURCES="$dir/res" "$kelto" --headless --clock virtual --size 1080x2340 \
    --data-dir "$dir/data" --settings "$dir/data/settings.json" --server http://127.0.0.1:9 \
    --host fake --host-log "$dir/data/host.jsonl" --script "$work/look.script" \
    --snapshot-dir "$dir/out" 2>"$dir/stderr" >/dev/null || rc=$?
  local why=()
  [[ $rc == 0 ]] || why+=("exit $rc")
  grep -qF "$(basename "$file")" "$dir/stderr" || why+=("stderr does not name $(basename "$file")")
  grep -qiF "$fault" "$dir/stderr" || why+=("stderr does not say \"$fault\"")
  local seen=gone
  grep -qF '"path":"Canvas/Character/Head"' "$dir/out/tree.json" 2>/dev/null && seen=kept
  [[ $seen == "$her" ]] || why+=("she is $seen, expected $her")
  if ((${#why[@]})); then
    echo "FAIL $file <- '$content': ${why[*]}" >&2
    sed 's/^/    stderr: /' "$dir/stderr" | head -n 5 >&2
    failures=$((failures + 1))
  fi
}

case_ character/motions/Nod.json '{"duration":0,"curves":{}}' kept "duration"
case_ character/motions/Wave.json 'not json' kept "not valid JSON"
case_ character/motions/Bow.json '[]' kept "object"
case_ character/rig.json '{}' gone "rig.json"
case_ character/rig.json '' gone "not valid JSON"
case_ character/qinglan.svg '<svg' gone "qinglan.svg"
# A bad interaction table leaves her on the page, silent, so it has to be named.
case_ Json/interactive.json 'not json' kept "not a JSON array"
case_ Json/motion.json '[]' kept "not a JSON object"
case_ Json/sentence.json '{"1": 5}' kept "sentence.json"

# Whoever mends such a file is told where the app looks for a copy.
if ! "$kelto" --help 2>&1 | grep -q 'KELTO_RESOURCES'; then
  echo "FAIL kelto --help does not say that KELTO_RESOURCES sets the resource folder" >&2
  failures=$((failures + 1))
fi

((failures == 0))
