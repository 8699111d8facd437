#pragma once
// Opening, reading and writing whole files, with names resolved ignoring case. Every failure
// comes back as the run-time error number that the programs report (2, 3, 5, 100, 101), and
// file_failure_line says what failed for the report's second line.

#include <sys/types.h>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zm::common {

// An open file to read. It owns its descriptor and closes it when destroyed, closed or
// assigned over; it moves but does not copy. Bytes looked at with first_bytes stay unread:
// the reads that follow return them first.
class input_file {
 public:
  input_file() = default;
  // Takes over fd, an open descriptor (or -1 for no file).
  explicit input_file(int fd) : fd_(fd) {}
  input_file(input_file&& other) noexcept { take_over(other); }
  input_file& operator=(input_file&& other) noexcept {
    if (this != &other) {
      close();
      take_over(other);
    }
    return *this;
  }
  input_file(const input_file&) = delete;
  input_file& operator=(const input_file&) = delete;
  ~input_file() { close(); }

  bool is_open() const { return fd_ >= 0; }
  // The descriptor, for a lock on the open file (file_lock.h); -1 where none is open.
  int descriptor() const { return fd_; }
  // The name the file was found under on disk (empty for a descriptor taken over).
  const std::string& path() const { return path_; }
  void set_path(std::string path) { path_ = std::move(path); }

  // Reads up to size bytes into buffer, retrying when interrupted: the count read, 0 at the end
  // of the file, -1 when the read failed.
  ssize_t read_some(void* buffer, std::size_t size);
  // The file's length in bytes, -1 where it has none (a pipe, a terminal).
  long long size() const;
  // Reads up to size bytes from offset on into buffer, leaving the file's position (and what
  // first_bytes looked at) alone, retrying when interrupted: the count read, 0 at the end of the
  // file, -1 when the read failed.
  ssize_t read_at(long long offset, void* buffer, std::size_t size) const;
  // Reads the rest of the file into bytes. Returns 0 or 100.
  int read_all(std::vector<unsigned char>& bytes);
  // The next count bytes (before any read, the file's first ones), fewer where the file ends
  // sooner, without consuming them. Returns 0 or 100.
  int first_bytes(std::size_t count, std::vector<unsigned char>& bytes);

  void close();

 private:
  void take_over(input_file& other) {
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    looked_at_ = std::move(other.looked_at_);
    other.looked_at_.clear();
    looked_at_next_ = std::exchange(other.looked_at_next_, 0);
  }

  int fd_ = -1;
  std::string path_;
  std::vector<unsigned char> looked_at_;  // read by first_bytes, not yet handed out
  std::size_t looked_at_next_ = 0;
};

// "PATH: reason" for the last call of the functions below (and of input_file's reads) when it
// failed, else empty: the file as found on disk and the reason in the system's words
// ("MODELS/TORUS.ZM: No such file or directory").
const std::string& file_failure_line();
// The reason alone of file_failure_line ("File name too long"), else empty.
const std::string& file_failure_reason();

// Opens name for reading. A directory is refused with error 5, as DOS refused it. Returns the
// open file, or one that is not open with error_number set.
input_file open_input(const std::string& name, int& error_number, std::string_view typed = {});

// Opens whatever name is for reading, a directory too (reading that then fails), for a look at
// what an existing name holds. Returns the open file, or one that is not open with
// error_number set.
input_file open_entry(const std::string& name, int& error_number, std::string_view typed = {});

// Opens name for a look at what it holds, where it is a regular file: resolved without the
// warning about twins, never waiting on a FIFO or a device, and leaving the failure of the
// last open (file_failure_line) as it was. Returns a file that is not open otherwise.
input_file open_for_a_look(const std::string& name, std::string_view typed = {});

// Opens and reads the whole named file. Returns 0 or the error number.
int read_file(const std::string& name, std::vector<unsigned char>& bytes,
              std::string_view typed = {});

// True when a and b, resolved ignoring case (a_typed and b_typed as typed for names.h), are
// one existing file, also through another spelling or a link.
bool same_file(const std::string& a, const std::string& b, std::string_view a_typed = {},
               std::string_view b_typed = {});

// Creates the directory path and every missing directory above it. A failure is not reported:
// it shows when a file is written there.
void make_directories(const std::string& path);

// Writes bytes as the file name, atomically: into a temporary file in the target's directory,
// flushed, then renamed over the target, holding the target's rewrite lock (file_lock.h) from
// before the checks until the rename. On any failure the target is as it was and no temporary
// file remains. An existing target keeps its permissions; one made read-only (no write
// permission bit set at all) is refused with error 5, also for root, and so is one that the
// user could not open for writing. A link is written through, the link kept; a link to nothing
// is refused with error 5. A target that is a device or a pipe (a null device, a terminal, a
// FIFO) is written into directly instead, so that the node itself is never replaced. Returns 0
// or the error number.
int write_file_atomically(const std::string& name, const void* bytes, std::size_t size,
                          std::string_view typed = {});
inline int write_file_atomically(const std::string& name, const std::vector<unsigned char>& bytes,
                                 std::string_view typed = {}) {
  return write_file_atomically(name, bytes.data(), bytes.size(), typed);
}

// Writes bytes as a new file, never in place of one: false where the name is taken (errno
// EEXIST) or the file cannot be written (errno says why; what was written is removed).
bool write_new_file(const std::string& name, const void* bytes, std::size_t size);

// A file written piece by piece that appears whole under its name or not at all, as
// write_file_atomically writes it: begin_atomic_file makes the checks and the temporary file
// (holding the target's lock until the end), write_atomic_piece adds bytes, finish_atomic_file
// puts the file in place. Abandoning, or destroying it unfinished, leaves the target as it
// was; so does a program that exits while it is being written. Each returns 0 or the error
// number.
struct atomic_output {
  atomic_output() = default;
  atomic_output(const atomic_output&) = delete;
  atomic_output& operator=(const atomic_output&) = delete;
  ~atomic_output();

  int fd = -1;
  bool special = false;  // a device or a pipe, written into directly
  bool existed = false;
  bool locked = false;
  unsigned mode = 0;  // the existing target's permissions
  std::string target, dir;
  std::string named;  // the temporary's hidden name, empty for an anonymous file
  input_file lock;
};
int begin_atomic_file(const std::string& name, atomic_output& out, std::string_view typed = {});
int write_atomic_piece(atomic_output& out, const void* bytes, std::size_t size);
int finish_atomic_file(atomic_output& out);
void abandon_atomic_file(atomic_output& out);

// The hidden name beside target (a resolved path) that a replacement of it stands under while
// its lock is held, before the rename; one per target, cut to fit where target's name does.
std::string locked_link_name(const std::string& target);

// Writes bytes to standard output (after what stdio holds for it), for an output named "-".
// Returns 0 or the error number (101 when the reader is gone or the disk is full).
int write_standard_output(const void* bytes, std::size_t size);

}  // namespace zm::common
