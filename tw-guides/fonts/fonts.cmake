# Installs the eight embedded fonts from the typesetting engine's npm packages (script mode).
#   cmake -DNODE_MODULES=<engine/node_modules> -DOUT=<fonts dir> -DWOFF2=<woff2_decompress>
#         -DWORK=<scratch dir> -P fonts.cmake
# Each entry: output file | package-relative source | how (copy, or woff2 to decompress).
set(_fonts
  "SourceSerif4-Roman-VF.ttf|source-serif/VAR/SourceSerif4Variable-Roman.ttf|copy"
  "SourceSerif4-Italic-VF.ttf|source-serif/VAR/SourceSerif4Variable-Italic.ttf|copy"
  "IBMPlexSansCondensed-Medium.ttf|@expo-google-fonts/ibm-plex-sans-condensed/500Medium/IBMPlexSansCondensed_500Medium.ttf|copy"
  "IBMPlexSansCondensed-SemiBold.ttf|@expo-google-fonts/ibm-plex-sans-condensed/600SemiBold/IBMPlexSansCondensed_600SemiBold.ttf|copy"
  "IBMPlexSansCondensed-Bold.ttf|@expo-google-fonts/ibm-plex-sans-condensed/700Bold/IBMPlexSansCondensed_700Bold.ttf|copy"
  "IBMPlexMono-Regular.ttf|@expo-google-fonts/ibm-plex-mono/400Regular/IBMPlexMono_400Regular.ttf|copy"
  "IBMPlexMono-Medium.ttf|@expo-google-fonts/ibm-plex-mono/500Medium/IBMPlexMono_500Medium.ttf|copy"
  "Caveat-VF.ttf|@fontsource-variable/caveat/files/caveat-latin-wght-normal.woff2|woff2"
)
# The font licences travel with the fonts.
set(_licences
  "OFL-SourceSerif4.txt|source-serif/LICENSE.md"
  "OFL-IBMPlexSansCondensed.txt|@expo-google-fonts/ibm-plex-sans-condensed/LICENSE_FONT"
  "OFL-IBMPlexMono.txt|@expo-google-fonts/ibm-plex-mono/LICENSE_FONT"
  "OFL-Caveat.txt|@fontsource-variable/caveat/LICENSE"
)
file(MAKE_DIRECTORY "${OUT}" "${WORK}")
foreach(entry IN LISTS _fonts _licences)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 src)
  set(how copy)
  list(LENGTH parts n)
  if(n GREATER 2)
    list(GET parts 2 how)
  endif()
  set(src "${NODE_MODULES}/${src}")
  if(NOT EXISTS "${src}")
    message(FATAL_ERROR "font source missing: ${src} (run npm ci in tw-guides/engine)")
  endif()
  if(how STREQUAL "woff2")
    # woff2_decompress writes <name>.ttf beside its input, so work on a copy.
    get_filename_component(stem "${src}" NAME_WE)
    file(COPY_FILE "${src}" "${WORK}/${stem}.woff2")
    execute_process(COMMAND "${WOFF2}" "${WORK}/${stem}.woff2" RESULT_VARIABLE rc OUTPUT_QUIET)
    if(NOT rc EQUAL 0 OR NOT EXISTS "${WORK}/${stem}.ttf")
      message(FATAL_ERROR "woff2_decompress failed on ${src}")
    endif()
    file(COPY_FILE "${WORK}/${stem}.ttf" "${OUT}/${name}")
  else()
    file(COPY_FILE "${src}" "${OUT}/${name}")
  endif()
endforeach()
