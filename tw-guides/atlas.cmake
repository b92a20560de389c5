# The boundary atlases: tools/atlas/build.mjs projects the boundary sources into the map frame and
# writes one TopoJSON topology per country into the build tree; atlas_data.S embeds them with .incbin.
find_program(NODE_EXECUTABLE node REQUIRED)
set(TW_GEO_SOURCES "${CMAKE_SOURCE_DIR}/../shared/geo" CACHE PATH "Country boundary sources (one folder per country)")
if(NOT EXISTS "${TW_GEO_SOURCES}/README.md")
  message(FATAL_ERROR "Country boundary sources not found at ${TW_GEO_SOURCES}; set TW_GEO_SOURCES")
endif()
set(TW_ATLAS_TOOL ${CMAKE_SOURCE_DIR}/tools/atlas)
if(NOT EXISTS "${TW_ATLAS_TOOL}/node_modules/us-atlas")
  message(STATUS "Installing the atlas builder's npm packages")
  execute_process(COMMAND npm ci --no-audit --no-fund WORKING_DIRECTORY ${TW_ATLAS_TOOL}
    RESULT_VARIABLE _npm_rc)
  if(NOT _npm_rc EQUAL 0)
    message(FATAL_ERROR "npm ci in tools/atlas failed")
  endif()
endif()

set(TW_ATLAS_DIR ${CMAKE_BINARY_DIR}/atlases)
set(TW_ATLAS_CODES us ca au uk nz pt ie mx jp za fr it)
set(TW_ATLAS_FILES)
foreach(cc IN LISTS TW_ATLAS_CODES)
  list(APPEND TW_ATLAS_FILES ${TW_ATLAS_DIR}/${cc}.topo.json)
endforeach()
file(GLOB_RECURSE TW_GEO_INPUTS CONFIGURE_DEPENDS ${TW_GEO_SOURCES}/*.json ${TW_GEO_SOURCES}/*.geojson
  ${TW_GEO_SOURCES}/*.csv)
add_custom_command(OUTPUT ${TW_ATLAS_FILES}
  COMMAND ${NODE_EXECUTABLE} ${TW_ATLAS_TOOL}/build.mjs --native ${TW_ATLAS_DIR} --geo ${TW_GEO_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${TW_ATLAS_FILES}
  DEPENDS ${TW_ATLAS_TOOL}/build.mjs ${TW_ATLAS_TOOL}/projection.mjs ${TW_ATLAS_TOOL}/sources.mjs
    ${TW_ATLAS_TOOL}/package-lock.json ${CMAKE_SOURCE_DIR}/tools/shared/area-ids.json
    ${CMAKE_SOURCE_DIR}/tools/shared/county-reconcile.json ${TW_GEO_INPUTS}
  COMMENT "Building the boundary atlases"
  VERBATIM)
add_custom_target(atlases DEPENDS ${TW_ATLAS_FILES})

set(_asm "\t.section .rodata\n")
foreach(cc IN LISTS TW_ATLAS_CODES)
  string(APPEND _asm "\t.balign 16\n\t.global tw_atlas_${cc}_begin\n\t.type tw_atlas_${cc}_begin, @object\n"
    "tw_atlas_${cc}_begin:\n\t.incbin \"${TW_ATLAS_DIR}/${cc}.topo.json\"\n"
    "\t.global tw_atlas_${cc}_end\n\t.type tw_atlas_${cc}_end, @object\ntw_atlas_${cc}_end:\n\t.byte 0\n")
endforeach()
string(APPEND _asm "\t.section .note.GNU-stack,\"\",@progbits\n")
set(TW_ATLAS_ASM ${CMAKE_CURRENT_BINARY_DIR}/atlas_data.S)
file(CONFIGURE OUTPUT ${TW_ATLAS_ASM} CONTENT "${_asm}")
set_source_files_properties(${TW_ATLAS_ASM} PROPERTIES OBJECT_DEPENDS "${TW_ATLAS_FILES}")
target_sources(tw-guides PRIVATE ${TW_ATLAS_ASM})
add_dependencies(tw-guides atlases)
find_package(nlohmann_json 3.10 REQUIRED)
target_link_libraries(tw-guides PUBLIC nlohmann_json::nlohmann_json)
