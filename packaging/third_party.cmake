# Writes the Windows forms' THIRD-PARTY.txt: one entry for each notice, every entry under the same
# rule and heading, which names the files of the release that carry it. The programs' own notices
# come first, then those of the number libraries that the programs and the page both carry, then
# the rest of the page's, as the page's build wrote them: its runtime's and that of the packages
# bundled into its script.
# cmake -DVERSION=1.2.3.4 "-DPROGRAM_NOTICES=a.txt;b.txt" "-DSHARED_NOTICES=c.txt;d.txt"
#       -DPAGE_NOTICES=notices.txt -DOUTPUT=THIRD-PARTY.txt -P third_party.cmake
set(rule "==============================================================================")
set(text "BatchCalc ${VERSION} carries code from others, under these notices.\n")

function(add_entry carriers notice)
  string(STRIP "${notice}" notice)
  string(APPEND text "\n${rule}\nCarried by ${carriers}\n${rule}\n\n${notice}\n")
  set(text "${text}" PARENT_SCOPE)
endfunction()

foreach(path IN LISTS PROGRAM_NOTICES)
  file(READ "${path}" notice)
  add_entry("BatchCalc.exe and batchcalc-cli.exe" "${notice}")
endforeach()
file(READ "${PAGE_NOTICES}" page_rest)
foreach(path IN LISTS SHARED_NOTICES)
  file(READ "${path}" notice)
  string(FIND "${page_rest}" "${notice}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the page's notices ${PAGE_NOTICES} lack ${path}")
  endif()
  string(REPLACE "${notice}" "" page_rest "${page_rest}")
  add_entry("BatchCalc.exe, batchcalc-cli.exe and BatchCalc.html" "${notice}")
endforeach()
# What is left of the page's notices: its runtime's, then the bundled packages' under their heading.
string(STRIP "${page_rest}" page_rest)
string(FIND "${page_rest}" "\n\nThird-party software bundled" bundled_at)
if(bundled_at EQUAL -1)
  add_entry("BatchCalc.html" "${page_rest}")
else()
  string(SUBSTRING "${page_rest}" 0 ${bundled_at} runtime)
  string(SUBSTRING "${page_rest}" ${bundled_at} -1 bundled)
  add_entry("BatchCalc.html" "${runtime}")
  add_entry("BatchCalc.html" "${bundled}")
endif()
file(WRITE "${OUTPUT}" "${text}")
