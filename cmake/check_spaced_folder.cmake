# The scripts from a folder whose path has a space: copies the tree that configures into
# "<BUILD_DIR>/a folder with spaces/corvane" and runs scripts/package.sh --configure-only there, with its build
# folder inside the copy (its path has the space too). The package's flags carry both paths (-ffile-prefix-map), so a
# path split at its space fails the compiler check. Run as a test:
#   cmake -DSOURCE_DIR=<top of the tree> -DBUILD_DIR=<scratch folder> -P cmake/check_spaced_folder.cmake
cmake_minimum_required(VERSION 3.25)
foreach(v SOURCE_DIR BUILD_DIR)
  if(NOT ${v})
    message(FATAL_ERROR "${v} not set")
  endif()
endforeach()
set(top "${BUILD_DIR}/a folder with spaces")
file(REMOVE_RECURSE "${top}")
file(MAKE_DIRECTORY "${top}/corvane")
foreach(part CMakeLists.txt assets bench cmake fuzz packaging scripts src tests tools)
  file(COPY "${SOURCE_DIR}/${part}" DESTINATION "${top}/corvane")
endforeach()
execute_process(COMMAND bash "${top}/corvane/scripts/package.sh" --configure-only
  WORKING_DIRECTORY "${top}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scripts/package.sh --configure-only in \"${top}\" failed:\n${out}")
endif()
file(STRINGS "${top}/corvane/build/package/CMakeCache.txt" flags REGEX "^CMAKE_CXX_FLAGS:")
string(FIND "${flags}" "-ffile-prefix-map=${top}/corvane=." mapped)
if(mapped EQUAL -1)
  message(FATAL_ERROR "the source folder is not mapped in the package's flags: ${flags}")
endif()
file(REMOVE_RECURSE "${top}")
message("configured from \"${top}/corvane\"")
