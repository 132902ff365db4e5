// The system's side of the whole-file writer: what the name given turned out to be, and the few
// calls on it that differ between systems. whole_file.cpp takes every step of writing,
// committing and abandoning through these; whole_file_posix.cpp and whole_file_windows.cpp
// make them of descriptors or of handles.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/whole_file.h"

namespace toe {

struct WholeFile::Target {
  enum class Way {
    Replace,  // into `temporary`, put over the name at commit
    InPlace,  // a plain file whose folder takes no new file: see the header
    Direct,   // a device, a FIFO or a pipe, standard output
  };
  // What a call took of the bytes offered: none, with no failure, for a call that a signal
  // interrupted before it took any, to be made again.
  struct Taken {
    std::size_t bytes = 0;
    std::optional<std::string> failure;
  };

  Way way = Way::Direct;
  Durability durability = Durability::Synced;
  std::string path, temporary;
  // InPlace, once the first piece came: the old text's size, after which the new one goes,
  // how much of the new one has come, and whether the old text is still to be restored on a
  // way out (until the commit gives it up).
  std::optional<long long> oldSize;
  long long added = 0;
  bool oldTextHeld = false;

  virtual ~Target() = default;

  // Whether the file is open to be written; why not, when it is not.
  virtual bool open() const = 0;
  virtual std::string closedReason() const = 0;
  // InPlace: the file this run's alone until it is closed, and its size now as `oldSize`.
  virtual std::optional<std::string> startInPlace() = 0;
  // Writes a part of `piece`: at the file's position, or InPlace after all that came before.
  virtual Taken writeSome(std::string_view piece) = 0;
  // InPlace, to move the new text to the file's start: reads of at least one byte, whole
  // writes, and the file's end set.
  virtual Taken readAt(char* buffer, std::size_t size, long long offset) = 0;
  virtual std::optional<std::string> writeAt(const char* bytes, std::size_t size,
                                             long long offset) = 0;
  virtual std::optional<std::string> cutTo(long long size) = 0;
  // InPlace: the old text given up, from now on kept by nothing.
  virtual void giveUpOldText() = 0;
  // InPlace, once the new text stands alone: put on the disk as far as the system does here.
  virtual void syncInPlace() = 0;
  // Replace, before the temporary is closed: the replaced file's permissions and owner, the
  // text on the disk, and the temporary kept when closed.
  virtual std::optional<std::string> finishTemporary() = 0;
  // Closes the file, unless it is one of the program's own streams.
  virtual std::optional<std::string> close() = 0;
  // Closes the file quietly on a way out.
  virtual void closeQuietly() = 0;
  // Replace, once closed: the temporary takes the file's name in one step.
  virtual std::optional<std::string> replaceName() = 0;
  // Replace, on a way out: the unfinished temporary gone.
  virtual void removeTemporary() = 0;
};

// Looks at `path` and opens what will be written: the temporary beside a plain file, the file
// itself to be written in place, or a device or stream to be written directly. On failure,
// `failure` says why and the target holds whatever must still be closed or removed.
std::unique_ptr<WholeFile::Target> openTarget(const std::string& path, Durability durability,
                                              std::optional<std::string>& failure);

}  // namespace toe
