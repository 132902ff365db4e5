# Removes what `cmake --install` puts under PREFIX (within DESTDIR, when that is set): the same
# install, run into a scratch folder, names the files, so nothing depends on a manifest left
# from an earlier install.
#   cmake -DBUILD_DIR=build -DPREFIX=/usr/local -P packaging/uninstall.cmake
if(NOT BUILD_DIR OR NOT PREFIX)
  message(FATAL_ERROR "usage: cmake -DBUILD_DIR=DIR -DPREFIX=DIR -P uninstall.cmake")
endif()
get_filename_component(scratch ${BUILD_DIR}/uninstall-scratch ABSOLUTE)
file(REMOVE_RECURSE ${scratch})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${scratch}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                OUTPUT_QUIET
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not list what ${BUILD_DIR} installs")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES true RELATIVE ${scratch} ${scratch}/*)
list(SORT installed ORDER DESCENDING)  # a folder's files before the folder
foreach(path IN LISTS installed)
  set(target "$ENV{DESTDIR}/${path}")
  if(IS_DIRECTORY ${scratch}/${path})
    # Only the program's own folders; shared ones such as share/man stay.
    get_filename_component(name ${path} NAME)
    file(GLOB left ${target}/*)
    if(name STREQUAL "toe-transient" AND IS_DIRECTORY ${target} AND NOT left)
      message(STATUS "Removing: ${target}")
      file(REMOVE_RECURSE ${target})
    endif()
  elseif(EXISTS ${target} OR IS_SYMLINK ${target})
    message(STATUS "Removing: ${target}")
    file(REMOVE ${target})
  endif()
endforeach()
file(REMOVE_RECURSE ${scratch})
