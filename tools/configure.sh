#!/usr/bin/env bash
# Configures a build folder of the program for one machine: the toolchain file that holds the
# machine's compilers and options, and the build type that machine's program is made with where
# it has its own. The Makefile's targets and the release both configure through this, so that
# what the tests build is what the release ships.
#   tools/configure.sh MACHINE FOLDER [CMAKE_ARGUMENT...]   (FOLDER from the sources' top)
# MACHINE: linux-x86_64 (this machine's g++), linux-aarch64, linux-s390x, windows-x86_64, web.
set -euo pipefail
cd "$(dirname "$0")/.."
machine=$1 folder=$2
shift 2
case $machine in
  linux-x86_64) own=(-DCMAKE_CXX_COMPILER=g++) ;;
  linux-aarch64 | linux-s390x) own=(-DCMAKE_TOOLCHAIN_FILE="cmake/${machine#linux-}-linux-gnu.cmake") ;;
  windows-x86_64) own=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake) ;;
  # Built for size: the page is downloaded whole before it runs.
  web) own=(-DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=MinSizeRel) ;;
  *) echo "configure.sh: no machine \"$machine\"" >&2; exit 2 ;;
esac
exec cmake -S . -B "$folder" "${own[@]}" "$@"
