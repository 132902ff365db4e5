#!/usr/bin/env bash
# A manual page that both formatters read without a warning, as man(1) shows it.
#   lint_man_page.sh PAGE
set -u
page=$1
# The page is UTF-8, read as a reader's man does under a UTF-8 locale.
export LC_ALL=C.UTF-8
failed=0
# Each command prints nothing but its messages (mandoc's lint writes them to standard output).
check() {
  local what=$1
  shift
  local messages
  messages=$("$@" 2>&1)
  local status=$?
  if [ "$status" != 0 ] || [ -n "$messages" ]; then
    echo "$what on $page (status $status):"
    echo "$messages"
    failed=1
  fi
}
check "groff -ww" groff -k -ww -z -Tutf8 -man "$page"
# Warnings and errors; mandoc's style notes count a Cyrillic letter as its \[uXXXX] escape, so
# its 80-byte line rule would reject any Russian sentence.
check "mandoc -T lint" mandoc -T lint -W warning "$page"
# shellcheck disable=SC2317  # called by check
man_warnings() { man --warnings -E UTF-8 -l -Tutf8 -Z "$1" >/dev/null; }
check "man -l" man_warnings "$page"
exit "$failed"
