# Cross build for 64-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-x86-64-posix).
# The posix thread model, because GoogleTest needs std::mutex; its pthread runtime is linked
# in statically like the rest, so the program still needs no DLL of its own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${MINGW_PREFIX}-g++-posix
                                      ${MINGW_PREFIX}-g++ REQUIRED)
# GoogleTest's build asks for a C compiler as well.
find_program(CMAKE_C_COMPILER NAMES ${MINGW_PREFIX}-gcc-posix
                                    ${MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One .exe that a student copies and starts: the C and C++ runtimes are linked in, so it needs
# no DLL beyond those of Windows itself.
# Stripped: Windows has no use for the DWARF debugging data, which would triple the size. No time
# of linking in the header, so that the same sources give the same .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -static-libgcc -static-libstdc++ -s -Wl,--no-insert-timestamp")
