// isatty for the Node solver: Node's own answer. The runtime's file layer counts standard
// input, output and error as terminals even when they are files or pipes, and the solver draws
// its progress bar only on a terminal.
#include <emscripten/emscripten.h>

EM_JS(int, quellor_node_isatty, (int fd), { return require("tty").isatty(fd) ? 1 : 0; });

extern "C" int __wrap_isatty(int fd) {
  return quellor_node_isatty(fd);
}
