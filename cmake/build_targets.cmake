# Builds targets of a build folder with at most JOBS compilers at once (the environment's JOBS, as the scripts
# take it; every core when unset), for the tests that build. Run as a test:
#   cmake -DBUILD_DIR=<build folder> -DTARGETS=<target;...> -P cmake/build_targets.cmake
# The build's output goes to the test's output; a failed build fails the test.
cmake_minimum_required(VERSION 3.25)
foreach(v BUILD_DIR TARGETS)
  if(NOT ${v})
    message(FATAL_ERROR "${v} not set")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/build_jobs.cmake)
corvane_build_jobs(jobs)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --parallel ${jobs} --target ${TARGETS} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the build of ${TARGETS} failed")
endif()
