#!/usr/bin/env bash
# Makes the release files in dist/ from the checked-out commit, or from the sources that the
# release's source archive unpacks to: the Debian packages for amd64 and arm64, the Linux
# archives for x86_64 and aarch64, the Windows archive, the web page, the archive of the
# commit's sources and that of the C library's in the Linux programs (which that library's
# licence asks to be given with them), and SHA256SUMS of them all. Each of the others carries
# the licence, the parts of others and the changes.
#
# The same commit gives the same bytes on any day and in any folder: every time in the files is
# the commit's (SOURCE_DATE_EPOCH), the builds keep the checkout's path out of the programs, and
# each archive lists its files in one order, with one owner and fixed modes.
#
#   tools/make-dist.sh          (as `make dist`; JOBS sets how many compilers run at once)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
builds="build-dist"  # a build folder for each machine, and the trees the packages are made from
out=dist
started=$SECONDS

say() { echo "make-dist: $*" >&2; }
# Each file of a source archive with its SHA-256, which a build from the unpacked archive
# checks to tell whether it still holds the commit's sources.
manifest=packaging/source-archive.sha256
manifest_files() { awk '{ print substr($0, 67) }' "$manifest"; }  # after "HASH  "
# Made from a git checkout of these sources, or from the sources that a release's source archive
# unpacks to, which record their commit and its time (packaging/source-commit) and the files.
if top=$(git rev-parse --show-toplevel 2>/dev/null) && [ "$(cd "$top" && pwd -P)" = "$(pwd -P)" ]
then
  from_git=1
  : "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct)}"
  commit=$(git rev-parse --short=12 HEAD)
  made_from=$commit
  if [ -n "$(git status --porcelain)" ]; then
    say "warning: the tree has changes that are not committed: these files are not $commit's"
    made_from="$commit with changes"
  fi
else
  from_git=0
  { read -r recorded && read -r recorded_time; } <packaging/source-commit 2>/dev/null || true
  if ! [[ ${recorded:-} =~ ^[0-9a-f]{40}$ && ${recorded_time:-} =~ ^[0-9]+$ ]] ||
    [ ! -f "$manifest" ]; then
    say "these sources are neither a git checkout nor unpacked from a release's source archive,"
    say "so nothing tells the commit they are: make the release from a clone of the repository"
    exit 1
  fi
  : "${SOURCE_DATE_EPOCH:=$recorded_time}"
  commit=${recorded:0:12}
  made_from=$commit
  if ! failed=$(sha256sum --quiet --strict -c "$manifest" 2>/dev/null); then
    changed=$(sed -n 's/: FAILED.*$//p' <<<"$failed")
    say "warning: files of the source archive of $commit have changed or gone, so these files"
    say "are not $commit's: ${changed//$'\n'/, }"
    made_from="$commit with changes"
  fi
  # What else stands here, but the build's own folders, the archive did not hold.
  added=$(comm -13 <(manifest_files | LC_ALL=C sort) <(find . \( -path ./build -o -path './build-*' \
    -o -path ./dist -o -path ./node_modules \) -prune -o -type f -print | sed 's|^\./||' |
    grep -vxF "$manifest" | LC_ALL=C sort))
  if [ -n "$added" ]; then
    say "warning: files that the source archive of $commit did not hold are left out of this"
    say "release's sources: ${added//$'\n'/, }"
    made_from="$commit with changes"
  fi
fi
# UTC for the times that archives write in local time (zip), and one collation for sorting.
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
umask 022
if [ "$(uname -m)" != x86_64 ]; then
  say "the release is made on an x86-64 machine: its Linux program is the machine's own build"
  exit 1
fi

# The programs: each machine's build of the one target, without the tests, configured anew each
# time (the manual pages take the commit's date then). The toolchain files hold each machine's
# options, so these are the builds that `make test-cross`, `make windows` and `make web` make.
# All are configured before any is built, so that what a release needs besides (the C
# library's source, from the network) is known to be at hand before the minutes of building.
configure() {  # NAME CMAKE_ARGUMENT...
  local name=$1
  shift
  say "configuring $name"
  tools/configure.sh "$name" "$builds/$name" -DBUILD_TESTING=OFF "$@" \
    >"$builds/$name.configure.log" 2>&1 || { cat "$builds/$name.configure.log" >&2; exit 1; }
}
build() {  # NAME TARGET
  say "building $1"
  cmake --build "$builds/$1" -j "$jobs" --target "$2" >"$builds/$1.build.log" 2>&1 ||
    { cat "$builds/$1.build.log" >&2; exit 1; }
}
mkdir -p "$builds"
# The programs of the three machines with their debugging information kept apart; the page's
# build type is the machine's own.
for machine in linux-x86_64 linux-aarch64 windows-x86_64; do
  configure "$machine" -DCMAKE_BUILD_TYPE=RelWithDebInfo
done
configure web

# The Debian package that holds the library LIBRARY as the build's compiler links it.
package_of_library() {  # BUILD LIBRARY
  local compiler file
  compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$1/CMakeCache.txt")
  file=$(readlink -f "$("$compiler" -print-file-name="$2")")
  dpkg -S "$file" | head -1 | sed 's/[:,].*//'
}
package_version() { dpkg-query -W -f='${Version}\n' "$1" | head -1; }
# The source package of a binary package, "NAME VERSION".
source_of() { dpkg-query -W -f='${source:Package} ${source:Version}\n' "$1" | head -1; }
# The Linux programs contain the GNU C Library, whose LGPL asks for its complete source with
# them: the source package that Debian built the library of each build from, its C library
# package's own source, or for a cross build's library the glibc that it names under
# Built-Using ("NAME=VERSION").
linux_builds=(linux-x86_64 linux-aarch64)
glibc_source_of() {  # BUILD
  local package source
  package=$(package_of_library "$builds/$1" libc.a)
  source=$(source_of "$package")
  case "$source" in
    "glibc "*) echo "glibc=${source#glibc }" ;;
    *) dpkg-query -W -f='${Built-Using}\n' "$package" | head -1 | tr ',' '\n' |
      sed -n 's/^ *glibc (= \(.*\))$/glibc=\1/p' ;;
  esac
}
glibc_sources=()
for build_name in "${linux_builds[@]}"; do
  wanted=$(glibc_source_of "$build_name")
  [ -n "$wanted" ] || { say "the C library of $build_name names no glibc source"; exit 1; }
  case " ${glibc_sources[*]} " in *" $wanted "*) ;; *) glibc_sources+=("$wanted") ;; esac
done
say "fetching the source of the C library from Debian's archive: ${glibc_sources[*]}"
# Kept between releases: the same files, checked again each time, need no second download.
source_cache=${XDG_CACHE_HOME:-${HOME:?}/.cache}/toe-transient/debian-sources
tools/debian-sources.sh "$source_cache" "${glibc_sources[@]}" >"$builds/glibc-source.files" \
  2>"$builds/glibc-source.log" || { cat "$builds/glibc-source.log" >&2; exit 1; }

build linux-x86_64 toe-transient
build linux-aarch64 toe-transient
build windows-x86_64 toe-transient
build web toe-transient-page

version=$(cat "$builds/linux-x86_64/packaging/version")
copyright=$(grep -m1 '^Copyright ' LICENSE)
years=$(sed -n 's/^Copyright (c) \([0-9-]*\) .*/\1/p' <<<"$copyright")
stage=$builds/stage
rm -rf "$stage" "$out"
mkdir -p "$stage" "$out"

# What an archive records of a file besides its bytes: one mode for each kind, one time.
normalize() {  # DIR
  find "$1" -type d -exec chmod 0755 {} +
  find "$1" -type f -perm /111 -exec chmod 0755 {} +
  find "$1" -type f ! -perm /111 -exec chmod 0644 {} +
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}
tar_gz() {  # PARENT NAME OUTPUT
  tar --create --format=gnu --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 \
    --numeric-owner -C "$1" "$2" | gzip -9n >"$3"
}
# A text as Windows' Notepad expects it: a byte-order mark and CR LF line ends.
windows_text() {  # FILE
  printf '\357\273\277'
  sed -e "s/@VERSION@/$version/g" -e "s/@COPYRIGHT@/$copyright/g" -e "s/@YEARS@/$years/g" \
    -e 's/$/\r/' "$1"
}
# A file with each @NAME@ replaced by its VALUE.
template() {  # FILE NAME=VALUE...
  local file=$1 expressions=() value
  shift
  for pair in "$@"; do
    # In sed's replacement \, the delimiter | and & stand for themselves only when escaped.
    value=${pair#*=}
    value=${value//\\/\\\\} value=${value//|/\\|} value=${value//&/\\&}
    expressions+=(-e "s|@${pair%%=*}@|$value|g")
  done
  sed "${expressions[@]}" "$file"
}

# The libraries each program contains, by its build: the C library, the C++ library and GCC's
# support library for Linux; those and mingw-w64's runtime and threads for Windows.
libraries_of() {  # BUILD
  case "$1" in
    *windows*) echo libstdc++.a libgcc.a libmingw32.a libwinpthread.a ;;
    *) echo libc.a libstdc++.a libgcc.a ;;
  esac
}
packages_of() {  # BUILD
  local library
  for library in $(libraries_of "$1"); do package_of_library "$1" "$library"; done | sort -u
}
glibc_archive=toe-transient-$version-glibc-source
# Where each Linux program's C library comes from, and where its source is, a line each.
c_library_lines() {
  local build package sources
  for build in "${linux_builds[@]}"; do
    package=$(package_of_library "$builds/$build" libc.a)
    sources=$(source_of "$package")
    printf '  %s: %s %s,\n    ' "$build" "$package" "$(package_version "$package")"
    case "$sources" in
      "glibc "*) printf 'from ' ;;
      *) printf 'built by Debian'"'"'s %s from ' "$sources" ;;
    esac
    printf '%s_%s.dsc\n' glibc "$(glibc_source_of "$build" | sed 's/^glibc=//; s/^[0-9]*://')"
  done
}
# THIRD-PARTY with the versions that this release contains, for the sources they ask to be had.
third_party() {
  cat THIRD-PARTY
  printf '\n\nIn this release (toe-transient %s, made from the commit %s)\n' "$version" "$made_from"
  printf '%s\n' '=========================================================================='
  local build package
  for build in linux-x86_64 linux-aarch64 windows-x86_64; do
    printf '\nThe %s program, built from these Debian packages (and their sources):\n' "$build"
    for package in $(packages_of "$builds/$build"); do
      printf '  %s %s (%s)\n' "$package" "$(package_version "$package")" "$(source_of "$package")"
    done
  done
  printf '\nThe C library of each Linux program; its complete source (Debian'"'"'s source\n'
  printf 'package: the .dsc and the files it lists) is the release file\n%s.tar:\n' \
    "$glibc_archive"
  c_library_lines
  printf '\nThe page: emscripten %s, and from package-lock.json:\n' "$(package_version emscripten)"
  # shellcheck disable=SC2016  # JavaScript's own template strings
  node -e 'const lock = require(process.argv[1]);
    for (const name of Object.keys(lock.packages[""].dependencies || {})) {
      const bundled = lock.packages[`node_modules/${name}`];
      console.log(`  ${name} ${bundled.version}, ${bundled.license} licence`);
    }' "$PWD/package-lock.json"
  printf '\n%s\n%s\n' "The source of each other Debian package named is its source package, named in" \
    "brackets: apt-get source NAME=VERSION, or Debian's snapshot archive."
}
# The complete source of the C library in the Linux programs, as Debian's source packages,
# with a note of which build links which.
glibc_source_archive() {
  local dir=$stage/$glibc_archive file
  mkdir "$dir"
  while read -r file; do cp "$file" "$dir/"; done <"$builds/glibc-source.files"
  {
    printf 'The source of the GNU C Library in the Linux programs of toe-transient %s\n' "$version"
    printf 'Исходники библиотеки GNU C в программах toe-transient %s для Linux\n\n' "$version"
    cat <<'NOTE'
The Linux programs of this release (the .deb packages and the -linux- .tar.gz archives) have
the GNU C Library (glibc) linked into them, which is under the GNU Lesser General Public
License, version 2.1 or later. This archive is its complete source, as Debian built the
library that each program links:

NOTE
    c_library_lines
    cat <<'NOTE'

Each .dsc is a Debian source package: glibc's own source (the .orig.tar.xz) with Debian's
changes and the scripts that build it (the .debian.tar.xz); the .dsc gives each file's
SHA-256, and `dpkg-source -x FILE.dsc` (package dpkg-dev) unpacks it. Whoever hands on the
Linux programs hands on this archive and toe-transient-VERSION-source.tar.gz (the program's
own source, to build it again and link it with a changed glibc) with them, or offers both at
the same place; THIRD-PARTY says the same.

Программы выпуска для Linux (пакеты .deb и архивы -linux-.tar.gz) содержат библиотеку GNU C
(glibc) по лицензии GNU LGPL 2.1 или более поздней. Этот архив — её полные исходники, из
которых Debian собрал библиотеку каждой программы (список выше): исходный пакет Debian —
файл .dsc и перечисленные в нём файлы; распаковка — `dpkg-source -x ФАЙЛ.dsc`. Кто передаёт
другим программы для Linux, передаёт с ними и этот архив, и toe-transient-ВЕРСИЯ-source.tar.gz
(исходники самой программы, чтобы собрать её заново и связать с изменённой glibc) или даёт оба
там же; то же сказано в THIRD-PARTY.
NOTE
  } >"$dir/README"
  normalize "$dir"
  tar --create --format=gnu --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 \
    --numeric-owner -C "$stage" "$glibc_archive" >"$out/$glibc_archive.tar"
}
# The texts of the terms of the libraries a program contains, as their Debian packages give
# them, and of the GNU licences those refer to.
licence_texts() {  # BUILD DIR [SUFFIX]
  local package
  mkdir -p "$2"
  for package in $(packages_of "$1"); do
    cp "/usr/share/doc/$package/copyright" "$2/$package.copyright${3:-}"
  done
  case "$1" in *windows*) ;; *) cp /usr/share/common-licenses/LGPL-2.1 "$2/LGPL-2.1${3:-}" ;; esac
  cp /usr/share/common-licenses/GPL-3 "$2/GPL-3${3:-}"
}

# The install tree of `make install` under PREFIX (within DESTDIR when given), its program
# stripped as Debian strips one: no symbols, no compiler's comment.
install_tree() {  # BUILD PREFIX [DESTDIR]
  DESTDIR=${3:-} cmake --install "$1" --prefix "$2" >/dev/null
  local strip
  strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$1/CMakeCache.txt")
  "$strip" --strip-all --remove-section=.comment --remove-section=.note "${3:-}$2/bin/toe-transient"
}

# A Linux archive: the install tree itself, to unpack and run in place or to copy into a prefix.
linux_archive() {  # ARCH
  local name=toe-transient-$version-linux-$1
  install_tree "$builds/linux-$1" "$PWD/$stage/$name"
  local doc=$stage/$name/share/doc/toe-transient
  third_party >"$doc/THIRD-PARTY"
  licence_texts "$builds/linux-$1" "$doc/licences"
  normalize "$stage/$name"
  tar_gz "$stage" "$name" "$out/$name.tar.gz"
}

# What the package depends on: nothing for a static program, else what dpkg-shlibdeps finds
# for the libraries it links, which needs those libraries installed: the machine's own kind.
depends_of() {  # PACKAGE_DIR DEBIAN_ARCH
  local program=debian/toe-transient/usr/bin/toe-transient
  (cd "$1" && readelf -d "$program" 2>/dev/null | grep -q '(NEEDED)') || return 0
  if [ "$2" != "$(dpkg --print-architecture)" ]; then
    say "the $2 program links shared libraries, whose packages only an $2 machine can tell"
    exit 1
  fi
  (cd "$1" && dpkg-shlibdeps -O -e"$program") | sed -n 's/^shlibs:Depends=//p'
}

# A Debian package: the install tree under /usr with Debian's layout (manual pages and long
# docs compressed, the package's changelog), its md5sums and its control file.
debian_package() {  # ARCH DEBIAN_ARCH
  local dir=$stage/deb-$2
  local root=$dir/debian/toe-transient
  install_tree "$builds/linux-$1" /usr "$PWD/$root"
  local doc=$root/usr/share/doc/toe-transient
  third_party >"$doc/THIRD-PARTY"
  # The GNU licences that the copyright file names are the system's, in /usr/share/common-licenses.
  gzip -9n "$root"/usr/share/man/{,ru/}man1/toe-transient.1 "$doc"/{README.md,NEWS.md,THIRD-PARTY}
  debian_changelog | gzip -9n >"$doc/changelog.gz"
  # dpkg-shlibdeps reads the source package's control file beside the package's tree, and
  # knows the tree by its DEBIAN folder.
  printf 'Source: toe-transient\n\nPackage: toe-transient\nArchitecture: any\n' \
    >"$dir/debian/control"
  mkdir "$root/DEBIAN"
  local depends
  depends=$(depends_of "$dir" "$2")
  # What lintian calls a fault unless told, each with its reason: the maintainer without an
  # address, and a static program, which is meant.
  mkdir -p "$root/usr/share/lintian/overrides"
  cp packaging/debian/lintian-overrides "$root/usr/share/lintian/overrides/toe-transient"
  if [ -z "$depends" ]; then
    cat packaging/debian/lintian-overrides.static >>"$root/usr/share/lintian/overrides/toe-transient"
  fi
  (cd "$root" && find usr -type f | sort | xargs md5sum) >"$root/DEBIAN/md5sums"
  # As dpkg-gencontrol counts it: a file's size in KiB rounded up, 1 for anything else.
  local size
  size=$(cd "$root" &&
    find . -path ./DEBIAN -prune -o \( -type f -printf '%s\n' \) -o -printf 'x\n' |
    awk '{ total += $1 == "x" ? 1 : int(($1 + 1023) / 1024) } END { print total }')
  template packaging/debian/control.in VERSION="$version" ARCHITECTURE="$2" \
    INSTALLED_SIZE="$size" DEPENDS="$depends" | sed '/^Depends: $/d' >"$root/DEBIAN/control"
  normalize "$root"
  dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$root" \
    "$out/toe-transient_${version}_$2.deb" >/dev/null
}

# The package's changelog, Debian's form of NEWS.md: an entry a version, its English items.
debian_changelog() {
  local maintainer
  maintainer=$(sed -n 's/^Maintainer: //p' packaging/debian/control.in)
  awk -v maintainer="$maintainer" '
    function close_entry() {
      flush_item()
      if (entry == "") return
      printf "\n -- %s <>  %s\n", maintainer, when
      entry = ""
    }
    /^## / {
      close_entry(); entry = $2; english = 0
      command = "date -R -u -d \"" $4 " 12:00\""; command | getline when; close(command)
      printf "%stoe-transient (%s) unstable; urgency=medium\n\n", (first++ ? "\n" : ""), entry
      next
    }
    /^In English:$/ { english = 1; next }
    # An item of NEWS.md, "- " and the lines indented under it, laid out anew within the 80
    # columns of a changelog line.
    function flush_item(   words, n, i, line) {
      if (item == "") return
      n = split(item, words, " ")
      line = "  *"
      for (i = 1; i <= n; i++) {
        if (length(line) + 1 + length(words[i]) > 78) { print line; line = "   " }
        line = line " " words[i]
      }
      print line
      item = ""
    }
    entry != "" && english && /^- / { flush_item(); item = substr($0, 3); next }
    entry != "" && english && /^  [^ ]/ { item = item " " substr($0, 3); next }
    { flush_item() }
    END { flush_item(); close_entry() }' NEWS.md
}

# A manual page as plain text, as man shows it in a terminal 80 columns wide, without the
# overstrikes that make its bold and underlined words there.
manual_text() {  # PAGE
  mandoc -T utf8 -O width=78 "$1" | sed 's/.\x08//g'
}

# The Windows archive: the program, the user's guide and the manual, the licence, the parts of
# others with their terms, the changes, how to report a fault and the copyright, each a text as
# Notepad opens it (Windows has no man to read the manual's pages).
windows_archive() {
  local name=toe-transient-$version-windows-x86_64
  local dir=$stage/$name
  mkdir "$dir"
  cp "$builds/windows-x86_64/toe-transient.exe" "$dir/"
  windows_text packaging/windows/README.txt >"$dir/README.txt"
  manual_text "$builds/linux-x86_64/man/ru/man1/toe-transient.1" >"$stage/MANUAL-ru"
  windows_text "$stage/MANUAL-ru" >"$dir/MANUAL-ru.txt"
  manual_text "$builds/linux-x86_64/man/man1/toe-transient.1" >"$stage/MANUAL-en"
  windows_text "$stage/MANUAL-en" >"$dir/MANUAL-en.txt"
  windows_text packaging/windows/copyright.txt >"$dir/copyright.txt"
  windows_text LICENSE >"$dir/LICENSE.txt"
  windows_text NEWS.md >"$dir/NEWS.txt"
  windows_text SUPPORT.md >"$dir/SUPPORT.txt"
  third_party >"$stage/THIRD-PARTY.windows"
  windows_text "$stage/THIRD-PARTY.windows" >"$dir/THIRD-PARTY.txt"
  licence_texts "$builds/windows-x86_64" "$stage/licences"
  mkdir "$dir/licences"
  for text in "$stage"/licences/*; do windows_text "$text" >"$dir/licences/${text##*/}.txt"; done
  normalize "$dir"
  local zip=$PWD/$out/$name.zip
  # -X: no owner and no extra times, only the modes and the (UTC) time of each entry.
  (cd "$stage" && find "$name" | sort | zip -X -9 -q -@ "$zip")
}

# The sources of this release, which the LGPL of the Linux programs' C library asks to be at
# hand: the commit's files as git archive gives them (packaging/source-commit filled in with the
# commit and its time), or in a tree unpacked from such an archive the files it held, as they
# are now; each listed with its SHA-256, for a build from them to tell whether they have changed.
source_archive() {
  local name=toe-transient-$version
  local tree=$stage/$name file
  mkdir "$tree"
  if [ "$from_git" = 1 ]; then
    git archive --format=tar HEAD | tar -x -C "$tree"
    (cd "$tree" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | xargs -d '\n' sha256sum) \
      >"$stage/manifest"
    mv "$stage/manifest" "$tree/$manifest"
  else
    while IFS= read -r file; do
      if [ -f "$file" ]; then cp -p --parents -- "$file" "$tree/"; fi
    done < <(manifest_files)
    cp "$manifest" "$tree/$manifest"
  fi
  normalize "$tree"
  tar_gz "$stage" "$name" "$out/$name-source.tar.gz"
}

say "packing"
source_archive
glibc_source_archive
linux_archive x86_64
linux_archive aarch64
debian_package x86_64 amd64
debian_package aarch64 arm64
windows_archive
cp "$builds/web/toe-transient.html" "$out/toe-transient-$version.html"
# Written beside dist/ first, so that the list does not take in the file being written.
(cd "$out" && sha256sum -- * | sort -k 2) >"$stage/SHA256SUMS"
mv "$stage/SHA256SUMS" "$out/SHA256SUMS"
# What dist/ was made from, for tools/check-reproducible.sh (outside dist/, which holds only
# the release's files).
echo "$made_from" >"$builds/made-from"

say "$out/ for $made_from in $((SECONDS - started)) s:"
(cd "$out" && stat -c '%s %n' -- * | awk '{ printf "  %9d  %s\n", $1, $2 }') >&2
