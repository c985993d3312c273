# Writes the Windows forms' THIRD-PARTY.txt: the notices of what only the programs carry, then
# those the page carries (the core's and its script's), as the page's build wrote them; each
# notice says what carries it.
# cmake -DVERSION=1.2.3.4 "-DNOTICES=a.txt;b.txt" -DPAGE_NOTICES=notices.txt -DOUTPUT=THIRD-PARTY.txt
#       -P third_party.cmake
set(rule "==============================================================================")
set(text "BatchCalc ${VERSION} carries code from others, under these notices.\n")
foreach(path IN LISTS NOTICES)
  file(READ "${path}" notice)
  string(APPEND text "\n${rule}\n\n${notice}")
endforeach()
file(READ "${PAGE_NOTICES}" page_notices)
string(APPEND text "\n${rule}\n${page_notices}")
file(WRITE "${OUTPUT}" "${text}")
