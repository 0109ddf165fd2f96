# Highway for the WebAssembly build: Debian's headers (the core compiles its own dispatch).
include(${CMAKE_CURRENT_LIST_DIR}/../host_headers.cmake)
quellor_host_headers(hwy::hwy hwy)
