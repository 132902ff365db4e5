# What the cross builds for other Linux machines share; included by their toolchain files,
# which set TOE_CROSS_TRIPLET (the compiler's prefix) and TOE_CROSS_QEMU (the emulator).
find_program(CMAKE_CXX_COMPILER NAMES ${TOE_CROSS_TRIPLET}-g++ REQUIRED)
# GoogleTest's build asks for a C compiler as well.
find_program(CMAKE_C_COMPILER NAMES ${TOE_CROSS_TRIPLET}-gcc REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/${TOE_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Linked statically, so that qemu-user runs a program without the other machine's loader and
# libraries. Only the tests need the emulator (tests/cross/ looks for it), so that a release
# builds on a machine without it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
