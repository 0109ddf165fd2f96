/*
 * Writes a file through a temporary one beside the target. The constructor refuses folders and
 * creates the temporary, PutInPlace syncs and renames it, and the destructor unlinks it unless the
 * rename succeeded. CheckReplaceable runs just the constructor and destructor, so it tries the
 * folder without changing the target; WriteReplacing runs the whole sequence.
 */
#include "replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "solve_error.h"

namespace solve {
namespace {

// "a/b.png" gives "a", "/b.png" gives "/" and "b.png" gives ".".
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode a new file would get from open(…, 0666), or the mode of the file being replaced.
mode_t ModeFor(const std::string& path) {
  struct stat target {};
  if (::stat(path.c_str(), &target) == 0) return target.st_mode & 07777;
  // The umask can be read only by setting it, hence the second call that restores it. With 022 the
  // result is 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A temporary file beside the target; removed again unless it was put in place.
class TTemporaryFile {
 public:
  TTemporaryFile(const std::string& target, const std::string& what)
      : target_(target), what_(what) {
    if (target.empty() || target.back() == '/') Fail(EISDIR);
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) Fail(EISDIR);

    // rename cannot cross file systems, so the temporary has to share the target's folder.
    const std::string pattern = FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) Fail(errno);
    path_ = name.data();
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
      // Saved first, as close and unlink may change errno. A constructor that throws gets no
      // destructor call, so the clean-up happens here.
      const int error = errno;
      ::close(fd);
      ::unlink(path_.c_str());
      Fail(error);
    }
  }

  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  ~TTemporaryFile() {
    if (file_ != nullptr) std::fclose(file_);
    if (!placed_) ::unlink(path_.c_str());
  }

  std::FILE* File() { return file_; }

  // Flushes the content to the disk and renames the file over the target.
  void PutInPlace() {
    if (std::fflush(file_) != 0 || std::ferror(file_) != 0) Fail(errno != 0 ? errno : EIO);
    const int fd = ::fileno(file_);
    // mkstemp creates the file with mode 0600, so the final mode is set here. The sync comes
    // before the rename, or a crash could leave the target's name on incomplete content.
    if (::fchmod(fd, ModeFor(target_)) != 0 || ::fsync(fd) != 0) Fail(errno);
    const int closed = std::fclose(file_);
    // Cleared before the check: even a failed fclose ends the stream, and the destructor must not
    // close it again.
    file_ = nullptr;
    if (closed != 0) Fail(errno);
    if (::rename(path_.c_str(), target_.c_str()) != 0) Fail(errno);
    placed_ = true;
  }

 private:
  [[noreturn]] void Fail(int error) const {
    throw TSolveError(FileErrorText("write " + what_, target_, error));
  }

  std::string target_;
  std::string what_;
  std::string path_;
  std::FILE* file_ = nullptr;
  bool placed_ = false;
};

}  // namespace

void CheckReplaceable(const std::string& path, const std::string& what) {
  const TTemporaryFile probe(path, what);
}

void WriteReplacing(const std::string& path, const std::string& what,
                    const std::function<void(std::FILE* file)>& write) {
  TTemporaryFile temporary(path, what);
  write(temporary.File());
  temporary.PutInPlace();
}

}  // namespace solve
