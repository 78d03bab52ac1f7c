# Checks that no source reaches another folder's header by a relative path: headers are included as
# "<folder>/..." from src/ (or tests/), so each library's include root decides what it can see. An include with a
# ".." in its path ("../x.h", "./../x.h", "model/../view_model/x.h") would step around that root, so none is
# accepted, in src/, tests/, bench/, fuzz/ or tools/. (What a header really is, however spelt, is checked on the
# build: cmake/check_layers.py.) Run as a test:
#   cmake -DSOURCE_DIR=<top of the tree> -P cmake/check_relative_includes.cmake
# Fails with one line per include (file:line and the path). Comment lines are not read; the small trees the
# checks are tried on (tests/tools/*_fixture) are not looked at.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not set")
endif()

set(errors)
set(globs)
foreach(dir src tests bench fuzz tools)
  foreach(ext h hpp cpp cc c)
    list(APPEND globs ${SOURCE_DIR}/${dir}/*.${ext})
  endforeach()
endforeach()
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${globs})
list(FILTER files EXCLUDE REGEX "^tests/tools/[^/]+_fixture/")
foreach(f ${files})
  file(STRINGS ${SOURCE_DIR}/${f} lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">]")
      set(path "${CMAKE_MATCH_1}")
      if(path MATCHES "(^|/)\\.\\.(/|$)")
        list(APPEND errors "${f}:${n}: ${path}")
      endif()
    endif()
  endforeach()
endforeach()

if(errors)
  list(LENGTH errors ne)
  list(JOIN errors "\n" text)
  message(FATAL_ERROR "${ne} relative includes (include \"<folder>/...\" instead):\n${text}")
endif()
message(STATUS "no relative includes")
