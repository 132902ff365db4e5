# The Windows build of the program: the console layer's POSIX files give way to Windows files
# that implement the same interfaces; everything above the console is the same source.
set(POSIX_CONSOLE_SOURCES
  console/screen_writer.cpp         # read, write and poll on descriptors
  console/break_key.cpp             # SIGINT
  console/iconv_text_encoding.cpp   # nl_langinfo and iconv
  console/raw_terminal_mode.cpp     # termios
  console/terminal_console.cpp      # a POSIX terminal
  console/make_console.cpp          # chooses among the POSIX consoles
)
set(WINDOWS_CONSOLE_SOURCES
  console/windows_screen_writer.cpp
  console/windows_break_key.cpp
  console/windows_text_encoding.cpp
  console/windows_console.cpp
  console/windows_extended_precision.cpp
  console/windows_make_console.cpp
)
get_target_property(core_sources toe_core SOURCES)
list(REMOVE_ITEM core_sources ${POSIX_CONSOLE_SOURCES})
set_property(TARGET toe_core PROPERTY SOURCES ${core_sources} ${WINDOWS_CONSOLE_SOURCES})
# windows.h without its min and max macros and its rarely used parts; the calls used are those
# of Windows 7 and later.
target_compile_definitions(toe_core PUBLIC NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)
