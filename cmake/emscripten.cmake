# Build for WebAssembly with Debian's emscripten; CTest runs the test programs under Node.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# The build machine's packages, where the header-only libraries are found; emscripten's own
# prefixes leave them out.
list(APPEND CMAKE_PREFIX_PATH /usr)
# The core reports failures as exceptions, caught per row: WebAssembly's own exception handling
# costs nothing until one is thrown, unlike the JavaScript-based kind.
string(APPEND CMAKE_CXX_FLAGS_INIT " -fwasm-exceptions")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -fwasm-exceptions -sALLOW_MEMORY_GROWTH=1")
# Each program is one .js file with its WebAssembly inlined: this emscripten fetches a separate
# .wasm whenever fetch exists, and Node's fetch takes no file path.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -sSINGLE_FILE=1")
# emscripten's JavaScript optimiser needs Debian's acorn, which a Node from outside Debian does
# not look for in Debian's module folder.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
