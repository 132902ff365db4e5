#!/usr/bin/env bash
# The release files as a user gets them: each package installed into a scratch folder (a
# Debian package by dpkg, into a root of its own), its program run on both examples of
# tests/whole_run/transcripts/ byte for byte (the ARM one under qemu, the Windows one under Wine from the
# folder its archive unpacks to) and its --version naming the version, the commit the release
# was made from and the licence; the licence, the parts of others and the changes in every
# file; lintian on the Debian packages, with no error or warning, their menu entry validated,
# the manual pages linted, the source archive's commit, the source of the C library that each
# Linux build links, the checksums checked.
#   check_dist.sh DIST_DIR VERSION COMMIT BUILD_DIR
# (COMMIT as git describe --always --dirty names it; BUILD_DIR the release's build folders)
set -u
here=$(cd "$(dirname "$0")" && pwd)
tests=$(dirname "$here")
source=$(dirname "$tests")
dist=$(cd "$1" && pwd) version=$2 commit=$3 builds=$(cd "$4" && pwd)
scratch=$(mktemp -d)
# The Wine server of the scratch prefix ends before its prefix is gone.
trap '[ -d "$scratch/wine-prefix" ] && WINEPREFIX=$scratch/wine-prefix wineserver -k
  rm -rf "$scratch"' EXIT
export LC_ALL=C.UTF-8
failed=0
fail() { echo "FAILED: $*"; failed=1; }
pass() { echo "ok: $*"; }
examples=(real_roots_example complex_roots_example)

runs_examples() {  # WHAT COMMAND...
  local what=$1 example ok=1
  shift
  for example in "${examples[@]}"; do
    "$tests/whole_run/run_transcript.sh" "$tests/whole_run/transcripts" "$example" "$@" || ok=0
  done
  if [ "$ok" = 1 ]; then pass "$what prints both examples byte for byte"; else fail "$what"; fi
}
# A Linux program holds the GNU C Library, which its --version names with its holder and its
# licence; the Windows one does not.
same_version() {  # WHAT COMMAND...
  local what=$1 said glibc=no expected
  shift
  said=$("$@" --version | tr -d '\r')
  [ "$(head -1 <<<"$said")" = "toe-transient $version (commit $commit)" ] ||
    fail "$what says \"$(head -1 <<<"$said")\", not toe-transient $version (commit $commit)"
  { grep -qx "$(grep -m1 '^Copyright ' "$source/LICENSE")" <<<"$said" &&
    grep -q '^MIT licence' <<<"$said"; } || fail "$what names no licence: $said"
  grep -q 'GNU C Library (glibc), Copyright (C) Free Software Foundation' <<<"$said" &&
    grep -q 'GNU LGPL 2.1' <<<"$said" && grep -q 'THIRD-PARTY' <<<"$said" && glibc=yes
  case "$what" in *.exe*) expected=no ;; *) expected=yes ;; esac
  [ "$glibc" = "$expected" ] || fail "$what: names the GNU C Library: $glibc: $said"
}
# The licence, the parts of others with the versions of this release, and the changes with
# this version's entry, each as the sources have it.
carries_texts() {  # WHAT LICENSE THIRD-PARTY NEWS
  local what=$1
  text_of() { case "$1" in *.gz) zcat "$1" ;; *) cat "$1" ;; esac | sed 's/\r$//; 1s/^\xEF\xBB\xBF//'; }
  { [ -n "$2" ] && text_of "$2" | grep -q 'Permission is hereby granted'; } ||
    fail "$what carries no MIT licence"
  { [ -n "$3" ] && text_of "$3" | grep -q "^In this release (toe-transient $version"; } ||
    fail "$what carries no THIRD-PARTY of this release"
  { [ -n "$4" ] && text_of "$4" | grep -q "^## $version — "; } ||
    fail "$what carries no NEWS of $version"
}
lints() {  # PAGE...
  local page plain
  for page in "$@"; do
    plain=$scratch/page.1
    case "$page" in *.gz) zcat "$page" >"$plain" ;; *) cp "$page" "$plain" ;; esac
    "$here/lint_man_page.sh" "$plain" || fail "the manual page $page"
  done
}
has_files() {  # WHAT DIR FILE...
  local what=$1 dir=$2 expected actual
  shift 2
  expected=$(printf '%s\n' "$@" | sort)
  actual=$(cd "$dir" && find . -type f | sed 's|^\./||' | sort)
  [ "$actual" = "$expected" ] ||
    fail "the files of $what (< expected, > actual):
$(diff <(echo "$expected") <(echo "$actual"))"
}

# The files, and their checksums.
has_files dist/ "$dist" SHA256SUMS "toe-transient-$version.html" "toe-transient-$version-source.tar.gz" \
  "toe-transient-$version-glibc-source.tar" \
  "toe-transient-$version-linux-x86_64.tar.gz" "toe-transient-$version-linux-aarch64.tar.gz" \
  "toe-transient-$version-windows-x86_64.zip" "toe-transient_${version}_amd64.deb" \
  "toe-transient_${version}_arm64.deb"
listed=$(awk '{ print $2 }' "$dist/SHA256SUMS" | sort)
[ "$listed" = "$(cd "$dist" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | sort)" ] ||
  fail "SHA256SUMS does not list every other file: $listed"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) && pass "SHA256SUMS"

# The Debian packages.
# Under /usr:
debian_files="bin/toe-transient share/doc/toe-transient/README.md.gz
share/doc/toe-transient/LICENSE share/doc/toe-transient/THIRD-PARTY.gz
share/doc/toe-transient/NEWS.md.gz share/doc/toe-transient/SUPPORT.md
share/doc/toe-transient/changelog.gz share/doc/toe-transient/copyright
share/applications/toe-transient.desktop share/icons/hicolor/scalable/apps/toe-transient.svg
share/lintian/overrides/toe-transient
share/man/man1/toe-transient.1.gz share/man/ru/man1/toe-transient.1.gz"
for arch in amd64 arm64; do
  name=toe-transient_${version}_$arch.deb
  deb=$dist/$name
  root=$scratch/deb-$arch
  # Installed by dpkg into a scratch root of its own (its libraries are judged below, against
  # this machine's); unpacked alone where dpkg cannot install, as another user than root.
  if [ "$(id -u)" = 0 ]; then
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    touch "$root/var/lib/dpkg/status"
    dpkg --root="$root" --force-depends --force-architecture -i "$deb" >"$scratch/dpkg.log" 2>&1 ||
      { cat "$scratch/dpkg.log"; fail "dpkg -i $name"; continue; }
  else
    echo "not root: $name unpacked with dpkg-deb -x, not installed with dpkg"
    dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x $name"; continue; }
  fi
  program=$root/usr/bin/toe-transient
  run=("$program")
  [ "$arch" = arm64 ] && run=(qemu-aarch64 "$program")
  [ "$(dpkg-deb -f "$deb" Package Version Architecture | tr '\n' ' ')" = \
    "Package: toe-transient Version: $version Architecture: $arch " ] ||
    fail "$name's control: $(dpkg-deb -f "$deb" Package Version Architecture)"
  # What it links dynamically, each library's package named in Depends; nothing if static.
  depends=$(dpkg-deb -f "$deb" Depends)
  needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  if [ -z "$needed" ]; then
    [ -z "$depends" ] || fail "$name depends on \"$depends\", but its program is static"
    files=$debian_files
  else
    files=$debian_files
    for library in $needed; do
      owner=$(dpkg -S "$(ldconfig -p | awk -v l="$library" '$1 == l { print $NF; exit }')" |
        head -1 | cut -d: -f1)
      case ", $depends" in *", $owner "* | *", $owner,"* | *", $owner") ;;
      *) fail "$name links $library of $owner, but depends on \"$depends\"" ;; esac
    done
  fi
  # shellcheck disable=SC2086  # one file a word
  has_files "$name" "$root/usr" $files
  same_version "$name's program" "${run[@]}"
  runs_examples "$name's program" "${run[@]}"
  doc=$root/usr/share/doc/toe-transient
  carries_texts "$name" "$doc/LICENSE" "$doc/THIRD-PARTY.gz" "$doc/NEWS.md.gz"
  grep -qx 'License: Expat' "$doc/copyright" || fail "$name's copyright names no MIT licence"
  [ "$(dpkg-deb -f "$deb" Maintainer)" = "toe-transient authors" ] ||
    fail "$name's Maintainer is \"$(dpkg-deb -f "$deb" Maintainer)\""
  # The changelog is NEWS.md's, an entry a version.
  [ "$(zcat "$doc/changelog.gz" | grep -c '^toe-transient (')" = "$(grep -c '^## ' "$source/NEWS.md")" ] ||
    fail "$name's changelog does not have an entry for each version of NEWS.md"
  desktop-file-validate "$root/usr/share/applications/toe-transient.desktop" ||
    fail "$name's menu entry"
  lints "$root"/usr/share/man/{,ru/}man1/toe-transient.1.gz
  # No error and no warning (an override stands only where the package says why); the whole
  # output is shown.
  lintian -I -E --pedantic --show-overrides "$deb" 2>/dev/null | sed 's/^/  lintian: /'
  if lintian --fail-on error,warning "$deb" >/dev/null 2>&1; then
    pass "lintian $name: no error, no warning"
  else
    fail "lintian reports an error or a warning on $name"
  fi
  if [ -d "$root/var/lib/dpkg" ]; then
    dpkg --root="$root" -r toe-transient >"$scratch/dpkg.log" 2>&1 || cat "$scratch/dpkg.log"
    left=$(cd "$root" && find . -path ./var -prune -o -type f -print)
    if [ -z "$left" ]; then pass "dpkg installs and removes $name"; else
      fail "dpkg -r leaves $left"
    fi
  fi
done

# The Linux archives: the install tree, to run in place.
for arch in x86_64 aarch64; do
  name=toe-transient-$version-linux-$arch
  tar -xzf "$dist/$name.tar.gz" -C "$scratch" || { fail "unpacking $name.tar.gz"; continue; }
  owners=$(tar -tvzf "$dist/$name.tar.gz" | awk '{ print $2 }' | sort -u)
  [ "$owners" = "0/0" ] || fail "$name.tar.gz has files owned by $owners"
  doc=share/doc/toe-transient
  # shellcheck disable=SC2046  # one file a word
  has_files "$name.tar.gz" "$scratch/$name" bin/toe-transient $doc/README.md $doc/LICENSE \
    $doc/THIRD-PARTY $doc/NEWS.md $doc/SUPPORT.md $doc/copyright \
    share/applications/toe-transient.desktop share/icons/hicolor/scalable/apps/toe-transient.svg \
    share/man/man1/toe-transient.1 share/man/ru/man1/toe-transient.1 \
    $(cd "$scratch/$name" && find $doc/licences -type f | sort)
  carries_texts "$name.tar.gz" "$scratch/$name/$doc/LICENSE" "$scratch/$name/$doc/THIRD-PARTY" \
    "$scratch/$name/$doc/NEWS.md"
  # The terms of the C library linked in, as the LGPL asks them to be given with it.
  [ -f "$scratch/$name/$doc/licences/LGPL-2.1" ] || fail "$name.tar.gz lacks the LGPL's text"
  run=("$scratch/$name/bin/toe-transient")
  [ "$arch" = aarch64 ] && run=(qemu-aarch64 "${run[@]}")
  same_version "$name's program" "${run[@]}"
  runs_examples "$name's program" "${run[@]}"
  lints "$scratch/$name"/share/man/{,ru/}man1/toe-transient.1
done

# The Windows archive: run from the folder it unpacks to, as a double click would.
name=toe-transient-$version-windows-x86_64
unzip -q "$dist/$name.zip" -d "$scratch" || fail "unpacking $name.zip"
# shellcheck disable=SC2046  # one file a word
has_files "$name.zip" "$scratch/$name" toe-transient.exe README.txt MANUAL-ru.txt MANUAL-en.txt \
  copyright.txt LICENSE.txt THIRD-PARTY.txt NEWS.txt SUPPORT.txt \
  $(cd "$scratch/$name" && find licences -type f | sort)
carries_texts "$name.zip" "$scratch/$name/LICENSE.txt" "$scratch/$name/THIRD-PARTY.txt" \
  "$scratch/$name/NEWS.txt"
{ grep -q 'По-русски' "$scratch/$name/copyright.txt" && grep -q 'In English' "$scratch/$name/copyright.txt"; } ||
  fail "the zip's copyright.txt is not in Russian and English"
for text in README.txt MANUAL-ru.txt MANUAL-en.txt copyright.txt LICENSE.txt THIRD-PARTY.txt \
  NEWS.txt SUPPORT.txt; do
  [ "$(head -c 3 "$scratch/$name/$text" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    fail "$text does not start with a byte-order mark, as Notepad wants"
  ! grep -q $'[^\r]$' "$scratch/$name/$text" || fail "$text has a line not ended by CR LF"
done
grep -q "toe-transient $version" "$scratch/$name/README.txt" || fail "README.txt names no version"
# The manual in place of man: each page's text, its sections and its options as man shows them,
# with no overstrike left of a terminal's bold.
for language in ru en; do
  manual=$(sed '1s/^\xEF\xBB\xBF//; s/\r$//' "$scratch/$name/MANUAL-$language.txt")
  heading=SYNOPSIS && [ $language = ru ] && heading=ОБЗОР
  { grep -q "^TOE-TRANSIENT(1)" <<<"$manual" && grep -q "^$heading" <<<"$manual" &&
    grep -q -- '--key-dir' <<<"$manual" && grep -q "^toe-transient $version " <<<"$manual"; } ||
    fail "MANUAL-$language.txt is not the manual page of $version"
  ! grep -q $'\b' <<<"$manual" || fail "MANUAL-$language.txt keeps a terminal's overstrikes"
done

resource=$(x86_64-w64-mingw32-windres -i "$scratch/$name/toe-transient.exe" -O rc 2>&1)
IFS=. read -r major minor patch <<<"$version"
for line in "FILEVERSION $major, $minor, $patch, 0" "\"ProductVersion\", \"$version\"" \
  '"ProductName", "toe-transient"' '"FileDescription", "The transient of' \
  '"CompanyName", "The toe-transient authors"' '"LegalCopyright", "Copyright (c)' 'ICON'; do
  grep -qF "$line" <<<"$resource" || fail "the .exe's version resource lacks $line"
done
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || wine=wine
wine_run=("$tests/windows/wine.sh" "$wine" "$scratch/wine-prefix")
(
  cd "$scratch/$name" || exit 1
  same_version "the .exe" "${wine_run[@]}" ./toe-transient.exe
  runs_examples "the .exe, from its folder, under Wine" "${wine_run[@]}" ./toe-transient.exe
  # Where the help sends a Windows user is in the archive, and is no manual page.
  help=$("${wine_run[@]}" ./toe-transient.exe --help | tr -d '\r')
  for named in README.txt MANUAL-ru.txt MANUAL-en.txt SUPPORT.txt; do
    grep -qF "$named" <<<"$help" && [ -f "$named" ] ||
      fail "the .exe's --help names $named, which the archive lacks, or does not name it"
  done
  ! grep -q 'man toe-transient' <<<"$help" || fail "the .exe's --help sends its user to man"
  # So do SUPPORT.txt's, for help before a report of a fault.
  for named in README.txt MANUAL-ru.txt MANUAL-en.txt; do
    grep -qF "$named" SUPPORT.txt || fail "the archive's SUPPORT.txt does not name its $named"
  done
  exit "$failed"
) || failed=1

# The page: its foot says what --version says, and it holds the texts the others carry.
page=$dist/toe-transient-$version.html
head -c 15 "$page" | grep -qi '^<!doctype html>' || fail "toe-transient-$version.html is not an HTML page"
grep -qF "<p id=\"program-version\">toe-transient $version (commit $commit)<br>" "$page" ||
  fail "the page's foot does not name version $version and the commit $commit"
{ grep -q 'Permission is hereby granted' "$page" && grep -q '^Parts of others in the release' "$page" &&
  grep -q "^## $version — " "$page"; } || fail "the page lacks the licence, THIRD-PARTY or NEWS"

# The sources of the release: the commit's tree, with the commit and its time recorded and each
# file listed with its SHA-256, for a build without git, whose --version then names the commit,
# and the commit "+modified" once a file of the archive has changed or gone.
name=toe-transient-$version
tree=$scratch/$name
tar -xzf "$dist/$name-source.tar.gz" -C "$scratch" || fail "unpacking $name-source.tar.gz"
manifest=packaging/source-archive.sha256
{ read -r recorded && read -r recorded_time && IFS= read -r described; } \
  <"$tree/packaging/source-commit"
head=$(git -C "$source" rev-parse HEAD)
{ [ "$recorded" = "$head" ] && [ "$recorded_time" = "$(git -C "$source" log -1 --format=%ct)" ] &&
  [ "$described" = "$(git -C "$source" describe --abbrev=12 HEAD 2>/dev/null)" ]; } ||
  fail "the source archive records \"$recorded $recorded_time $described\", not $head, its time" \
    "and its tag's name"
named=$(git -C "$source" describe --always --abbrev=12 HEAD)
diff <(git -C "$source" ls-tree -r --name-only HEAD | LC_ALL=C sort) \
  <(cd "$tree" && find . -type f | sed 's|^\./||' | grep -vxF "$manifest" | LC_ALL=C sort) ||
  fail "the source archive's files (>) are not the commit's (<)"
{ (cd "$tree" && sha256sum --quiet --strict -c "$manifest") &&
  [ "$(awk '{ print substr($0, 67) }' "$tree/$manifest" | LC_ALL=C sort)" = \
    "$(cd "$tree" && find . -type f | sed 's|^\./||' | grep -vxF "$manifest" | LC_ALL=C sort)" ]; } ||
  fail "$manifest does not list each file of the source archive with its checksum"
named_commit() {  # TREE
  (cd "$scratch" && cmake -DSOURCE_DIR="$1" -DVERSION="$version" -DHEADER="$scratch/build_version.h" \
    -DTEXT="$scratch/version.txt" -P "$1/cmake/build_version.cmake") &&
    sed -n '1s/^toe-transient [^ ]* (commit \(.*\))$/\1/p' "$scratch/version.txt"
}
while IFS='|' read -r change how suffix; do
  copy=$scratch/changed-sources
  rm -rf "$copy" && cp -a "$tree" "$copy"
  (cd "$copy" && eval "$how")
  said=$(named_commit "$copy")
  [ "$said" = "$named$suffix" ] ||
    fail "built from the source archive with $change, the program names the commit \"$said\""
done <<'CASES'
nothing changed|:|
a line added to a source|echo >>dialogue/dialogue_flow.cpp|+modified
a file gone|rm NEWS.md|+modified
the list of the files gone|rm packaging/source-archive.sha256|+modified
a file changed and changed back|cp LICENSE x && echo >>LICENSE && mv x LICENSE|
CASES
rm -rf "$scratch/changed-sources"

# The complete source of the GNU C Library in the Linux programs, which its LGPL asks for: for
# each Linux build, the Debian source package that its C library's package was built from (its
# own source, or for a cross build's library the glibc it names under Built-Using), with every
# file that the .dsc lists, each of the SHA-256 that the .dsc gives, and nothing else.
name=toe-transient-$version-glibc-source
tar -xf "$dist/$name.tar" -C "$scratch" || fail "unpacking $name.tar"
owners=$(tar -tvf "$dist/$name.tar" | awk '{ print $2 }' | sort -u)
[ "$owners" = "0/0" ] || fail "$name.tar has files owned by $owners"
dsc_files() { awk '/^Checksums-Sha256:/ { inside = 1; next } inside && /^ / { print $1 "  " $3; next }
  { inside = 0 }' "$1"; }
expected=README
for build in linux-x86_64 linux-aarch64; do
  compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$builds/$build/CMakeCache.txt")
  package=$(dpkg -S "$(readlink -f "$("$compiler" -print-file-name=libc.a)")" | head -1 | cut -d: -f1)
  read -r from from_version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' "$package" | head -1)
  if [ "$from" != glibc ]; then
    from_version=$(dpkg-query -W -f='${Built-Using}\n' "$package" | head -1 |
      grep -o 'glibc (= [^)]*)' | sed 's/^glibc (= \(.*\))$/\1/')
  fi
  dsc=glibc_${from_version#*:}.dsc
  if [ -f "$scratch/$name/$dsc" ]; then
    if (cd "$scratch/$name" && dsc_files "$dsc" | sha256sum --quiet --strict -c -); then
      pass "$name.tar holds $dsc, the source of $build's C library ($package), whole"
    else
      fail "a file of $dsc in $name.tar is missing or does not match the .dsc's checksum"
    fi
    expected="$expected"$'\n'"$dsc"$'\n'"$(dsc_files "$scratch/$name/$dsc" | awk '{ print $2 }')"
  else
    fail "$name.tar lacks $dsc, the source of $build's C library ($package from glibc $from_version)"
  fi
  grep -qF "$dsc" "$scratch/$name/README" || fail "$name.tar's README does not name $dsc"
done
[ "$(sort -u <<<"$expected")" = "$(cd "$scratch/$name" && find . -type f | sed 's|^\./||' | sort)" ] ||
  fail "$name.tar holds files that no .dsc lists: $(cd "$scratch/$name" && find . -type f | sort)"
for arch in x86_64 aarch64; do
  grep -qF "$name.tar" "$scratch/toe-transient-$version-linux-$arch/share/doc/toe-transient/THIRD-PARTY" ||
    fail "the linux-$arch archive's THIRD-PARTY does not name $name.tar"
done

# No made-up address in anything a release file holds: the placeholders' domains are nobody's.
placeholders=$( (grep -rlaE --exclude-dir=wine-prefix 'example\.(org|com)' "$scratch" "$dist"
  for deb in "$dist"/*.deb; do
    dpkg-deb --fsys-tarfile "$deb" | tar -xO | grep -qaE 'example\.(org|com)' && echo "$deb"
  done) | sed "s|^$scratch/||")
[ -z "$placeholders" ] ||
  fail "a placeholder address, of the example domains kept for documents, in: $placeholders"

if [ "$failed" = 0 ]; then echo "the release files are whole"; fi
exit "$failed"
