// fstat of the standard streams for the Node solver: their kind as Node sees it. The runtime's
// file layer counts standard input, output and error as terminal devices even when they are
// files or pipes, and the solver tells a standard input that could carry a sheet (a pipe, a
// socket or a file) by its kind. Every other answer, and every other part of it, is the
// runtime's own.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

EM_JS(int, quellor_node_fstat_mode, (int fd), {
  try {
    return require("fs").fstatSync(fd).mode;
  } catch (error) {
    return -1;
  }
});

extern "C" int __real_fstat(int fd, struct stat* status);

extern "C" int __wrap_fstat(int fd, struct stat* status) {
  if (fd < 0 || fd > 2) return __real_fstat(fd, status);
  const int mode = quellor_node_fstat_mode(fd);
  if (mode < 0) return __real_fstat(fd, status);
  // The runtime may not know the stream at all; then the rest of the answer is empty.
  if (__real_fstat(fd, status) != 0) *status = {};
  status->st_mode = static_cast<mode_t>(mode);
  return 0;
}
