#!/bin/sh
# kelto-data's file format is plain AES-256-ECB with PKCS#7 padding under the key string padded
# with spaces to 32 bytes, so the openssl command line must read what it writes, and the reverse.
# usage: kelto-data-openssl.sh KELTO_DATA [OPENSSL]
set -eu
tool=$1
openssl=${2:-openssl}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

key='abcdefghijklmnopqrstuvwx'  # 24 characters: 8 spaces follow in the key
hexkey=$(printf '%s        ' "$key" | od -An -v -tx1 | tr -d ' \n')
[ ${#hexkey} -eq 64 ] || fail "derived key is not 32 bytes: $hexkey"

printf '{"1":{"20250305":[{"title":"开会","remind":15}]},\n "2":[]}\n' > "$work/plain"

# kelto-data -> openssl
"$tool" encrypt --key-string "$key" "$work/plain" "$work/ud.data"
size=$(wc -c < "$work/ud.data")
[ $((size % 16)) -eq 0 ] || fail "cipher text is not whole blocks ($size bytes)"
"$openssl" enc -d -aes-256-ecb -K "$hexkey" -in "$work/ud.data" -out "$work/by-openssl"
cmp "$work/plain" "$work/by-openssl" || fail "openssl could not read kelto-data's file"

# openssl -> kelto-data, through standard input and output this time
"$openssl" enc -aes-256-ecb -K "$hexkey" -in "$work/plain" -out "$work/from-openssl"
cmp "$work/ud.data" "$work/from-openssl" || fail "the two cipher texts differ"
"$tool" decrypt --key-string "$key" < "$work/from-openssl" > "$work/by-tool"
cmp "$work/plain" "$work/by-tool" || fail "kelto-data could not read openssl's file"

# A key taken from the settings file gives the same bytes.
cat > "$work/settings.json" <<JSON
{"USER_DATA_KEY": "$key", "SERVER_ACCESS_SECRET": "ABCDEFGHIJKLMNOPQRSTUVWXYZ0",
 "TOKEN": "QUJD", "STATIC_ROOT_URL": "http://127.0.0.1:8765"}
JSON
"$tool" encrypt --settings "$work/settings.json" < "$work/plain" > "$work/via-settings"
cmp "$work/ud.data" "$work/via-settings" || fail "--settings did not use USER_DATA_KEY"

# Wrong key: exit 1, the message on stderr, no output file.
status=0
"$tool" decrypt --key-string 'not the key' "$work/ud.data" "$work/out" 2> "$work/err" || status=$?
[ $status -eq 1 ] || fail "wrong key exited $status"
grep -q '^decryption failed: ' "$work/err" || fail "stderr: $(cat "$work/err")"
[ ! -e "$work/out" ] || fail "an output file was written under a wrong key"

status=0
"$tool" decrypt --key-string "$key" < "$work/plain" > "$work/stdout" 2> "$work/err" || status=$?
[ $status -eq 1 ] || fail "damaged input exited $status"
[ ! -s "$work/stdout" ] || fail "something was written to stdout for damaged input"

# Not a JSON object: refused before anything is written.
printf 'second line\n' > "$work/words"
status=0
"$tool" encrypt --key-string "$key" "$work/words" "$work/out" 2> "$work/err" || status=$?
[ $status -eq 1 ] || fail "encrypting words exited $status"
grep -q 'not a JSON object' "$work/err" || fail "stderr: $(cat "$work/err")"
[ ! -e "$work/out" ] || fail "words were encrypted into a file"

# The daily log: one Base64 line each, made here by openssl under the secret's derived key.
secret='ABCDEFGHIJKLMNOPQRSTUVWXYZ0'  # 27 characters: 5 spaces follow in the key
hexsecret=$(printf '%s     ' "$secret" | od -An -v -tx1 | tr -d ' \n')
mkdir -p "$work/data/log"
log="$work/data/log/qll_20250305.log"
printf '[Info] 2025-03-05 09:00:00 request start' |
    "$openssl" enc -aes-256-ecb -K "$hexsecret" -a -A > "$log"
printf '\nnot a line\n' >> "$log"
printf '[Error] 2025-03-05 09:00:01 request failed' |
    "$openssl" enc -aes-256-ecb -K "$hexsecret" -a -A >> "$log"
printf '\n' >> "$log"
"$tool" log --settings "$work/settings.json" --data-dir "$work/data" qll_20250305.log > "$work/log.txt"
printf '[Info] 2025-03-05 09:00:00 request start\n<unreadable line 2>\n[Error] 2025-03-05 09:00:01 request failed\n' > "$work/log.expected"
cmp "$work/log.expected" "$work/log.txt" || fail "log printed: $(cat "$work/log.txt")"

# Usage errors exit 2.
for args in "" "nonsense" "encrypt --key-string" "log --key-string k" "encrypt --what"; do
    status=0
    # shellcheck disable=SC2086
    "$tool" $args < /dev/null > /dev/null 2>&1 || status=$?
    [ $status -eq 2 ] || fail "'kelto-data $args' exited $status"
done

echo "kelto-data and openssl agree"
