# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu, run under qemu-user.
# A machine unlike x86-64 (no x87 unit, a 128-bit quadruple type as C's widest float, plain
# char unsigned), so that the report's digits are seen to come from the program's own
# arithmetic alone.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TOE_CROSS_TRIPLET aarch64-linux-gnu)
set(TOE_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-under-qemu.cmake)
