#!/usr/bin/env bash
# Shows that the release is reproducible: makes it again from a fresh clone of the same commit,
# in another folder, three days later (through faketime), under another time zone and umask,
# and compares the SHA256SUMS of that release with those of dist/.
#   tools/check-reproducible.sh [--trace FILE]   (after `make dist`; `make test-dist` runs both)
# --trace writes into FILE every program that the second release ran (strace), for the check
# that `make dist` needs nothing its packages' group does not install.
set -euo pipefail
trace=
if [ "${1-}" = --trace ]; then
  trace=$(realpath -m "$2")
  shift 2
fi
cd "$(dirname "$0")/.."
if [ ! -f dist/SHA256SUMS ]; then
  echo "check-reproducible: no dist/SHA256SUMS: run make dist first" >&2
  exit 1
fi
if [ -n "$(git status --porcelain)" ]; then
  echo "check-reproducible: the tree has changes that are not committed, so a clone of its" \
    "commit would not be the sources of dist/: commit them first" >&2
  exit 1
fi
made_from=$(cat build-dist/made-from 2>/dev/null || echo "an unknown tree")
if [ "$made_from" != "$(git rev-parse --short=12 HEAD)" ]; then
  echo "check-reproducible: dist/ was made from $made_from, not from the commit checked out:" \
    "run make dist again" >&2
  exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
checkout=$scratch/another-checkout
git clone --quiet --no-hardlinks . "$checkout"
git -C "$checkout" checkout --quiet "$(git rev-parse HEAD)"

later=()
if command -v faketime >/dev/null; then
  later=(faketime -f +3d)
else
  echo "check-reproducible: no faketime (package faketime): the second release is made today"
fi
traced=()
if [ -n "$trace" ]; then
  # Only the programs started: each start is a line, and nothing slows the builds but that.
  # The search path is a fresh system's, so that the programs traced are the system's, not
  # those that a user's own tools (a version manager's shims) put first.
  traced=(env PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    strace -f -qq -e trace=execve -e signal=none -o "$trace")
fi
echo "check-reproducible: making the release again in $checkout"
(
  cd "$checkout"
  umask 027
  TZ=Asia/Vladivostok "${later[@]}" "${traced[@]}" make dist >"$scratch/dist.log" 2>&1
) || { cat "$scratch/dist.log"; exit 1; }

if diff dist/SHA256SUMS "$checkout/dist/SHA256SUMS"; then
  echo "check-reproducible: the same files, byte for byte:"
  cat dist/SHA256SUMS
else
  echo "check-reproducible: the files differ (< dist/, > the second release)"
  exit 1
fi
