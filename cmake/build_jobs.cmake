# corvane_build_jobs(<variable>): how many compilers a build a test starts may run at once: the environment's
# JOBS (scripts/test.sh passes its own on), every logical core when it is unset or not a positive number.
function(corvane_build_jobs out)
  set(jobs "$ENV{JOBS}")
  if(NOT jobs MATCHES "^[1-9][0-9]*$")
    cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
  endif()
  set(${out} ${jobs} PARENT_SCOPE)
endfunction()
