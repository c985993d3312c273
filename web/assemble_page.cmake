# Joins the page into one file: index.html with the program's title, the window's controls, the
# style, the page's bundled module script, the licence and the notices of what it carries from
# others, and the worker's script (the core's module script followed by the worker's bundle)
# written into it.
# cmake -DSOURCE_DIR=web -DPAGE_SCRIPT=page.bundle.js -DPAGE_SCRIPT_META=page.bundle.json
#       -DCORE_SCRIPT=core.js -DWORKER_SCRIPT=worker.bundle.js -DTITLE=title
#       -DERROR_TITLE=title -DUSAGE_FILE=usage.txt
#       -DMAIN_WINDOW_FILE=main_window.txt -DMAIN_WINDOW_TABLE=main_window_table.cmake
#       -DMAKER_HOST=host -DVERSION=1.2.3.4 -DLICENSE=LICENSE "-DNOTICES=a.txt;b.txt"
#       -DOUTPUT=index.html -DNOTICES_OUTPUT=notices.txt
#       -P assemble_page.cmake
# The policies of the project's CMake, among them that a quoted word in if() is never a variable.
cmake_minimum_required(VERSION 3.22)
include("${MAIN_WINDOW_TABLE}")

function(read_text path variable)
  file(READ "${path}" text)
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# Text inside a <script> element ends at "</script" and changes meaning after "<!--".
function(check_script_text name text)
  string(TOLOWER "${text}" lower)
  foreach(marker "</script" "<!--")
    string(FIND "${lower}" "${marker}" position)
    if(NOT position EQUAL -1)
      message(FATAL_ERROR "${name} holds \"${marker}\", which would end its <script> element")
    endif()
  endforeach()
endfunction()

# The usage box's lines, from the same text file as the window's.
function(read_usage_text variable)
  file(READ "${USAGE_FILE}" usage)
  string(REGEX REPLACE "\n$" "" usage "${usage}")
  string(REPLACE "&" "&amp;" usage "${usage}")
  string(REPLACE "<" "&lt;" usage "${usage}")
  set(${variable} "${usage}" PARENT_SCOPE)
endfunction()

function(escape_html variable text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# The window's controls from its one description: each one's element, in the window's order,
# which is the page's tab order too, and its place, size, colour and weight as CSS.
function(make_controls markup_variable style_variable usage_text)
  batchcalc_read_main_window("${MAIN_WINDOW_FILE}")
  set(markup "")
  set(style "#Form_main { width: ${Form_main_WIDTH}px; height: ${Form_main_HEIGHT}px; }\n")
  set(controls ${MAIN_WINDOW_CONTROLS})
  list(LENGTH controls count)
  set(index 0)
  foreach(id IN LISTS controls)
    math(EXPR index "${index} + 1")
    escape_html(text "${${id}_TEXT}")
    set(kind ${${id}_KIND})
    if(kind STREQUAL "label")
      string(APPEND markup "<span id=\"${id}\">${text}</span>\n")
    elseif(kind STREQUAL "for")
      if(index EQUAL count)
        message(FATAL_ERROR "${MAIN_WINDOW_FILE}: the caption ${id} has no control after it")
      endif()
      list(GET controls ${index} next)
      string(APPEND markup "<label id=\"${id}\" for=\"${next}\">${text}</label>\n")
    elseif(kind STREQUAL "link")
      # The window's link takes no focus either.
      string(APPEND markup "<a id=\"${id}\" href=\"http://${MAKER_HOST}\" target=\"_blank\" "
        "rel=\"noopener\" tabindex=\"-1\">${MAKER_HOST}</a>\n")
    elseif(kind STREQUAL "rows" OR kind STREQUAL "lines")
      # The page's script puts an editor into it.
      string(APPEND markup "<div id=\"${id}\"></div>\n")
    elseif(kind STREQUAL "formula")
      string(APPEND markup "<input id=\"${id}\" type=\"text\" spellcheck=\"false\" "
        "autocomplete=\"off\" autocapitalize=\"characters\">\n")
    elseif(kind STREQUAL "usage")
      # The line break after the start tag is not part of the text.
      string(APPEND markup "<textarea id=\"${id}\" readonly aria-label=\"使用说明\">\n"
        "${usage_text}</textarea>\n")
    else()
      string(APPEND markup "<button id=\"${id}\" type=\"button\">${text}</button>\n")
    endif()

    if(${id}_ANCHOR STREQUAL "bottom")
      set(rule "left: 0; bottom: 0; width: 100%; height: ${${id}_HEIGHT}px;")
    elseif(kind MATCHES "^(label|for|link)$")
      # Labels size themselves to their caption.
      set(rule "left: ${${id}_LEFT}px; top: ${${id}_TOP}px;")
    else()
      set(rule "left: ${${id}_LEFT}px; top: ${${id}_TOP}px; width: ${${id}_WIDTH}px; height: ${${id}_HEIGHT}px;")
    endif()
    if(NOT ${id}_COLOUR STREQUAL "-")
      string(APPEND rule " color: ${${id}_COLOUR};")
    endif()
    if(${id}_WEIGHT STREQUAL "bold")
      string(APPEND rule " font-weight: bold; font-family: var(--bold-faces);")
    endif()
    string(APPEND style "#${id} { ${rule} }\n")
  endforeach()
  set(${markup_variable} "${markup}" PARENT_SCOPE)
  set(${style_variable} "${style}" PARENT_SCOPE)
endfunction()

# The licence of every npm package with a file in the bundle, as the bundler's metafile lists
# its inputs (paths relative to SOURCE_DIR, such as node_modules/@scope/name/dist/index.js).
function(read_bundled_notices variable)
  read_text("${PAGE_SCRIPT_META}" meta)
  string(JSON input_count LENGTH "${meta}" inputs)
  math(EXPR last "${input_count} - 1")
  set(packages "")
  foreach(index RANGE ${last})
    string(JSON input MEMBER "${meta}" inputs ${index})
    if(input MATCHES "^node_modules/((@[^/]+/)?[^/]+)/")
      list(APPEND packages "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES packages)
  list(SORT packages)
  set(notices "Third-party software bundled into this page's script, with its licence:")
  foreach(package IN LISTS packages)
    file(GLOB licence "${SOURCE_DIR}/node_modules/${package}/LICEN[CS]E*")
    if(NOT licence)
      message(FATAL_ERROR "no licence file in node_modules/${package}")
    endif()
    list(GET licence 0 licence)
    read_text("${licence}" licence_text)
    string(STRIP "${licence_text}" licence_text)
    read_text("${SOURCE_DIR}/node_modules/${package}/package.json" package_json)
    string(JSON version GET "${package_json}" version)
    string(APPEND notices "\n\n${package} ${version}\n\n${licence_text}")
  endforeach()
  set(${variable} "${notices}" PARENT_SCOPE)
endfunction()

# The notices of others' code that the page carries: those of the core's libraries and then those
# of the packages bundled into the page's script.
function(read_notices variable)
  set(notices "")
  foreach(path IN LISTS NOTICES)
    read_text("${path}" part)
    string(APPEND notices "\n${part}")
  endforeach()
  read_bundled_notices(bundled)
  string(APPEND notices "\n${bundled}\n")
  set(${variable} "${notices}" PARENT_SCOPE)
endfunction()

# The text of the page's comment block: the version, the licence and the notices.
function(make_page_notice variable notices)
  read_text("${LICENSE}" notice)
  string(PREPEND notice "BatchCalc ${VERSION}\n\n")
  string(APPEND notice "\nThis page carries code from others, under these notices:\n${notices}")
  foreach(marker "-->" "--!>" "<!--")
    string(FIND "${notice}" "${marker}" position)
    if(NOT position EQUAL -1)
      message(FATAL_ERROR "the page's notices hold \"${marker}\", which would end its comment")
    endif()
  endforeach()
  set(${variable} "${notice}" PARENT_SCOPE)
endfunction()

read_usage_text(usage_text)
make_controls(BATCHCALC_PAGE_CONTROLS places "${usage_text}")
read_text("${SOURCE_DIR}/style.css" BATCHCALC_PAGE_STYLE)
string(APPEND BATCHCALC_PAGE_STYLE "\n/* The controls' places, sizes, colours and weights, from res/main_window.txt. */\n${places}")
read_text("${PAGE_SCRIPT}" BATCHCALC_PAGE_SCRIPT)
read_text("${CORE_SCRIPT}" core_script)
read_text("${WORKER_SCRIPT}" worker_script)
set(BATCHCALC_WORKER_SCRIPT "${core_script}\n${worker_script}")
check_script_text("${CORE_SCRIPT} with ${WORKER_SCRIPT}" "${BATCHCALC_WORKER_SCRIPT}")
escape_html(BATCHCALC_PAGE_TITLE "${TITLE}")
escape_html(BATCHCALC_ERROR_TITLE "${ERROR_TITLE}")
check_script_text("${PAGE_SCRIPT}" "${BATCHCALC_PAGE_SCRIPT}")
read_notices(notices)
make_page_notice(BATCHCALC_PAGE_NOTICE "${notices}")
configure_file("${SOURCE_DIR}/index.html" "${OUTPUT}" @ONLY)
# The notices alone, for the release forms that carry the page.
file(WRITE "${NOTICES_OUTPUT}" "${notices}")
