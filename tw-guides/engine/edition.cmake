# Writes one edition's main file: guide.typ with that edition's code in place of the US one (the
# document module reads the edition's words; the main file checks that data.json is of its edition).
# Run with -DIN=guide.typ -DOUT=guide_<cc>.typ -DCC=<cc>.
file(READ ${IN} _text)
set(_us "#let main-edition = \"us\"")
string(FIND "${_text}" "${_us}" _at)
if(_at LESS 0)
  message(FATAL_ERROR "${IN} does not name the US edition as its own")
endif()
string(REPLACE "${_us}" "#let main-edition = \"${CC}\"" _text "${_text}")
file(WRITE ${OUT} "${_text}")
