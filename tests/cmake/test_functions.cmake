# The ways a test is made, the same for the native build, the Windows build under Wine and the
# other machines' builds under their emulators. Before this is included, TOE_GTEST_MAIN names
# GoogleTest's main library of the build: the system's, or the one built from its sources.
set(TOE_TESTS_DIR ${PROJECT_SOURCE_DIR}/tests)
# The whole runs: typed keys, the screen text and the exit status of each.
set(TOE_TRANSCRIPTS ${TOE_TESTS_DIR}/whole_run/transcripts)

# The unit tests, which need nothing of the operating system, as the program `target`.
function(toe_unit_tests target)
  file(GLOB sources CONFIGURE_DEPENDS ${TOE_TESTS_DIR}/unit/*_test.cpp)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE toe_grading toe_dialogue toe_waveforms toe_schematic
                                          toe_console_platform ${TOE_GTEST_MAIN} toe_warnings)
endfunction()

# A GoogleTest program that starts the built program through the harness of tests/support/: it
# is told where the program, the sources, its own build folder and the transcripts are, and is
# built after the program.
#   toe_program_test(TARGET SOURCES file... [LIBRARIES library...] [TIMEOUT seconds]
#                    [RUNNER command... TEST_NAME name])
# Without RUNNER each of its tests is a test of its own; with RUNNER the program runs whole, as
# one test, under that command (Wine, a console of its own).
function(toe_program_test target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "TIMEOUT;TEST_NAME" "SOURCES;LIBRARIES;RUNNER")
  add_executable(${target} ${ARG_SOURCES})
  target_compile_definitions(${target} PRIVATE TOE_PROGRAM="$<TARGET_FILE:toe-transient>"
                                               TOE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               TOE_BINARY_DIR="${PROJECT_BINARY_DIR}"
                                               TOE_TRANSCRIPTS="${TOE_TRANSCRIPTS}")
  # The one harness that runs the program, and the tests' shared helpers.
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} toe_test_support ${TOE_GTEST_MAIN}
                                          toe_warnings)
  add_dependencies(${target} toe-transient)
  if(ARG_RUNNER)
    add_test(NAME ${ARG_TEST_NAME} COMMAND ${ARG_RUNNER} $<TARGET_FILE:${target}>)
  elseif(ARG_TIMEOUT)
    gtest_discover_tests(${target} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  else()
    gtest_discover_tests(${target})
  endif()
endfunction()

# One test a transcript: its keys typed into the program that COMMAND starts, the screen text
# and the exit status compared byte for byte.
#   toe_transcript_tests(PREFIX COMMAND...)
function(toe_transcript_tests prefix)
  file(GLOB transcript_keys CONFIGURE_DEPENDS ${TOE_TRANSCRIPTS}/*.keys)
  foreach(keys ${transcript_keys})
    get_filename_component(name ${keys} NAME_WE)
    add_test(NAME ${prefix}transcript.${name}
             COMMAND ${TOE_TESTS_DIR}/whole_run/run_transcript.sh ${TOE_TRANSCRIPTS} ${name}
                     ${ARGN})
  endforeach()
endfunction()

# The program that COMMAND starts against the x86-64 Linux build, on generated circuits and the
# transcripts' keys, byte for byte; WITH_FILES compares the graph and the table too.
#   toe_same_as_linux_test(NAME LINUX_PROGRAM [WITH_FILES] COMMAND...)
function(toe_same_as_linux_test name linux_program)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "WITH_FILES" "" "COMMAND")
  set(with_files)
  if(ARG_WITH_FILES)
    set(with_files --with-files)
  endif()
  add_test(NAME ${name}
           COMMAND ${TOE_TESTS_DIR}/whole_run/same_as_linux.sh ${with_files} 1000 ${linux_program}
                   ${ARG_COMMAND})
endfunction()
