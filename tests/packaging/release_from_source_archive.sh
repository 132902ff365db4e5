#!/usr/bin/env bash
# The release's source archive is the whole of its sources: unpacked in a folder of its own,
# which is no git checkout, `make dist` makes the release again, every file byte for byte the
# same as dist/ (its own source archive included), the commit named from what the archive
# recorded. Run after `make dist`, from the checkout that made it.
#   release_from_source_archive.sh DIST_DIR
set -u
dist=$(cd "$1" && pwd)
version=$(sed -n 's/^toe-transient-\(.*\)-source\.tar\.gz$/\1/p' <(ls "$dist"))
[ -n "$version" ] || { echo "no source archive in $dist"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tar -xzf "$dist/toe-transient-$version-source.tar.gz" -C "$scratch"
sources=$scratch/toe-transient-$version
[ ! -e "$sources/.git" ] || { echo "the source archive holds a .git"; exit 1; }

echo "release_from_source_archive: making the release again in $sources"
(cd "$sources" && make dist) >"$scratch/dist.log" 2>&1 || {
  cat "$scratch/dist.log"
  echo "FAILED: make dist in the unpacked source archive"
  exit 1
}
if grep -q 'warning' "$scratch/dist.log"; then
  grep 'warning' "$scratch/dist.log"
  echo "FAILED: make dist in the unpacked source archive warns of changed sources"
  exit 1
fi
if diff "$dist/SHA256SUMS" "$sources/dist/SHA256SUMS"; then
  echo "release_from_source_archive: the same files, byte for byte"
else
  echo "FAILED: the release made from the source archive (>) differs from dist/ (<)"
  exit 1
fi
