# Typesetting resources under <resources>: the Node helper (with the engine's files), the
# embedded fonts, and the templates with their fixed files (copied, or drawn at build time).
find_program(NODE_EXECUTABLE node REQUIRED)
find_program(TW_WOFF2_DECOMPRESS woff2_decompress REQUIRED)
find_program(TW_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(TW_CJPEG cjpeg REQUIRED)

set(_tw_engine ${CMAKE_CURRENT_SOURCE_DIR}/engine)
set(_tw_tpl ${CMAKE_CURRENT_SOURCE_DIR}/templates)
set(_tw_typeset ${TW_RESOURCES_DIR}/typeset)
set(_tw_tpl_out ${TW_RESOURCES_DIR}/templates)
set(_tw_work ${CMAKE_CURRENT_BINARY_DIR}/typeset-work)

if(NOT EXISTS "${_tw_engine}/node_modules/@myriaddreamin/typst-ts-web-compiler")
  message(STATUS "Installing the typesetting helper's npm packages")
  execute_process(COMMAND npm ci --no-audit --no-fund WORKING_DIRECTORY ${_tw_engine}
    RESULT_VARIABLE _npm_rc)
  if(NOT _npm_rc EQUAL 0)
    message(FATAL_ERROR "npm ci in tw-guides/engine failed")
  endif()
endif()

file(MAKE_DIRECTORY ${_tw_typeset} ${_tw_tpl_out}/systems ${_tw_tpl_out}/guide ${_tw_work})
# Older build trees linked typeset/engine to the source folder; copying through that link would
# write into the sources, so it goes first.
if(IS_SYMLINK ${_tw_typeset}/engine)
  file(REMOVE ${_tw_typeset}/engine)
endif()

set(_tw_outputs)

# The helper and the one package it loads at run time (the engine's module and WebAssembly),
# copied, so that the resources stand on their own once installed. The font packages stay
# behind: the fonts are copied out of them below.
set(_tw_compiler @myriaddreamin/typst-ts-web-compiler)
set(_tw_engine_files typeset.mjs node_modules/${_tw_compiler}/package.json
  node_modules/${_tw_compiler}/pkg/typst_ts_web_compiler.mjs
  node_modules/${_tw_compiler}/pkg/typst_ts_web_compiler_bg.wasm)
foreach(rel IN LISTS _tw_engine_files)
  add_custom_command(OUTPUT ${_tw_typeset}/engine/${rel}
    COMMAND ${CMAKE_COMMAND} -E copy ${_tw_engine}/${rel} ${_tw_typeset}/engine/${rel}
    DEPENDS ${_tw_engine}/${rel} VERBATIM)
  list(APPEND _tw_outputs ${_tw_typeset}/engine/${rel})
endforeach()

# Fonts.
set(_tw_font_files SourceSerif4-Roman-VF.ttf SourceSerif4-Italic-VF.ttf IBMPlexSansCondensed-Medium.ttf
  IBMPlexSansCondensed-SemiBold.ttf IBMPlexSansCondensed-Bold.ttf IBMPlexMono-Regular.ttf
  IBMPlexMono-Medium.ttf Caveat-VF.ttf)
list(TRANSFORM _tw_font_files PREPEND ${_tw_typeset}/fonts/)
add_custom_command(OUTPUT ${_tw_font_files} ${_tw_typeset}/fonts/PROVENANCE.md
  COMMAND ${CMAKE_COMMAND} -DNODE_MODULES=${_tw_engine}/node_modules -DOUT=${_tw_typeset}/fonts
    -DWOFF2=${TW_WOFF2_DECOMPRESS} -DWORK=${_tw_work}/fonts -P ${CMAKE_CURRENT_SOURCE_DIR}/fonts/fonts.cmake
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/fonts/PROVENANCE.md ${_tw_typeset}/fonts/PROVENANCE.md
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fonts/fonts.cmake ${CMAKE_CURRENT_SOURCE_DIR}/fonts/PROVENANCE.md
    ${_tw_engine}/package-lock.json
  COMMENT "Installing the embedded fonts"
  VERBATIM)
list(APPEND _tw_outputs ${_tw_font_files})

# Templates and the fixed files kept as sources.
file(GLOB _tw_tpl_sources CONFIGURE_DEPENDS ${_tw_tpl}/*.typ ${_tw_tpl}/*.svg ${_tw_tpl}/*.json)
foreach(src IN LISTS _tw_tpl_sources)
  get_filename_component(name ${src} NAME)
  add_custom_command(OUTPUT ${_tw_tpl_out}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${_tw_tpl_out}/${name}
    DEPENDS ${src} VERBATIM)
  list(APPEND _tw_outputs ${_tw_tpl_out}/${name})
endforeach()

# The guide's document module and chapters (guide/), which every edition's main file imports.
file(GLOB _tw_guide_parts CONFIGURE_DEPENDS ${_tw_tpl}/guide/*.typ)
foreach(src IN LISTS _tw_guide_parts)
  get_filename_component(name ${src} NAME)
  add_custom_command(OUTPUT ${_tw_tpl_out}/guide/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${_tw_tpl_out}/guide/${name}
    DEPENDS ${src} VERBATIM)
  list(APPEND _tw_outputs ${_tw_tpl_out}/guide/${name})
endforeach()

# The other editions' main files: guide.typ with the edition's code in place of the US one.
foreach(cc IN ITEMS ca au uk nz pt ie mx za it fr jp)
  add_custom_command(OUTPUT ${_tw_tpl_out}/guide_${cc}.typ
    COMMAND ${CMAKE_COMMAND} -DIN=${_tw_tpl}/guide.typ -DOUT=${_tw_tpl_out}/guide_${cc}.typ -DCC=${cc}
      -P ${_tw_engine}/edition.cmake
    DEPENDS ${_tw_tpl}/guide.typ ${_tw_engine}/edition.cmake VERBATIM)
  list(APPEND _tw_outputs ${_tw_tpl_out}/guide_${cc}.typ)
endforeach()

# The paper texture: painted by paper.mjs, encoded as a baseline JPEG.
add_custom_command(OUTPUT ${_tw_tpl_out}/paper.jpg
  COMMAND ${NODE_EXECUTABLE} ${_tw_tpl}/paper.mjs ${_tw_work}/paper.ppm
  COMMAND ${TW_CJPEG} -quality 60 -baseline -optimize -outfile ${_tw_tpl_out}/paper.jpg ${_tw_work}/paper.ppm
  DEPENDS ${_tw_tpl}/paper.mjs
  COMMENT "Painting the paper texture"
  VERBATIM)
list(APPEND _tw_outputs ${_tw_tpl_out}/paper.jpg)

# The fit rules' pictures: drawn as SVG by draw.mjs, rasterised to 480 × 480 PNG.
set(_tw_models apple beans bed beehives blueberry cattle cistern citrus corn ducks earthship garlic
  goats grain greenhouse greens hens okra oven peach pepper pigs potato rabbits rampump rootcellar
  sheep solar400 squash sweetpotato tinyhouse tomato wind yurt)
set(_tw_pictures)
set(_tw_raster_cmds)
foreach(m IN LISTS _tw_models)
  list(APPEND _tw_pictures ${_tw_tpl_out}/systems/${m}.png)
  list(APPEND _tw_raster_cmds COMMAND ${TW_RSVG_CONVERT} -w 480 -h 480 -o ${_tw_tpl_out}/systems/${m}.png
    ${_tw_work}/systems/${m}.svg)
endforeach()
add_custom_command(OUTPUT ${_tw_pictures}
  COMMAND ${NODE_EXECUTABLE} ${_tw_tpl}/systems/draw.mjs ${_tw_work}/systems
  ${_tw_raster_cmds}
  DEPENDS ${_tw_tpl}/systems/draw.mjs ${_tw_tpl}/systems/palette.mjs
  COMMENT "Drawing the fit rules' pictures"
  VERBATIM)
list(APPEND _tw_outputs ${_tw_pictures})

add_custom_target(tw-typeset-resources ALL DEPENDS ${_tw_outputs})
