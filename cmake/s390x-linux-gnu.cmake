# Cross build for IBM Z Linux (s390x) with Debian's g++-s390x-linux-gnu, run under qemu-user.
# The one big-endian 64-bit machine that Debian still builds for: a byte order opposite to
# x86-64's shows any place where a value's bytes are taken from memory instead of by arithmetic.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TOE_CROSS_TRIPLET s390x-linux-gnu)
set(TOE_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-under-qemu.cmake)
