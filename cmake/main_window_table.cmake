# Reads the main window's one description, res/main_window.txt, for the window's build and the
# page's assembly alike.

# Sets in the caller's scope MAIN_WINDOW_CONTROLS, the controls' ids in the order of the file,
# and for the form and each control <id>_KIND, <id>_LEFT, <id>_TOP, <id>_WIDTH, <id>_HEIGHT,
# <id>_COLOUR, <id>_WEIGHT, <id>_ANCHOR and <id>_TEXT.
function(batchcalc_read_main_window path)
  set(kinds "form|label|for|link|rows|lines|formula|usage|button")
  set(names KIND LEFT TOP WIDTH HEIGHT COLOUR WEIGHT ANCHOR)
  file(STRINGS "${path}" lines ENCODING UTF-8)
  set(controls "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#" OR line MATCHES "^[ \t]*$")
      continue()
    endif()
    if(NOT line MATCHES "^([^ ]+ +[^ ]+ +[^ ]+ +[^ ]+ +[^ ]+ +[^ ]+ +[^ ]+ +[^ ]+ +[^ ]+)( +(.*))?$")
      message(FATAL_ERROR "${path}: the row [${line}] has fewer than nine fields")
    endif()
    set(text "${CMAKE_MATCH_3}")
    string(REGEX REPLACE " +" ";" fields "${CMAKE_MATCH_1}")
    list(GET fields 0 id)
    list(SUBLIST fields 1 -1 fields)
    set(patterns "^(${kinds})$" "^[0-9]+$" "^[0-9]+$" "^[0-9]+$" "^[0-9]+$"
      "^(-|#[0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F])$" "^(normal|bold)$"
      "^(-|bottom)$")
    foreach(field pattern IN ZIP_LISTS fields patterns)
      if(NOT field MATCHES "${pattern}")
        message(FATAL_ERROR "${path}: ${id} has [${field}] where ${pattern} belongs")
      endif()
    endforeach()
    foreach(name value IN ZIP_LISTS names fields)
      set(${id}_${name} "${value}" PARENT_SCOPE)
    endforeach()
    set(${id}_TEXT "${text}" PARENT_SCOPE)
    list(GET fields 0 kind)
    if(NOT kind STREQUAL "form")
      list(APPEND controls ${id})
    endif()
  endforeach()
  set(MAIN_WINDOW_CONTROLS ${controls} PARENT_SCOPE)
endfunction()

# Writes the window's control table as C++ (see win/main_layout.h) to `output`.
function(batchcalc_write_window_table path output)
  batchcalc_read_main_window("${path}")
  set(ids "")
  set(rows "")
  foreach(id IN LISTS MAIN_WINDOW_CONTROLS)
    string(SUBSTRING "${id}" 0 1 first)
    string(SUBSTRING "${id}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    set(name "k${first}${rest}")
    if(ids STREQUAL "")
      string(APPEND ids "  ${name} = kFirstControlId,\n")
    else()
      string(APPEND ids "  ${name},\n")
    endif()
    # rows -> kRows, formula -> kFormula
    string(SUBSTRING "${${id}_KIND}" 0 1 first)
    string(SUBSTRING "${${id}_KIND}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    set(kind "ControlKind::k${first}${rest}")
    set(colour kSystemTextColour)
    if(${id}_COLOUR MATCHES "^#(..)(..)(..)$")
      set(colour "RGB(0x${CMAKE_MATCH_1}, 0x${CMAKE_MATCH_2}, 0x${CMAKE_MATCH_3})")
    endif()
    set(weight FW_NORMAL)
    if(${id}_WEIGHT STREQUAL "bold")
      set(weight FW_BOLD)
    endif()
    set(anchor Anchor::kNone)
    if(${id}_ANCHOR STREQUAL "bottom")
      set(anchor Anchor::kBottom)
    endif()
    set(text "${${id}_TEXT}")
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(APPEND rows "    {.id = ${name},\n     .kind = ${kind},\n     .text = L\"${text}\",\n"
      "     .place = {${${id}_LEFT}, ${${id}_TOP}, ${${id}_WIDTH}, ${${id}_HEIGHT}},\n"
      "     .colour = ${colour},\n     .weight = ${weight},\n     .anchor = ${anchor}},\n")
  endforeach()
  list(LENGTH MAIN_WINDOW_CONTROLS count)
  file(CONFIGURE OUTPUT "${output}" CONTENT "// Made by CMake from res/main_window.txt: change the window there.
#pragma once

namespace batchcalc::win {

enum ControlId : int {
${ids}};

inline constexpr SIZE kClientSize = {${Form_main_WIDTH}, ${Form_main_HEIGHT}};

inline constexpr std::array<ControlLayout, ${count}> kControls = {{
${rows}}};

}  // namespace batchcalc::win
" @ONLY)
endfunction()
