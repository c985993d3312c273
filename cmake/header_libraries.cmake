# The header-only number libraries: fast_float reads digits to a Double, {fmt} prints the digits of
# the magnitudes that the exact 128-bit path does not cover. Their headers are plain C++, so the
# build machine's copies serve every target: they are looked for outside a cross toolchain's root,
# in the build machine's usual places.
find_path(BATCHCALC_FAST_FLOAT_INCLUDE fast_float/fast_float.h NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(BATCHCALC_FMT_INCLUDE fmt/format.h NO_CMAKE_FIND_ROOT_PATH REQUIRED)

add_library(batchcalc_number_libraries INTERFACE)
add_library(BatchCalc::number_libraries ALIAS batchcalc_number_libraries)
# Their folder is searched after the compiler's own system headers: it may be the build machine's
# /usr/include, whose C library a cross compiler must never take for its own.
foreach(folder IN ITEMS ${BATCHCALC_FAST_FLOAT_INCLUDE} ${BATCHCALC_FMT_INCLUDE})
  target_compile_options(batchcalc_number_libraries INTERFACE "SHELL:-idirafter ${folder}")
endforeach()
target_compile_definitions(batchcalc_number_libraries INTERFACE FMT_HEADER_ONLY)
