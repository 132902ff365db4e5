#!/usr/bin/env bash
# NEWS.md says what the program's version brought: its first entry is that version, each entry
# has a date and a part in Russian and one in English, newer versions above older ones, none
# twice. A version set without an entry of its own fails here.
#   news_lists_version.sh VERSION NEWS.md
set -u
version=$1 news=$2
failed=0
fail() { echo "$news: $*"; failed=1; }

headings=$(grep '^## ' "$news")
first=$(head -1 <<<"$headings" | awk '{ print $2 }')
[ "$first" = "$version" ] ||
  fail "the newest entry is \"$first\", not the version $version that CMakeLists.txt sets"
while read -r _ number dash date rest; do
  [[ "$number" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "\"## $number\" is not a version"
  { [ "$dash" = "—" ] && [[ "$date" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] && [ -z "$rest" ]; } ||
    fail "the entry of $number is not headed \"## $number — YYYY-MM-DD\""
done <<<"$headings"
versions=$(awk '{ print $2 }' <<<"$headings")
[ "$versions" = "$(sort -t. -k1,1nr -k2,2nr -k3,3nr -u <<<"$versions")" ] ||
  fail "the versions are not each once, newest first: ${versions//$'\n'/ }"
dates=$(awk '{ print $4 }' <<<"$headings")
[ "$dates" = "$(sort -r <<<"$dates")" ] || fail "a newer version has an older date"
# Each entry: Russian items first, then "In English:" and the same in English.
awk '/^## / { if (entry != "" && !english) print entry; entry = $2; english = 0 }
     /^In English:$/ { english = 1 }
     END { if (entry != "" && !english) print entry }' "$news" |
  while read -r entry; do echo "$news: the entry of $entry has no part in English"; done |
  grep . && failed=1
exit "$failed"
