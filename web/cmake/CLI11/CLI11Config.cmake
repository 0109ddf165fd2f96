# CLI11 for the WebAssembly build: Debian's headers.
include(${CMAKE_CURRENT_LIST_DIR}/../host_headers.cmake)
quellor_host_headers(CLI11::CLI11 CLI)
