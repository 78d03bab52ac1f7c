# Checks that only the look's owners include state/theme/look_owner.h, the one way to change the look the
# screens read (docs/ARCHITECTURE.md, "Screens"). Run as a test:
#   cmake -DSOURCE_DIR=<top of the tree> -P cmake/check_look_owners.cmake
# Fails with one line per file under src/ that includes it and is not an owner.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not set")
endif()

# The theme build, the size scaling (the layout in use) and start-up (the version); paths under src/.
set(owners
  state/theme/look.cpp
  state/theme/app_theme.cpp
  view/util/size_extension.cpp
  view/shell/initialize_app.cpp
)

set(errors)
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
foreach(f ${files})
  file(STRINGS ${SOURCE_DIR}/src/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"state/theme/look_owner\\.h\"")
  if(lines AND NOT f IN_LIST owners AND NOT f STREQUAL "state/theme/look_owner.h")
    list(APPEND errors "src/${f}: changes the look, which only its owners do")
  endif()
endforeach()

if(errors)
  list(LENGTH errors ne)
  list(JOIN errors "\n" text)
  message(FATAL_ERROR "${ne} files include state/theme/look_owner.h without owning the look:\n${text}")
endif()
