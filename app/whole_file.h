// A file of the command line, written so that it cannot harm. A plain file (or a name that is
// not there yet) is written whole or not at all: the text goes into a temporary file beside it,
// named at random and made by this program alone, which then takes the file's name in one step,
// so that neither a failure nor a reader at the wrong moment ever sees half a file. A symbolic
// link is replaced in the same way, and the file it pointed to is left alone. Anything else, a
// device or a FIFO, is written directly, as a shell's `>` would, and so is standard output,
// named "-" (or by a link to it, as /dev/stdout is). Whether the program may write is found by
// trying, as `>` finds it.
//
// One's own file in a folder that takes no new file cannot be replaced in one step: it is
// written in place, but its old text is never given up before the new one is whole. The new
// text goes after the old, and only once it is all there is it moved to the file's start and
// the file cut to it; a failure before (a full disk, the size limit of ulimit -f) or an end of
// the run cuts the file back to its old text. Meanwhile another run that writes the same file
// in place waits for this one, so that neither mixes its text into the other's.
//
// The text may come in pieces: open, write as often as needed, then commit, or abandon. A
// temporary file is removed on every way out that leaves it unfinished: a failure, abandon,
// the break key, and the signals that end the process (SIGTERM, SIGHUP).
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace toe {

// The name of standard output among file names.
inline constexpr std::string_view STANDARD_OUTPUT_NAME = "-";

// When a file written whole is on the disk. Synced: at its commit, the file and then its
// folder's entry, so that a power cut leaves the old text or the new one. Later: whenever the
// system writes it, for a writer that syncs a whole folder's files at once afterwards (see
// syncFilesOf) and marks meanwhile that they are not yet to be trusted.
enum class Durability { Synced, Later };

class WholeFile {
 public:
  // Starts writing the file `path`; a failure is kept, see failure().
  explicit WholeFile(const std::string& path, Durability durability = Durability::Synced);
  // Abandons the file unless it was committed.
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  // Why the file cannot be written, in Russian ("нет такой папки", "нет прав на запись"), once
  // something has failed.
  const std::optional<std::string>& failure() const { return failure_; }

  // Adds `piece` to the file; false on failure (the file is then abandoned).
  bool write(std::string_view piece);
  // The file whole under its name, on the disk (a power cut after this leaves the new text or,
  // before it, the old one). Nothing on success, else why (the file is then abandoned).
  std::optional<std::string> commit();
  // Gives the file up: a temporary is removed and the file keeps what it had. What was written
  // directly (a device, a FIFO, standard output, or a plain file in a folder where no temporary
  // may be made, which is then written in place) stays written.
  void abandon();

  struct Target;

 private:
  bool fail(std::string reason);

  std::unique_ptr<Target> target_;
  std::optional<std::string> failure_;
};

// Writes `content` as the file `path` in one piece; nothing on success, else why.
inline std::optional<std::string> writeWholeFile(const std::string& path, std::string_view content,
                                                 Durability durability = Durability::Synced) {
  WholeFile file(path, durability);
  if (!file.write(content)) return file.failure();
  return file.commit();
}

// Puts on the disk every file written with Durability::Later on the file system that holds
// `folder`; nothing on success, else why.
std::optional<std::string> syncFilesOf(const std::string& folder);

// A file as the system knows it whatever its name: the device and the inode, or on Windows the
// volume and the file's index on it.
struct FileIdentity {
  std::uint64_t device = 0, index = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

// The plain file whose text reading `path` reads ("-": standard input), links followed;
// nothing when it is no plain file (a terminal, a pipe, a device) or is not there.
std::optional<FileIdentity> readFileIdentity(const std::string& path);

// The file whose text writing `path` would change, as this writer writes it: a plain file of
// that name (replaced, or written in place), or the plain file that standard output is for "-"
// and for a link to it; nothing for a name not there, a link (the link is replaced, what it
// points to left alone), a device or a FIFO. So a file read is lost to a write just when its
// identity is this one.
std::optional<FileIdentity> writtenFileIdentity(const std::string& path);

// Whether `path` is written as it is, with no file made or replaced: "-", a link to standard
// output, a device (/dev/null, NUL) or a FIFO.
bool writtenDirectly(const std::string& path);

// Whether `path` is written through standard output: "-", or a link to the file that standard
// output is (/dev/stdout, /dev/fd/1).
bool writesToStandardOutput(const std::string& path);

// Whether writing `path` would replace the plain file that standard output already writes
// into (the report, which would be lost): `--csv out.txt > out.txt`.
bool replacesStandardOutput(const std::string& path);

// Whether writing the two names would write one file: the same existing file, as this writer
// sees it (a link is the link itself, unless it leads to standard output or error), or one
// name in one folder. "-" is the file of standard output.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace toe
