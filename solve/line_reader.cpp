#include "line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace solve {

bool TLineReader::Refill() {
  if (atEnd_) return false;
  begin_ = 0;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  // fread stops short only at the end of the stream or at an error. Either way it is not asked
  // again: after the end, the C library would read a terminal once more, and the user would have
  // to end the input a second time.
  if (end_ < buffer_.size()) {
    atEnd_ = true;
    if (std::ferror(file_) != 0) error_ = errno != 0 ? errno : EIO;
  }
  return end_ > 0;
}

bool TLineReader::Next(std::string& line) {
  line.clear();
  lastLineCut_ = false;
  // One byte beyond the limit is kept so that a trailing "\r" just past it can still be told
  // from a cut.
  const std::size_t keep = maxLineBytes_ + 1;
  std::size_t length = 0;  // the whole line's length, cut or not
  bool any = false;
  for (;;) {
    if (begin_ == end_ && !Refill()) break;
    any = true;
    const char* from = buffer_.data() + begin_;
    const std::size_t available = end_ - begin_;
    const void* newline = std::memchr(from, '\n', available);
    const std::size_t taken =
        newline != nullptr ? static_cast<std::size_t>(static_cast<const char*>(newline) - from)
                           : available;
    if (line.size() < keep) line.append(from, std::min(taken, keep - line.size()));
    length += taken;
    begin_ += taken;
    if (newline != nullptr) {
      ++begin_;  // the "\n" itself
      break;
    }
  }
  if (!any || error_ != 0) {
    line.clear();
    return false;
  }
  if (line.size() == length && !line.empty() && line.back() == '\r') {
    line.pop_back();
    --length;
  }
  if (length > maxLineBytes_) {
    line.resize(maxLineBytes_);
    lastLineCut_ = true;
  }
  return true;
}

}  // namespace solve
