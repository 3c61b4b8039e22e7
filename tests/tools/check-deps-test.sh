#!/usr/bin/env bash
# scripts/check-deps on small source trees: each case is a tree with one file that runs
# programs and an install-deps that lists some packages; the check must pass or name the gap.
# usage: check-deps-test.sh CHECK_DEPS
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME PACKAGES FILE CONTENT: a source tree whose install-deps lists PACKAGES.
tree() {
  local dir=$work/$1
  mkdir -p "$dir/scripts" "$(dirname "$dir/$3")"
  printf '#!/usr/bin/env bash\nprintf "%%s\\n" %s\n' "$2" >"$dir/scripts/install-deps"
  chmod +x "$dir/scripts/install-deps"
  printf '%s\n' "$4" >"$dir/$3"
}

# expect NAME STATUS [TEXT]: the check of tree NAME exits with STATUS and says TEXT.
expect() {
  local name=$1 want=$2 text=${3:-} got=0 out
  out=$("$check" "$work/$name" 2>&1) || got=$?
  if [[ $got -ne $want || ( -n "$text" && "$out" != *"$text"* ) ]]; then
    echo "FAIL $name: exit $got (wanted $want), said: $out" >&2
    failures=$((failures + 1))
  fi
}

tree listed "jq" tests/a.sh 'jq -n 1 >/dev/null'
expect listed 0

# The gap a clean machine found: the scenarios read the dev server's database with sqlite3.
tree sqlite_gap "jq" tests/e2e/scenario.sh 'rows=$(sqlite3 -separator "|" "$db" "SELECT 1")'
expect sqlite_gap 1 "sqlite3 (run by tests/e2e/scenario.sh) comes from sqlite3"

tree not_installed "jq" tests/a.sh 'kelto-no-such-tool --help'
expect not_installed 1 "kelto-no-such-tool (run by tests/a.sh) is not installed"

# What is not a command: functions, quoted text, case patterns, here-documents, arithmetic,
# redirection targets; and what the required base gives (cat, md5sum).
tree not_commands "jq" tests/b.sh "$(cat <<'SH'
fail() { echo "$*" >&2; exit 1; }
count() { local from=${1:-0} rest; }
n=$(jq '[.[] | select(.a) | length]' "$(dirname "$0")/x.json")
case $1 in
  first_run | other_run)
    ((n > 3)) || fail "few; sqlite3 | xdotool"
    ;;
esac
head -n 1 x.json
cat >"$out" <<JSON
{"a": 1}
kelto-no-such-tool
JSON
echo $((size % 16)) | md5sum >records
SH
)"
expect not_commands 0

tree cpp_start "jq" tests/desktop/Probe.h 'execlp("Xvfb", "Xvfb", "-displayfd", fd, nullptr);'
expect cpp_start 1 "Xvfb (run by a C++ test) comes from xvfb"

tree cmake_test "jq" tests/CMakeLists.txt 'add_test(NAME probe COMMAND xdotool search --name x)'
expect cmake_test 1 "xdotool (run by a CMake file) comes from xdotool"

tree built_here "jq" tests/CMakeLists.txt 'kelto_executable(kelto-probe SOURCES probe.cpp)
add_test(NAME probe COMMAND kelto-probe --once)'
expect built_here 0

# A test that sources a library of its folder calls the library's functions; what the
# library itself runs still counts.
tree sourced "jq" tests/w/lib.sh 'launch() { jq -n 1; kelto-no-such-tool; }'
printf '%s\n' 'source "$(dirname "$0")/lib.sh"' 'launch' >"$work/sourced/tests/w/one.sh"
expect sourced 1 "kelto-no-such-tool (run by tests/w/lib.sh) is not installed"
out=$("$check" "$work/sourced" 2>&1) || true
if [[ "$out" == *"launch"* ]]; then
  echo "FAIL sourced: a function of the sourced library was taken for a program: $out" >&2
  failures=$((failures + 1))
fi

((failures == 0)) && echo "check-deps: all cases as expected"
((failures == 0))
