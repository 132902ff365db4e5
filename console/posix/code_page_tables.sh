#!/bin/sh
# Writes the C++ header of the four single-byte Cyrillic sets' byte tables, each byte as the
# UTF-8 of its character, as the build machine's iconv converts it: the program then needs no
# converter of the system at run time, and no table is typed by hand.
#   code_page_tables.sh OUTPUT
set -eu
output=$1
# Without a working iconv every table would come out empty.
[ "$(printf A | iconv -f CP866 -t UTF-8)" = A ] || {
  echo "code_page_tables.sh: iconv (of the C library's tools) does not convert CP866" >&2
  exit 1
}
{
  echo "// Made by console/posix/code_page_tables.sh from iconv's conversions; not to be edited."
  echo "#pragma once"
  echo
  echo "#include <array>"
  echo "#include <string_view>"
  echo
  echo "namespace toe::code_pages {"
  for set in CP866 KOI8-R CP1251 ISO-8859-5; do
    name=$(echo "$set" | tr -d -- -)
    echo
    echo "// $set; empty where the set has no character."
    echo "inline constexpr std::array<std::string_view, 256> $name = {{"
    code=0
    while [ "$code" -lt 256 ]; do
      # A byte the set lacks makes iconv fail: then the entry stays empty.
      hex=$(printf '%b' "\\0$(printf %03o "$code")" | iconv -f "$set" -t UTF-8 2>/dev/null |
        od -An -v -tx1 | tr -d ' \n')
      escaped=$(echo "$hex" | sed 's/\(..\)/\\x\1/g')
      echo "    {\"$escaped\", $((${#hex} / 2))},"
      code=$((code + 1))
    done
    echo "}};"
  done
  echo
  echo "}  // namespace toe::code_pages"
} >"$output.tmp"
mv "$output.tmp" "$output"
