# Writes one edition's complete template: guide.typ importing that edition's module instead of the
# US one. Run with -DIN=guide.typ -DOUT=guide_<cc>.typ -DCC=<cc>.
file(READ ${IN} _text)
set(_us "#import \"edition_us.typ\": *")
string(FIND "${_text}" "${_us}" _at)
if(_at LESS 0)
  message(FATAL_ERROR "${IN} does not import edition_us.typ")
endif()
string(REPLACE "${_us}" "#import \"edition_${CC}.typ\": *" _text "${_text}")
file(WRITE ${OUT} "${_text}")
