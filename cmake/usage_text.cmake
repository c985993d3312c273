# The usage text has one source, res/usage.txt: one line of it for each line of the usage box (a
# break may fall inside a word, as the box shows it). The window's string table and the header
# that numbers its lines are made from it here, and the page's assembly reads it too.
set(BATCHCALC_USAGE_FILE ${PROJECT_SOURCE_DIR}/res/usage.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${BATCHCALC_USAGE_FILE})
file(STRINGS ${BATCHCALC_USAGE_FILE} usage_lines ENCODING UTF-8)
# The lines' string ids follow one another from the first.
set(usage_first_id 101)
set(usage_strings "")
set(id ${usage_first_id})
foreach(line IN LISTS usage_lines)
  string(REPLACE "\"" "\"\"" line "${line}")
  string(APPEND usage_strings "  ${id} \"${line}\"\n")
  math(EXPR id "${id} + 1")
endforeach()
list(LENGTH usage_lines usage_line_count)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/usage.rc
  CONTENT "STRINGTABLE\nBEGIN\n${usage_strings}END\n" @ONLY)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/usage_ids.h
  CONTENT "#pragma once

// Made by CMake from res/usage.txt: the usage box's lines are the string resources
// IDS_USAGE_FIRST, IDS_USAGE_FIRST + 1, ... , USAGE_LINE_COUNT of them.
#define IDS_USAGE_FIRST ${usage_first_id}
#define USAGE_LINE_COUNT ${usage_line_count}
" @ONLY)
