# The text of --version, made at each build, since the commit changes without a new configure:
# the version, the commit the program is built from, the licence's lines from LICENSE, and for
# a program that has the GNU C Library linked into it, that library's holder and licence.
# Written only when it differs, so that an unchanged commit rebuilds nothing.
#   cmake -DSOURCE_DIR=DIR -DVERSION=X.Y.Z -DHEADER=FILE -DTEXT=FILE [-DGLIBC_INSIDE=ON]
#         -P build_version.cmake
# The commit is git's own word in a checkout of these sources; in sources unpacked from the
# release's source archive, the word for it that git archive wrote into packaging/source-commit,
# with "+modified" when a file that the archive held (packaging/source-archive.sha256 lists each
# with its SHA-256) has changed or gone since; else "unknown".
foreach(variable SOURCE_DIR VERSION HEADER TEXT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "build_version.cmake: ${variable} is not set")
  endif()
endforeach()

set(commit "")
find_program(GIT git)
if(GIT)
  # Only a checkout of these very sources: a folder unpacked inside another repository is not
  # that repository's commit.
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  RESULT_VARIABLE failed)
  if(NOT failed)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" source)
    if(top STREQUAL source)
      # A fixed length of the abbreviation: git's own grows with the number of objects, which a
      # fresh clone of the same commit need not share.
      execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} describe --always --dirty --abbrev=12
                      OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
endif()
if(commit STREQUAL "" AND EXISTS ${SOURCE_DIR}/packaging/source-commit)
  # Its lines: the commit, its time, and git describe's name of it, empty when no tag names it.
  # In a checkout the file holds git archive's placeholders, not a commit.
  file(READ ${SOURCE_DIR}/packaging/source-commit recorded)
  if(recorded MATCHES "^([0-9a-f]+)\n[0-9]+\n([^\n]*)")
    set(described "${CMAKE_MATCH_2}")
    string(SUBSTRING "${CMAKE_MATCH_1}" 0 12 commit)
    if(NOT "${described}" STREQUAL "")
      set(commit "${described}")
    endif()
    set(manifest ${SOURCE_DIR}/packaging/source-archive.sha256)
    set(unchanged NO)
    if(EXISTS ${manifest})
      set(unchanged YES)
      file(STRINGS ${manifest} entries ENCODING UTF-8)
      foreach(entry IN LISTS entries)
        if(NOT entry MATCHES "^([0-9a-f]+)  (.+)$")
          set(unchanged NO)
          break()
        endif()
        set(path ${SOURCE_DIR}/${CMAKE_MATCH_2})
        set(expected ${CMAKE_MATCH_1})
        if(NOT EXISTS ${path})
          set(unchanged NO)
          break()
        endif()
        file(SHA256 ${path} actual)
        if(NOT actual STREQUAL expected)
          set(unchanged NO)
          break()
        endif()
      endforeach()
    endif()
    if(NOT unchanged)
      string(APPEND commit "+modified")
    endif()
  endif()
endif()
if(commit STREQUAL "")
  set(commit unknown)
endif()

file(STRINGS ${SOURCE_DIR}/LICENSE copyright REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT copyright)
  message(FATAL_ERROR "build_version.cmake: LICENSE holds no Copyright line")
endif()

set(text "toe-transient ${VERSION} (commit ${commit})
${copyright}
MIT licence: free to use, copy, change and give out, with no warranty.
Лицензия MIT: можно свободно копировать, изменять и раздавать; без гарантий.
")
# The LGPL asks that a program containing the library say so, with the library's notice.
if(GLIBC_INSIDE)
  string(APPEND text "It contains the GNU C Library (glibc), Copyright (C) Free Software Foundation,
Inc., under the GNU LGPL 2.1 or later; THIRD-PARTY gives its terms and source.
В программе библиотека GNU C (glibc), (C) Free Software Foundation, Inc.,
по лицензии GNU LGPL 2.1 или более поздней; условия и исходники — в THIRD-PARTY.
")
endif()

# The text as a C++ string literal: each line end written out, the rest is plain ASCII and
# UTF-8 with neither quotes nor backslashes.
string(REPLACE "\n" "\\n" literal "${text}")
set(header "// Made by cmake/build_version.cmake at each build: the text of --version.
#pragma once
#define TOE_VERSION_TEXT \"${literal}\"
")
foreach(pair "HEADER;header" "TEXT;text")
  list(GET pair 0 file_variable)
  list(GET pair 1 content_variable)
  set(old "")
  if(EXISTS ${${file_variable}})
    file(READ ${${file_variable}} old)
  endif()
  if(NOT old STREQUAL "${${content_variable}}")
    file(WRITE ${${file_variable}} "${${content_variable}}")
  endif()
endforeach()
