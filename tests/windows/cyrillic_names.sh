#!/usr/bin/env bash
# Every file option of the Windows program with Cyrillic names in a Cyrillic folder, under an
# English and a Russian locale: an English Windows' ANSI code page (1252) has no Cyrillic, a
# Russian one's (1251) has, and the names must work and be shown alike under both. The graph,
# the table, the check and the key are the Linux build's, byte for byte; the key's reports are
# named after the students as the table writes them; a message names the file in UTF-8.
#   cyrillic_names.sh LINUX_PROGRAM WINDOWS_PROGRAM_COMMAND...
set -u
linux=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "$*"; failures=$((failures + 1)); }

# Wine takes its Windows locale, and the code page of its ANSI calls, from the Unix locale,
# which must exist for it: both are made here, whatever the machine has installed.
export LOCPATH=$work/locales
mkdir "$LOCPATH"
for locale in en_US ru_RU; do
  localedef -i "$locale" -f UTF-8 "$LOCPATH/$locale.UTF-8" 2>/dev/null ||
    { echo "cannot make the locale $locale.UTF-8 (the locales package has its sources)"; exit 1; }
done

folder="$work/Папка Иванова"
mkdir "$folder"
cd "$folder" || exit 1
printf '\n0.01\n0.001\n10\n10\n100\n30\n\n\n' >клавиши.txt
# A solution with one slip, so that the check has something to say.
printf '%s\n' 'D = 0,004' 'P1 = -114.92' 'I1pr = 9.17*ej31.7' 'A1L = 3.443' >ответы.txt
printf '%s\r\n' 'Вариант;L;C;R1;R2;A;B' 'Иванов;0,01;0,001;10;10;100;30' \
  'Петрова И.И.;0,1;0,0001;10;100;100;30' 'Сидоров: 2/3;0,02;0,0005;5;20;50;-45' >группа.csv

# What the Linux build writes for the same names, in a folder of its own.
mkdir linux linux/ключ
(
  cd linux || exit 1
  "$linux" --plot график.svg --csv таблица.csv <../клавиши.txt >отчёт.txt
  "$linux" --check ../ответы.txt <../клавиши.txt >проверка.txt
  "$linux" --key ../группа.csv --key-dir ключ >/dev/null
)
expected_reports=$(printf '%s\n' 'Иванов.txt' 'Петрова И.И.txt' 'Сидоров_ 2_3.txt' key.csv)
[ "$(ls linux/ключ)" = "$(sort <<<"$expected_reports")" ] ||
  fail "the Linux build's key has other names: $(ls linux/ключ)"

for locale in en_US.UTF-8 ru_RU.UTF-8; do
  export LANG=$locale LC_ALL=$locale
  rm -rf windows
  mkdir windows windows/ключ
  (
    cd windows || exit 1
    "$@" --plot график.svg --csv таблица.csv <../клавиши.txt >отчёт.txt 2>ошибки.txt ||
      echo "--plot and --csv: status $?: $(cat ошибки.txt)"
    for file in график.svg таблица.csv отчёт.txt; do
      cmp -s "$file" "../linux/$file" || echo "$file is not the Linux build's"
    done
    "$@" --check ../ответы.txt <../клавиши.txt >проверка.txt 2>ошибки.txt
    status=$?
    [ "$status" = 1 ] || echo "--check: status $status, not 1 for a slip: $(cat ошибки.txt)"
    cmp -s проверка.txt ../linux/проверка.txt || echo "--check does not check as on Linux"
    # The table from a folder away, the reports into a Cyrillic folder.
    "$@" --key=../группа.csv --key-dir ключ >итог.txt 2>ошибки.txt ||
      echo "--key and --key-dir: status $?: $(cat ошибки.txt)"
    diff -r ключ ../linux/ключ >/dev/null ||
      echo "the key's reports differ from the Linux build's: $(ls ключ)"
    grep -q '«ключ»' итог.txt || echo "the key's summary does not name its folder: $(cat итог.txt)"
    # A name that is not there is named as typed, in UTF-8, not in the code page's bytes.
    "$@" --check "нет такого.txt" </dev/null >/dev/null 2>ошибки.txt
    status=$?
    [ "$status" = 66 ] || echo "a missing file of answers: status $status"
    grep -q '«нет такого.txt»' ошибки.txt || echo "a missing file is shown as $(cat ошибки.txt)"
    "$@" --csv "нет папки/т.csv" <../клавиши.txt >/dev/null 2>ошибки.txt
    status=$?
    [ "$status" = 73 ] || echo "a table into a missing folder: status $status"
    grep -q '«нет папки/т.csv»' ошибки.txt || echo "a missing folder is shown as $(cat ошибки.txt)"
    # A table replaced, under its Cyrillic name: the rename that takes its place is wide too.
    echo old >таблица.csv
    "$@" --csv таблица.csv <../клавиши.txt >/dev/null 2>ошибки.txt || echo "replacing: $(cat ошибки.txt)"
    cmp -s таблица.csv ../linux/таблица.csv || echo "the table was not replaced"
    left=$(find . -mindepth 1 -maxdepth 1 ! -name график.svg ! -name таблица.csv ! -name отчёт.txt \
      ! -name проверка.txt ! -name итог.txt ! -name ошибки.txt ! -name ключ -printf '%f\n')
    [ -z "$left" ] || echo "files left behind: $left"
  ) >"$work/failures"
  while read -r line; do fail "$locale: $line"; done <"$work/failures"
done

[ "$failures" = 0 ] && echo "every file option with Cyrillic names, under both locales: as on Linux"
[ "$failures" = 0 ]
