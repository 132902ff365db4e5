#!/usr/bin/env bash
# The files of the Windows program where Windows has rules of its own: names that it keeps for
# its devices, files read that a file written would replace (known by the volume and the index
# of a file, or by the name), a key's folder whose path is longer than the old limit of 260
# characters, a key's folder held by one key run against another, and answers saved by Notepad
# as "Unicode". Each case is a row of the tables below.
#   files_on_windows.sh LINUX_PROGRAM WINDOWS_PROGRAM_COMMAND...
set -u
linux=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

printf '\n0.01\n0.001\n10\n10\n100\n30\n\n\n' >keys.txt
printf 'D = 0,004\nP1 = -114.92\nI1pr = 9.17*ej31.7\n' >answers.txt
table() {  # COUNT: a table of COUNT variants S1, S2, ...
  printf 'Вариант;L;C;R1;R2;A;B\r\n'
  for i in $(seq "$1"); do printf 'S%d;0,0%d;0,001;10;10;100;30\r\n' "$i" $((1 + i % 9)); done
}
table 20 >group.csv

# Refused before the run, with nothing made: a device's name, a file read written over.
#   reason | the arguments, separated by ";" | a part of the message
cp answers.txt answers.csv
cp answers.txt answers.svg
mkdir -p sub kd
cp group.csv kd/key.csv
touch out.txt err.txt
while IFS='|' read -r reason arguments said; do
  IFS=';' read -r -a words <<<"$arguments"
  before=$(find . | sort | md5sum)
  "$@" "${words[@]}" <keys.txt >out.txt 2>err.txt
  status=$?
  [ "$status" = 64 ] || fail "$reason: status $status, not 64: $(cat err.txt)"
  grep -qF -- "$said" err.txt || fail "$reason: the message does not say \"$said\": $(cat err.txt)"
  [ ! -s out.txt ] || fail "$reason: a dialogue before the refusal"
  [ "$(find . | sort | md5sum)" = "$before" ] || fail "$reason: something was made or removed"
done <<'EOF'
the table under a device's name|--csv;aux.csv|имя устройства Windows
a serial port's, in any case|--csv;COM1.CSV|имя устройства Windows
the null device with an extension|--plot;NUL.svg|имя устройства Windows
a device's name in a folder, a space before the extension|--csv;sub\con .csv|имя устройства Windows
the table over the answers|--check;answers.csv;--csv;answers.csv|называют один файл
the graph over the answers, named another way|--check;answers.svg;--plot;.\answers.svg|называют один файл
the answers named in other letters' case|--check;answers.csv;--csv;ANSWERS.CSV|называют один файл
the key over its own table|--key;kd/key.csv;--key-dir;kd|один файл
EOF
for file in answers.csv answers.svg; do
  cmp -s "$file" answers.txt || fail "the answers of $file were written over"
done
cmp -s group.csv kd/key.csv || fail "the key's table was written over"

# The null device itself, named as Windows names it, still takes the table.
"$@" --csv NUL <keys.txt >/dev/null 2>err.txt || fail "--csv NUL: status $?: $(cat err.txt)"
{ [ ! -e NUL ] && [ ! -e nul ]; } || fail "--csv NUL made a file"

# A key's folder deep in a tree: its full path, with each report's name, past 260 characters.
deep=$work/$(printf 'папка-%02d/' $(seq 30))
mkdir -p "$deep"
[ "${#deep}" -gt 260 ] || fail "the deep folder is only ${#deep} characters"
"$@" --key group.csv --key-dir "$deep" >out.txt 2>err.txt ||
  fail "a key into a folder of ${#deep} characters: status $?: $(cat err.txt)"
mkdir linux-key && "$linux" --key group.csv --key-dir linux-key >/dev/null
diff -r "$deep" linux-key >/dev/null || fail "the deep key differs from the Linux build's"
"$@" --csv "$deep/t.csv" <keys.txt >/dev/null 2>err.txt || fail "a deep table: $(cat err.txt)"
[ -s "$deep/t.csv" ] || fail "no table in the deep folder"

# Two key runs at once: the second is refused while the first holds the folder, which it then
# leaves whole, without its lock.
table 3000 >large.csv
mkdir held
"$@" --key large.csv --key-dir held >first.txt 2>first-errors.txt &
first=$!
for _ in $(seq 600); do
  [ -e held/key.incomplete.txt ] && break
  sleep 0.05
done
[ -e held/key.incomplete.txt ] || fail "the first key never began to write"
"$@" --key group.csv --key-dir held >second.txt 2>second-errors.txt
status=$?
[ "$status" = 75 ] || fail "the second key: status $status, not 75: $(cat second-errors.txt)"
grep -q 'сейчас пишет другой расчёт ключа (процесс [0-9]' second-errors.txt ||
  fail "the second key does not name the first: $(cat second-errors.txt)"
wait "$first" || fail "the first key: status $?: $(cat first-errors.txt)"
{ [ -e held/key.csv ] && [ ! -e held/key.incomplete.txt ] && [ ! -e held/.key.lock ]; } ||
  fail "the first key left: $(find held -mindepth 1 -maxdepth 1 ! -regex '.*/S[0-9]*\.txt' -printf '%f ')"

# Answers saved by Notepad as "Unicode": UTF-16 little-endian with its mark, CR LF; checked as
# their UTF-8 text is.
{ printf '\377\376'; sed 's/$/\r/' answers.txt | iconv -f UTF-8 -t UTF-16LE; } >unicode.txt
"$@" --check unicode.txt <keys.txt >unicode-check.txt 2>err.txt
"$linux" --check answers.txt <keys.txt >utf8-check.txt
cmp -s unicode-check.txt utf8-check.txt || fail "the UTF-16 answers are not checked as UTF-8 ones"

[ "$failures" = 0 ] && echo "device names, files read, a deep folder, a held folder, UTF-16: as meant"
[ "$failures" = 0 ]
