# Joins the page into one file: index.html with the style, the page's bundled module script, the
# licence notices of the packages bundled into it and the worker's script (the core's module
# script followed by worker.js) written into it.
# cmake -DSOURCE_DIR=web -DPAGE_SCRIPT=page.bundle.js -DPAGE_SCRIPT_META=page.bundle.json
#       -DCORE_SCRIPT=core.js -DUSAGE_FILE=usage.txt -DMAKER_HOST=host
#       -DOUTPUT=index.html -P assemble_page.cmake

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
  string(FIND "${notices}" "-->" end_of_comment)
  if(NOT end_of_comment EQUAL -1)
    message(FATAL_ERROR "a licence text holds \"-->\", which would end the page's comment")
  endif()
  set(${variable} "${notices}" PARENT_SCOPE)
endfunction()

read_text("${SOURCE_DIR}/style.css" BATCHCALC_PAGE_STYLE)
read_text("${PAGE_SCRIPT}" BATCHCALC_PAGE_SCRIPT)
read_bundled_notices(BATCHCALC_THIRD_PARTY_NOTICES)
read_text("${CORE_SCRIPT}" core_script)
read_text("${SOURCE_DIR}/worker.js" worker_script)
set(BATCHCALC_WORKER_SCRIPT "${core_script}\n${worker_script}")
check_script_text("${CORE_SCRIPT} with worker.js" "${BATCHCALC_WORKER_SCRIPT}")
check_script_text("${PAGE_SCRIPT}" "${BATCHCALC_PAGE_SCRIPT}")
read_usage_text(BATCHCALC_USAGE_TEXT)
set(BATCHCALC_MAKER_HOST "${MAKER_HOST}")
configure_file("${SOURCE_DIR}/index.html" "${OUTPUT}" @ONLY)
