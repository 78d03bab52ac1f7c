# Generated asset table: every image under assets/images/ becomes one constant AssetGenImage in
# ${CMAKE_BINARY_DIR}/src/gen/assets.gen.h (Assets::images.<name>). The header is made at build time from the
# files themselves, so code that names an image that is not there does not compile, and a listed file that
# disappears stops the build.
set(CORVANE_ASSET_IMAGES ${CORVANE_ASSETS})
list(FILTER CORVANE_ASSET_IMAGES INCLUDE REGEX "^assets/images/.*\\.(png|jpg|jpeg|svg|webp|gif)$")
list(SORT CORVANE_ASSET_IMAGES)

set(CORVANE_ASSET_TABLE ${CMAKE_BINARY_DIR}/src/gen/assets.gen.h)
set(CORVANE_ASSET_LIST ${CMAKE_BINARY_DIR}/src/gen/assets.list)
string(REPLACE ";" "\n" _corvane_asset_lines "${CORVANE_ASSET_IMAGES}")
file(CONFIGURE OUTPUT ${CORVANE_ASSET_LIST} CONTENT "${_corvane_asset_lines}\n")

set(_corvane_asset_deps)
foreach(a ${CORVANE_ASSET_IMAGES})
  list(APPEND _corvane_asset_deps ${CMAKE_SOURCE_DIR}/${a})
endforeach()

add_custom_command(
  OUTPUT ${CORVANE_ASSET_TABLE}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${CMAKE_SOURCE_DIR} -DLIST=${CORVANE_ASSET_LIST}
          -DOUTPUT=${CORVANE_ASSET_TABLE} -P ${CMAKE_SOURCE_DIR}/cmake/gen_asset_table.cmake
  DEPENDS ${CORVANE_ASSET_LIST} ${_corvane_asset_deps} ${CMAKE_SOURCE_DIR}/cmake/gen_asset_table.cmake
  COMMENT "Generating the asset table"
  VERBATIM)
add_custom_target(corvane_asset_table DEPENDS ${CORVANE_ASSET_TABLE})

# corvane_view is defined after this file is included; attach the table to it at the end of the directory.
function(_corvane_attach_asset_table)
  if(TARGET corvane_view)
    add_dependencies(corvane_view corvane_asset_table)
    target_sources(corvane_view PRIVATE ${CORVANE_ASSET_TABLE})
  endif()
endfunction()
cmake_language(DEFER CALL _corvane_attach_asset_table)
