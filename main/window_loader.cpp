// The window without linking its toolkit into the program: the headless solver, --help and
// --version start without loading a single toolkit library (about 15 ms of every start), and the
// window loads its module when it opens.
#include "window_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include "window_main.h"

#ifndef QUELLOR_WINDOW_MODULE
#error "QUELLOR_WINDOW_MODULE: the module's file name"
#endif
#ifndef QUELLOR_WINDOW_MODULE_DIR
#error "QUELLOR_WINDOW_MODULE_DIR: the installed module's folder, relative to the program's"
#endif

std::vector<std::filesystem::path> WindowModuleCandidates(const std::filesystem::path& program) {
  const std::filesystem::path folder = program.parent_path();
  return {folder / QUELLOR_WINDOW_MODULE,
          (folder / QUELLOR_WINDOW_MODULE_DIR / QUELLOR_WINDOW_MODULE).lexically_normal()};
}

int RunWindow(int argc, char** argv, const std::optional<std::string>& mailbox) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  std::string why = error ? "the program's own file is not found" : "";
  const std::vector<std::filesystem::path> candidates =
      error ? std::vector<std::filesystem::path>{} : WindowModuleCandidates(program);
  for (const std::filesystem::path& candidate : candidates) {
    if (!std::filesystem::exists(candidate)) {
      why = "its module is in neither '" + candidates.front().string() + "' nor '" +
            candidates.back().string() + "'";
      continue;
    }
    void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      why = dlerror();
      break;
    }
    using TEntry = int (*)(int, char**, const char*);
    auto entry = reinterpret_cast<TEntry>(dlsym(module, "QuellorRunWindow"));
    if (entry == nullptr) {
      why = candidate.string() + ": no entry point";
      break;
    }
    // The module stays loaded to the program's end: its toolkit's exit handlers run then.
    return entry(argc, argv, mailbox ? mailbox->c_str() : nullptr);
  }
  std::fprintf(stderr, "quellor: cannot open the window: %s\n", why.c_str());
  return 2;
}
