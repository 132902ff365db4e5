# The web page's build, with Debian's emscripten (package emscripten), whose own toolchain
# description this extends with what Debian's packaging leaves to its user: its JavaScript
# tools run on the system's node, which finds Debian's node modules (acorn among them) only
# through NODE_PATH. Every step that runs them gets it here, so the build needs nothing set
# in the environment.
set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten CACHE PATH "Where Debian installs emscripten")
# The notices of the runtime that a compiled program holds, for the page to carry.
set(TOE_EMSCRIPTEN_COPYRIGHT /usr/share/doc/emscripten/copyright CACHE FILEPATH
    "Debian's copyright file of emscripten")
set(TOE_MUSL_COPYRIGHT ${EMSCRIPTEN_ROOT_PATH}/system/lib/libc/musl/COPYRIGHT CACHE FILEPATH
    "musl's notice, as emscripten carries it")
set(TOE_EMSCRIPTEN_NODE_PATH /usr/share/nodejs CACHE PATH "Debian's node modules")
set(ENV{NODE_PATH} ${TOE_EMSCRIPTEN_NODE_PATH})  # the compiler checks while configuring
include(${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${TOE_EMSCRIPTEN_NODE_PATH})

# The program's run-time stops and its break key are C++ exceptions, which emscripten builds
# only when asked, in the compiler and in the linker alike.
set(CMAKE_CXX_FLAGS_INIT -fexceptions)
set(CMAKE_EXE_LINKER_FLAGS_INIT -fexceptions)
