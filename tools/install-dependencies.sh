#!/usr/bin/env bash
# Installs, on Debian or Ubuntu, the packages that a make target needs and the machine lacks,
# and says in one line what it installs and why. The one list of the project's packages:
# the Makefile calls this before building, and CI calls it with `ci` for everything it runs.
#
#   tools/install-dependencies.sh GROUP...
#
# GROUP is a make target's need: run, test, windows, cross, web, office, fuzz, lint, clang,
# bench, dist, test-dist, or ci (all).
set -euo pipefail

# group | package | present when (a command on the PATH, or "pkg" for an installed package) | why
PACKAGES='
run     | g++                          | g++                           | the C++ compiler
run     | cmake                        | cmake                         | the build
run     | make                         | make                          | the build
test    | libgtest-dev                 | pkg                           | GoogleTest, for the unit tests
test    | locales                      | localedef                     | a code page 866 locale, for a terminal test
test    | libmpfr-dev                  | pkg                           | MPFR, the reference for sine, cosine and arctangent
test    | librsvg2-bin                 | rsvg-convert                  | rendering the graphs, to check them
test    | mandoc                       | mandoc                        | linting the manual pages
test    | python3                      | python3                       | a standard CSV reader, to read the English table
test    | desktop-file-utils           | desktop-file-validate         | checking the entry of the applications menu
windows | g++-mingw-w64-x86-64-posix   | x86_64-w64-mingw32-g++-posix  | the Windows cross compiler
windows | googletest                   | pkg                           | GoogleTest sources, built for Windows
windows | wine                         | wine                          | running the Windows tests
windows | wine64                       | pkg                           | running the Windows tests
windows | locales                      | pkg                           | English and Russian locales, for Wine to run under each
cross   | g++-aarch64-linux-gnu        | aarch64-linux-gnu-g++         | the 64-bit ARM cross compiler
cross   | g++-s390x-linux-gnu          | s390x-linux-gnu-g++           | the big-endian s390x cross compiler
cross   | googletest                   | pkg                           | GoogleTest sources, built for the other machines
cross   | qemu-user                    | qemu-aarch64                  | running the builds for the other machines
web     | emscripten                   | emcc                          | compiling to WebAssembly
web     | chromium                     | chromium                      | the browser tests
web     | nodejs                       | node                          | building the page and running its tests
web     | npm                          | npm                           | the terminal widget of the page, as package-lock.json pins it
office  | libreoffice-draw             | pkg                           | drawing the graphs as LibreOffice Draw does
office  | libreoffice-writer           | pkg                           | the graphs placed in a Writer document
office  | libreoffice-calc             | pkg                           | the tables opened in Calc
office  | poppler-utils                | pdftotext                     | reading back the text that LibreOffice laid out
office  | python3                      | python3                       | checking that text
fuzz    | clang                        | clang++                       | libFuzzer and the clang build
fuzz    | libclang-rt-dev              | pkg                           | libFuzzer and the sanitizers runtime for clang
lint    | clang-format                 | clang-format                  | checking the layout of the sources
lint    | nodejs                       | node                          | running ESLint over the scripts
lint    | npm                          | npm                           | ESLint, as package-lock.json pins it
lint    | shellcheck                   | shellcheck                    | checking the shell scripts
clang   | clang                        | clang++                       | the clang build
bench   | valgrind                     | valgrind                      | counting instructions
bench   | locales                      | localedef                     | a code page 866 locale, for a run under it
bench   | time                         | pkg                           | the peak memory of a run
dist    | g++-mingw-w64-x86-64-posix   | x86_64-w64-mingw32-g++-posix  | the Windows program of a release
dist    | g++-aarch64-linux-gnu        | aarch64-linux-gnu-g++         | the ARM program of a release
dist    | emscripten                   | emcc                          | the web page of a release
dist    | nodejs                       | node                          | the web page of a release
dist    | zip                          | zip                           | the Windows archive of a release
dist    | mandoc                       | mandoc                        | the manual as texts in the Windows archive
dist    | dpkg-dev                     | dpkg-shlibdeps                | the Depends of the Debian packages
dist    | npm                          | npm                           | the terminal widget of the page, as package-lock.json pins it
dist    | git                          | git                           | the commit the release is made from, and its sources
dist    | apt                          | apt-get                       | the source of the C library, from the Debian archive
test-dist | lintian                    | lintian                       | checking the Debian packages
test-dist | mandoc                     | mandoc                        | linting the manual pages
test-dist | wine                       | wine                          | running the Windows program of a release
test-dist | wine64                     | pkg                           | running the Windows program of a release
test-dist | qemu-user                  | qemu-aarch64                  | running the ARM program of a release
test-dist | faketime                   | faketime                      | a second release days later, the same bytes
test-dist | strace                     | strace                        | the programs that a release runs, to check them
test-dist | python3                    | python3                       | checking those programs against the packages of the group
test-dist | desktop-file-utils         | desktop-file-validate         | checking the entry of the applications menu
'

wanted=" $* "
case "$wanted" in *" ci "*) wanted=" run test windows cross web office fuzz lint clang bench dist test-dist " ;; esac
case "$wanted" in *" test "*) wanted="$wanted run " ;; esac

trim() { local text=${1#"${1%%[![:space:]]*}"}; echo "${text%"${text##*[![:space:]]}"}"; }

missing=() reasons=()
while IFS='|' read -r group package present why; do
  group=$(trim "$group") package=$(trim "$package") present=$(trim "$present") why=$(trim "$why")
  [ -n "$group" ] || continue
  case "$wanted" in *" $group "*) ;; *) continue ;; esac
  case " ${missing[*]} " in *" $package "*) continue ;; esac
  if [ "$present" = pkg ]; then
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" && continue
  else
    # A compiler named by CXX stands for g++.
    [ "$package" = g++ ] && [ -n "${CXX:-}" ] && present=$CXX
    command -v "$present" >/dev/null 2>&1 && continue
  fi
  missing+=("$package")
  reasons+=("$package ($why)")
done <<<"$PACKAGES"

[ ${#missing[@]} -gt 0 ] || exit 0

if ! command -v apt-get >/dev/null 2>&1; then
  echo "missing: ${missing[*]}; there is no apt-get here: install them with the system's package manager" >&2
  exit 1
fi
if [ "$(id -u)" = 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "missing: ${missing[*]}; installing them needs root (or sudo): apt-get install ${missing[*]}" >&2
  exit 1
fi
(IFS=,; echo "installing what the build needs: ${reasons[*]}" | sed 's/,/, /g')
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
