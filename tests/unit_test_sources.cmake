# The unit tests that need nothing of the operating system: run on Linux, and under Wine on
# the Windows build.
set(UNIT_TEST_SOURCES
  ${CMAKE_SOURCE_DIR}/tests/real48_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/double_conversion_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/decimal_digits_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/fast_decimal_digits_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/sixteen_digits_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/number_format_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/number_parser_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/number_input_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/extended_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/text_encoding_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/circuit_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/trigonometry_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/waveforms_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/fixed_decimals_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/csv_pieces_test.cpp
)
