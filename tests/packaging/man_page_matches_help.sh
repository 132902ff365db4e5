#!/usr/bin/env bash
# The manual pages list the options and the exit statuses that --help lists: a status or an
# option added to the program and not to a page (or the other way round) fails here.
#   man_page_matches_help.sh PROGRAM PAGE...
set -u
program=$1
shift
export LC_ALL=C.UTF-8

help=$("$program" --help) || { echo "$program --help failed"; exit 1; }

# --help: an option's line starts with one to four spaces and the option ("  --plot FILE",
# "  --", not a "  - " of a list);
# the statuses follow "Коды завершения" / "Exit status", to the next empty line, each item
# (after ";" or at a line's start) opening with its number.
help_options() {
  awk '/^( |  |   |    )-(-|[[:alnum:]])/ {
         for (i = 1; i <= NF && $i ~ /^-/; i++) { sub(/,$/, "", $i); print $i }
       }' | sort -u
}
help_statuses() {
  awk '/^(Коды завершения|Exit status)/ { inside = 1; sub(/^[^:]*:/, "") }
       inside && /^[[:space:]]*$/ { inside = 0 }
       inside { n = split($0, items, ";"); for (i = 1; i <= n; i++) print items[i] }' |
    awk '$1 ~ /^[0-9]+$/ { print $1 }' | sort -un
}

# A page as man shows it: a section's heading at the left margin, a tagged paragraph's tag
# (an option, a status) at the first indentation, on the first line of its paragraph.
rendered() { groff -k -man -Tutf8 -P-cbou "$1"; }
page_tags() {  # SECTION_NAME...
  awk -v names="$(printf '%s\n' "$@")" '
    BEGIN { split(names, wanted, "\n"); for (i in wanted) is_wanted[wanted[i]] = 1 }
    /^[^ ]/ { inside = ($0 in is_wanted); starts = 1; next }
    /^[[:space:]]*$/ { starts = 1; next }
    inside && starts && /^       [^ ]/ {
      for (i = 1; i <= NF && $i ~ /^(-|[0-9])/; i++) { sub(/,$/, "", $i); print $i }
    }
    { starts = 0 }'
}

expected_options=$(help_options <<<"$help")
expected_statuses=$(help_statuses <<<"$help")
if [ -z "$expected_options" ] || [ -z "$expected_statuses" ]; then
  echo "could not read the options or the exit statuses from $program --help:"
  echo "$help"
  exit 1
fi

failed=0
compare() {  # WHAT PAGE EXPECTED ACTUAL
  if [ "$3" != "$4" ]; then
    echo "$1 of $2 differ from --help (< --help, > the page):"
    diff <(echo "$3") <(echo "$4")
    failed=1
  fi
}
for page in "$@"; do
  text=$(rendered "$page")
  compare options "$page" "$expected_options" \
    "$(page_tags OPTIONS ПАРАМЕТРЫ <<<"$text" | grep '^-' | sort -u)"
  compare "exit statuses" "$page" "$expected_statuses" \
    "$(page_tags 'EXIT STATUS' 'КОДЫ ЗАВЕРШЕНИЯ' <<<"$text" | grep '^[0-9]' | sort -un)"
done
exit "$failed"
