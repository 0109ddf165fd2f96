# Cross-building for arm64 with Debian's cross compiler (g++-aarch64-linux-gnu) and the arm64
# libraries of Debian's multiarch (dpkg --add-architecture arm64; libpng-dev:arm64 ...):
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake ...
# qemu-aarch64 runs the programs with the arm64 C library and loader of the same multiarch.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# Libraries and their headers come from /usr/lib/aarch64-linux-gnu and /usr/include.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
