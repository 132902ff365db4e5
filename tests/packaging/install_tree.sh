#!/usr/bin/env bash
# `make install` into a scratch DESTDIR: the program, both manual pages (each found by man in
# its language), the docs, and the menu's entry with its icon land where they belong, nothing
# else does, and the uninstall script takes every file away again.
#   install_tree.sh BUILD_DIR SOURCE_DIR
set -u
build=$1 source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root prefix=/usr/local
failed=0
fail() { echo "$*"; failed=1; }

DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
  { cat "$scratch/install.log"; exit 1; }

expected="$prefix/bin/toe-transient
$prefix/share/applications/toe-transient.desktop
$prefix/share/doc/toe-transient/LICENSE
$prefix/share/doc/toe-transient/NEWS.md
$prefix/share/doc/toe-transient/README.md
$prefix/share/doc/toe-transient/SUPPORT.md
$prefix/share/doc/toe-transient/THIRD-PARTY
$prefix/share/doc/toe-transient/copyright
$prefix/share/icons/hicolor/scalable/apps/toe-transient.svg
$prefix/share/man/man1/toe-transient.1
$prefix/share/man/ru/man1/toe-transient.1"
actual=$(cd "$root" && find . -type f | sed 's|^\.||' | LC_ALL=C sort)
[ "$actual" = "$expected" ] ||
  fail "installed files (< expected, > actual):
$(diff <(echo "$expected") <(echo "$actual"))"

installed=$root$prefix/bin/toe-transient
[ -x "$installed" ] || fail "$installed is not executable"
[ "$("$installed" --version)" = "$("$build/toe-transient" --version)" ] ||
  fail "the installed program's --version differs from the build's"
# The user's guide, not the developers' README.
cmp -s "$root$prefix/share/doc/toe-transient/README.md" "$source/packaging/README.md" ||
  fail "the installed README is not the user's guide"
# The copyright file in Debian's machine-readable form, with the whole licence.
copyright=$root$prefix/share/doc/toe-transient/copyright
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "the copyright file is not in the machine-readable form"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no MIT (Expat) licence"
grep -q '^ THE SOFTWARE IS PROVIDED "AS IS"' "$copyright" ||
  fail "the copyright file lacks the licence's text"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root$prefix/share/applications/toe-transient.desktop" ||
    fail "the menu's entry is not valid"
else
  echo "no desktop-file-validate (package desktop-file-utils): the menu's entry is not validated"
fi
grep -qx 'Terminal=true' "$root$prefix/share/applications/toe-transient.desktop" ||
  fail "the menu's entry does not open a terminal"

# man finds the page in the reader's language: Russian for a Russian locale, else English.
if localedef -i ru_RU -f UTF-8 "$scratch/ru_RU.UTF-8" 2>/dev/null; then
  page=$(LOCPATH=$scratch LC_ALL=ru_RU.UTF-8 MANPATH=$root$prefix/share/man man -w toe-transient)
  [ "$page" = "$root$prefix/share/man/ru/man1/toe-transient.1" ] ||
    fail "man under ru_RU.UTF-8 finds \"$page\", not the Russian page"
  LOCPATH=$scratch LC_ALL=ru_RU.UTF-8 MANPATH=$root$prefix/share/man MANWIDTH=80 \
    man toe-transient 2>&1 | grep -q '^ОПИСАНИЕ' ||
    fail "man does not show the Russian page"
else
  echo "no ru_RU.UTF-8 locale could be made (localedef needs the locales package): skipped"
fi
LC_ALL=C.UTF-8 MANPATH=$root$prefix/share/man MANWIDTH=80 man toe-transient 2>&1 |
  grep -q '^DESCRIPTION' || fail "man under C.UTF-8 does not show the English page"

DESTDIR=$root cmake -DBUILD_DIR="$build" -DPREFIX="$prefix" -P "$source/packaging/uninstall.cmake" \
  >"$scratch/uninstall.log" || { cat "$scratch/uninstall.log"; exit 1; }
left=$(cd "$root" && find . -type f -o -type d -name toe-transient)
[ -z "$left" ] || fail "left after the uninstall: $left"
exit "$failed"
