// umask for the Node solver: the process's real file mode mask, Node's own. The C library's
// stand-in keeps a mask of its own that starts at 0777, so that a new file would be made with no
// permission at all (0666 less 0777) where the native program makes it 0644 under a mask of 022.
#include <emscripten/emscripten.h>
#include <sys/types.h>

EM_JS(int, quellor_node_umask, (int mask), { return process.umask(mask); });

extern "C" mode_t __wrap_umask(mode_t mask) {
  return static_cast<mode_t>(quellor_node_umask(static_cast<int>(mask & 0777)));
}
