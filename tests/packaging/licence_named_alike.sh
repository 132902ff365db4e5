#!/usr/bin/env bash
# The years and the holder of the copyright are LICENSE's wherever the README states them by
# hand, so that a new year set in LICENSE is not left behind there (the build and make dist
# take them from LICENSE for everything else).
#   licence_named_alike.sh SOURCE_DIR
set -u
source=$1
copyright=$(grep -m1 '^Copyright ' "$source/LICENSE")
[ -n "$copyright" ] || { echo "LICENSE names no holder"; exit 1; }
# The README's lines joined, since a sentence may break anywhere.
stated=$(tr '\n' ' ' <"$source/README.md" | sed 's/  */ /g' |
  grep -o 'Copyright (c) [0-9][0-9-]* the toe-transient authors')
[ -n "$stated" ] || { echo "README.md names no copyright"; exit 1; }
failed=0
while read -r line; do
  [ "$line" = "$copyright" ] || { echo "README.md says \"$line\", LICENSE \"$copyright\""; failed=1; }
done <<<"$stated"
exit "$failed"
