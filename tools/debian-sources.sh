#!/usr/bin/env bash
# Fetches Debian source packages from Debian's archive into FOLDER and names their files: for
# each NAME=VERSION, its .dsc and the files the .dsc lists, one a line. apt-get fetches them,
# with a setup of its own (its lists and cache inside FOLDER, the system's untouched), so that
# each file is checked against the archive's signed index; each is then checked again against
# the SHA-256 that its .dsc gives. What FOLDER holds already is checked and not fetched again,
# so that a second release, or one without the network, costs nothing more.
#   tools/debian-sources.sh FOLDER NAME=VERSION...
set -euo pipefail
say() { echo "debian-sources: $*" >&2; }
[ $# -ge 2 ] || { say "usage: tools/debian-sources.sh FOLDER NAME=VERSION..."; exit 2; }
folder=$1
shift

# The archive of the system that the release is built on, whose packages the programs link.
# shellcheck disable=SC1091  # the system's own file
. /etc/os-release
if [ "${ID:-}" != debian ] || [ -z "${VERSION_CODENAME:-}" ]; then
  say "the release is built on Debian, whose archive holds the sources of the libraries it" \
    "links; this system is ${PRETTY_NAME:-unknown}"
  exit 1
fi
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -r "$keyring" ] || { say "no $keyring (package debian-archive-keyring)"; exit 1; }

mkdir -p "$folder/apt/lists/partial" "$folder/apt/cache/archives/partial" "$folder/apt/parts" \
  "$folder/files"
folder=$(cd "$folder" && pwd)
{
  for suite in "$VERSION_CODENAME" "$VERSION_CODENAME-updates"; do
    echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian $suite main"
  done
  echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian-security" \
    "$VERSION_CODENAME-security main"
} >"$folder/apt/sources.list"
# The system's settings stand (a proxy, say), but not its hooks after an update, which tend the
# system's own lists (the application catalogue's, the package manager's).
cat >"$folder/apt/apt.conf" <<'CONF'
#clear APT::Update::Post-Invoke-Success;
#clear APT::Update::Post-Invoke;
CONF
apt=(apt-get -q -c "$folder/apt/apt.conf" -o "Dir::Etc::SourceList=$folder/apt/sources.list"
  -o "Dir::Etc::SourceParts=$folder/apt/parts" -o "Dir::Etc::Preferences=/dev/null"
  -o "Dir::Etc::PreferencesParts=$folder/apt/parts" -o "Dir::State::Lists=$folder/apt/lists"
  -o "Dir::Cache=$folder/apt/cache")

# Without the network the lists of an earlier run serve, and the files fetched then.
"${apt[@]}" update >&2 ||
  say "warning: Debian's archive did not answer; the lists and files of an earlier run are used"
(cd "$folder/files" && "${apt[@]}" source --download-only "$@" >&2) || {
  say "Debian's archive gives no source package $* (a package newer than the system's may"
  say "have replaced it there: upgrade the system's packages, then make the release again)"
  exit 1
}

# The files of a .dsc, from its Checksums-Sha256 field: "HASH SIZE NAME" lines after it.
dsc_files() {  # DSC
  awk '/^Checksums-Sha256:/ { inside = 1; next } inside && /^ / { print $1 "  " $3; next }
       { inside = 0 }' "$1"
}
for wanted in "$@"; do
  name=${wanted%%=*} version=${wanted#*=}
  dsc=${name}_${version#*:}.dsc
  [ -f "$folder/files/$dsc" ] || { say "apt-get fetched no $dsc"; exit 1; }
  listed=$(dsc_files "$folder/files/$dsc")
  [ -n "$listed" ] || { say "$dsc lists no file"; exit 1; }
  (cd "$folder/files" && sha256sum --quiet --strict -c - <<<"$listed" >&2) ||
    { say "a file of $dsc does not match its checksum"; exit 1; }
  echo "$folder/files/$dsc"
  awk -v folder="$folder/files" '{ print folder "/" $2 }' <<<"$listed"
done
