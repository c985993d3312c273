# The usage text has one source, res/usage.txt: one line of it for each line of the usage box (a
# break may fall inside a word, as the box shows it). The window's string table is made from it
# here, and the page's assembly reads it too.
set(BATCHCALC_USAGE_FILE ${PROJECT_SOURCE_DIR}/res/usage.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BATCHCALC_USAGE_FILE})
file(STRINGS ${BATCHCALC_USAGE_FILE} usage_lines ENCODING UTF-8)
set(usage_strings "")
set(number 1)
foreach(line IN LISTS usage_lines)
  string(REPLACE "\"" "\"\"" line "${line}")
  string(APPEND usage_strings "  IDS_USAGE_LINE${number} \"${line}\"\n")
  math(EXPR number "${number} + 1")
endforeach()
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/usage.rc
  CONTENT "STRINGTABLE\nBEGIN\n${usage_strings}END\n" @ONLY)
