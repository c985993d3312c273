# Cross build for 32-bit Windows, run under 32-bit Wine.
set(BATCHCALC_MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
