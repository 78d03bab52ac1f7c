# One static library per layer (platform -> model -> app -> view); sources are picked up from the layer's
# folders. Headers are included as "<folder>/..." relative to src/, so each layer has its own include root in
# the build tree, build/include/<library>/, holding one link per folder of the layer. A library's root reaches
# the libraries, tests and tools that link it, never the layers below: a header of a higher layer is not found.
# (Also the small tree the layering checks are tried on, tests/tools/layer_rules_fixture.)
set(CORVANE_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)
function(corvane_layer name)
  cmake_parse_arguments(L "" "" "DIRS;LIBS" ${ARGN})
  set(srcs)
  file(REMOVE_RECURSE ${CORVANE_INCLUDE_ROOT}/${name})
  file(MAKE_DIRECTORY ${CORVANE_INCLUDE_ROOT}/${name})
  foreach(d ${L_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${d}/*.cpp ${CMAKE_SOURCE_DIR}/src/${d}/*.h)
    list(APPEND srcs ${s})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${d} ${CORVANE_INCLUDE_ROOT}/${name}/${d} SYMBOLIC)
  endforeach()
  if(CORVANE_SHARED_LAYERS)
    add_library(${name} SHARED ${srcs})
  else()
    add_library(${name} STATIC ${srcs})
  endif()
  target_include_directories(${name} PUBLIC ${CORVANE_INCLUDE_ROOT}/${name})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
endfunction()
