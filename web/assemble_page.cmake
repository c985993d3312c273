# Joins the page into one file: index.html with the style, the page's module script and the
# worker's script (the core's module script followed by worker.js) written into it.
# cmake -DSOURCE_DIR=web -DCORE_SCRIPT=core.js -DUSAGE_FILE=usage.txt
#       -DMAKER_HOST=host -DOUTPUT=index.html -P assemble_page.cmake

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

read_text("${SOURCE_DIR}/style.css" BATCHCALC_PAGE_STYLE)
read_text("${SOURCE_DIR}/page.js" BATCHCALC_PAGE_SCRIPT)
read_text("${CORE_SCRIPT}" core_script)
read_text("${SOURCE_DIR}/worker.js" worker_script)
set(BATCHCALC_WORKER_SCRIPT "${core_script}\n${worker_script}")
check_script_text("${CORE_SCRIPT} with worker.js" "${BATCHCALC_WORKER_SCRIPT}")
check_script_text("page.js" "${BATCHCALC_PAGE_SCRIPT}")
read_usage_text(BATCHCALC_USAGE_TEXT)
set(BATCHCALC_MAKER_HOST "${MAKER_HOST}")
configure_file("${SOURCE_DIR}/index.html" "${OUTPUT}" @ONLY)
