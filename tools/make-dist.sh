#!/usr/bin/env bash
# Makes the release files in dist/ from the checked-out commit: the Debian packages for amd64
# and arm64, the Linux archives for x86_64 and aarch64, the Windows archive, the web page, and
# SHA256SUMS of them all.
#
# The same commit gives the same bytes on any day and in any folder: every time in the files is
# the commit's (SOURCE_DATE_EPOCH), the builds keep the checkout's path out of the programs, and
# each archive lists its files in one order, with one owner and fixed modes.
#
#   tools/make-dist.sh          (as `make dist`; JOBS sets how many compilers run at once)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
builds=build-dist  # a build folder for each machine, and the trees the packages are made from
out=dist
started=$SECONDS

say() { echo "make-dist: $*" >&2; }
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    { say "not a git checkout: set SOURCE_DATE_EPOCH to the release's time"; exit 1; }
fi
# UTC for the times that archives write in local time (zip), and one collation for sorting.
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
umask 022
commit=$(git rev-parse --short=12 HEAD 2>/dev/null || echo unknown)
made_from=$commit
if [ -n "$(git status --porcelain 2>/dev/null)" ]; then
  say "warning: the tree has changes that are not committed: these files are not $commit's"
  made_from="$commit with changes"
fi
if [ "$(uname -m)" != x86_64 ]; then
  say "the release is made on an x86-64 machine: its Linux program is the machine's own build"
  exit 1
fi

# The programs: each machine's build of the one target, without the tests, configured anew each
# time (the manual pages take the commit's date then). The toolchain files hold each machine's
# options, so these are the builds that `make test-cross`, `make windows` and `make web` make.
build() {  # NAME TARGET CMAKE_ARGUMENT...
  local name=$1 target=$2
  shift 2
  say "building $name"
  cmake -S . -B "$builds/$name" -DBUILD_TESTING=OFF "$@" >"$builds/$name.configure.log" 2>&1 ||
    { cat "$builds/$name.configure.log" >&2; exit 1; }
  cmake --build "$builds/$name" -j "$jobs" --target "$target" >"$builds/$name.build.log" 2>&1 ||
    { cat "$builds/$name.build.log" >&2; exit 1; }
}
mkdir -p "$builds"
build linux-x86_64 toe-transient -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
build linux-aarch64 toe-transient -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
build windows-x86_64 toe-transient -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
build web toe-transient-page -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake \
  -DCMAKE_BUILD_TYPE=Release

version=$(cat "$builds/linux-x86_64/packaging/version")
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
  sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$1"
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
  gzip -9n "$root"/usr/share/man/{,ru/}man1/toe-transient.1 "$doc/README.md"
  local maintainer
  maintainer=$(sed -n 's/^Maintainer: //p' packaging/debian/control.in)
  template packaging/debian/changelog.in VERSION="$version" COMMIT="$commit" \
    MAINTAINER="$maintainer" DATE="$(date -R -d "@$SOURCE_DATE_EPOCH")" |
    gzip -9n >"$doc/changelog.gz"
  # dpkg-shlibdeps reads the source package's control file beside the package's tree, and
  # knows the tree by its DEBIAN folder.
  printf 'Source: toe-transient\n\nPackage: toe-transient\nArchitecture: any\n' \
    >"$dir/debian/control"
  mkdir "$root/DEBIAN"
  local depends
  depends=$(depends_of "$dir" "$2")
  # A static program is what lintian calls a bug unless told: here it is meant.
  if [ -z "$depends" ]; then
    mkdir -p "$root/usr/share/lintian/overrides"
    cp packaging/debian/lintian-overrides.static "$root/usr/share/lintian/overrides/toe-transient"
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

# The Windows archive: the program, a README for its users, the copyright file.
windows_archive() {
  local name=toe-transient-$version-windows-x86_64
  mkdir "$stage/$name"
  cp "$builds/windows-x86_64/toe-transient.exe" "$stage/$name/"
  windows_text packaging/windows/README.txt >"$stage/$name/README.txt"
  windows_text "$builds/linux-x86_64/packaging/copyright" >"$stage/$name/copyright.txt"
  normalize "$stage/$name"
  local zip=$PWD/$out/$name.zip
  # -X: no owner and no extra times, only the modes and the (UTC) time of each entry.
  (cd "$stage" && find "$name" | sort | zip -X -9 -q -@ "$zip")
}

say "packing"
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

say "$out/ for $commit in $((SECONDS - started)) s:"
(cd "$out" && stat -c '%s %n' -- * | awk '{ printf "  %9d  %s\n", $1, $2 }') >&2
