#!/usr/bin/env bash
# Every place that lists the exit statuses lists the ones --help lists: the README's two
# tables, the two manual pages and the page's words for a run's end. A status added to the
# program and forgotten in one of them (or left there after it went) fails here.
#   exit_statuses_listed.sh PROGRAM SOURCE_DIR
set -u
program=$1
source_dir=$2
export LC_ALL=C.UTF-8

help=$("$program" --help) || { echo "$program --help failed"; exit 1; }

# --help: the items after "Коды завершения:" / "Exit statuses:" to the next empty line, each
# (after ";" or at a line's start) opening with its number.
help_statuses() {
  awk '/^(Коды завершения|Exit statuses):/ { inside = 1; sub(/^[^:]*:/, "") }
       inside && /^[[:space:]]*$/ { inside = 0 }
       inside { n = split($0, items, ";"); for (i = 1; i <= n; i++) print items[i] }' |
    awk '$1 ~ /^[0-9]+$/ { print $1 }' | sort -un
}
# A README table: the rows "| NNN | ..." below the heading, to the next heading.
readme_statuses() {  # HEADING
  awk -v heading="$1" '$0 == heading { inside = 1; next }
       /^#/ { inside = 0 }
       inside && /^\| [0-9]+ \|/ { print $2 }' "$source_dir/README.md" | sort -un
}
# A manual page: the tags ".B NNN" of its section of statuses.
man_statuses() {  # PAGE SECTION
  awk -v section="$2" '/^\.SH/ { inside = ($0 == ".SH " section); next }
       inside && /^\.B [0-9]+$/ { print $2 }' "$1" | sort -un
}
# The page: the keys of its map of words for a run's end.
page_statuses() {
  awk '/const EXIT_STATUS_WORDS = new Map\(\[/ { inside = 1; next }
       inside && /\]\);/ { inside = 0 }
       inside && match($0, /^ *\[[0-9]+,/) { sub(/^ *\[/, ""); sub(/,.*/, ""); print }' \
    "$source_dir/web/page.js" | sort -un
}

expected=$(help_statuses <<<"$help")
# In a browser there is no command line to get wrong, the widget's screen is never lost, no
# group's key is made (nor a folder of one held), and the answers checked are the page's own
# text, always read.
expected_on_the_page=$(grep -vxF -e 64 -e 74 -e 65 -e 66 -e 75 <<<"$expected")

failed=0
compare() {  # WHAT EXPECTED FOUND
  if [ "$2" != "$3" ]; then
    echo "$1 lists other exit statuses than --help:"
    diff <(echo "$2") <(echo "$3") | sed 's/^/  /'
    failed=1
  fi
}
[ "$(echo "$expected" | wc -l)" -ge 5 ] || { echo "--help lists no exit statuses"; exit 1; }
compare "README (Russian)" "$expected" "$(readme_statuses '## Коды завершения')"
compare "README (English)" "$expected" "$(readme_statuses '## Exit statuses')"
compare "man/man1/toe-transient.1.in" "$expected" \
  "$(man_statuses "$source_dir/man/man1/toe-transient.1.in" '"EXIT STATUS"')"
compare "man/ru/man1/toe-transient.1.in" "$expected" \
  "$(man_statuses "$source_dir/man/ru/man1/toe-transient.1.in" '"КОДЫ ЗАВЕРШЕНИЯ"')"
compare "web/page.js" "$expected_on_the_page" "$(page_statuses)"
exit "$failed"
