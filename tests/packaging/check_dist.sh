#!/usr/bin/env bash
# The release files as a user gets them: each package installed into a scratch folder (a
# Debian package by dpkg, into a root of its own), its program run on both examples of
# tests/whole_run/transcripts/ byte for byte (the ARM one under qemu, the Windows one under Wine from the
# folder its archive unpacks to); lintian on the Debian packages, the manual pages linted, the
# checksums checked.
#   check_dist.sh DIST_DIR VERSION
set -u
here=$(cd "$(dirname "$0")" && pwd)
tests=$(dirname "$here")
dist=$(cd "$1" && pwd) version=$2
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
same_version() {  # WHAT COMMAND...
  local what=$1 said
  shift
  said=$("$@" --version | tr -d '\r')
  [ "$said" = "toe-transient $version" ] || fail "$what says \"$said\", not toe-transient $version"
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
has_files dist/ "$dist" SHA256SUMS "toe-transient-$version.html" \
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
share/doc/toe-transient/changelog.gz share/doc/toe-transient/copyright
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
    files="$debian_files share/lintian/overrides/toe-transient"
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
  lints "$root"/usr/share/man/{,ru/}man1/toe-transient.1.gz
  # No error (an override stands only where the package says why); the whole output is shown.
  lintian -I -E --pedantic --show-overrides "$deb" 2>/dev/null | sed 's/^/  lintian: /'
  if lintian --fail-on error "$deb" >/dev/null 2>&1; then pass "lintian $name: no error"; else
    fail "lintian reports an error on $name"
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
  has_files "$name.tar.gz" "$scratch/$name" bin/toe-transient share/doc/toe-transient/README.md \
    share/doc/toe-transient/copyright share/man/man1/toe-transient.1 \
    share/man/ru/man1/toe-transient.1
  run=("$scratch/$name/bin/toe-transient")
  [ "$arch" = aarch64 ] && run=(qemu-aarch64 "${run[@]}")
  same_version "$name's program" "${run[@]}"
  runs_examples "$name's program" "${run[@]}"
  lints "$scratch/$name"/share/man/{,ru/}man1/toe-transient.1
done

# The Windows archive: run from the folder it unpacks to, as a double click would.
name=toe-transient-$version-windows-x86_64
unzip -q "$dist/$name.zip" -d "$scratch" || fail "unpacking $name.zip"
has_files "$name.zip" "$scratch/$name" toe-transient.exe README.txt copyright.txt
for text in README.txt copyright.txt; do
  [ "$(head -c 3 "$scratch/$name/$text" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    fail "$text does not start with a byte-order mark, as Notepad wants"
  ! grep -q $'[^\r]$' "$scratch/$name/$text" || fail "$text has a line not ended by CR LF"
done
grep -q "toe-transient $version" "$scratch/$name/README.txt" || fail "README.txt names no version"
resource=$(x86_64-w64-mingw32-windres -i "$scratch/$name/toe-transient.exe" -O rc 2>&1)
IFS=. read -r major minor patch <<<"$version"
for line in "FILEVERSION $major, $minor, $patch, 0" "\"ProductVersion\", \"$version\"" \
  '"ProductName", "toe-transient"' '"FileDescription", "The transient of'; do
  grep -qF "$line" <<<"$resource" || fail "the .exe's version resource lacks $line"
done
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || wine=wine
wine_run=("$tests/windows/wine.sh" "$wine" "$scratch/wine-prefix")
(
  cd "$scratch/$name" || exit 1
  same_version "the .exe" "${wine_run[@]}" ./toe-transient.exe
  runs_examples "the .exe, from its folder, under Wine" "${wine_run[@]}" ./toe-transient.exe
  exit "$failed"
) || failed=1

# The page.
head -c 15 "$dist/toe-transient-$version.html" | grep -qi '^<!doctype html>' ||
  fail "toe-transient-$version.html is not an HTML page"

if [ "$failed" = 0 ]; then echo "the release files are whole"; fi
exit "$failed"
