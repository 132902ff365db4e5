// A run can be ended at any moment from outside (on POSIX by SIGTERM, SIGHUP or SIGQUIT) or by
// a crash. A file that is only half made then must not stay behind: while it is registered
// here, the platform removes it at such an end, or cuts a file back to what it held. The POSIX
// folder supplies these with a signal's handler that removes the file; in the browser nothing can
// end the run halfway, and on Windows the system deletes the writer's temporary file when the
// process ends, so there they register nothing.
#pragma once

namespace toe {

// Such an end waits while this lives, so that a file and its registration come and go together;
// one that comes meanwhile acts when the last of these is gone.
class SuddenEndWaits {
 public:
  SuddenEndWaits();
  ~SuddenEndWaits();
  SuddenEndWaits(const SuddenEndWaits&) = delete;
  SuddenEndWaits& operator=(const SuddenEndWaits&) = delete;
};

// While it lives, the file named `path` is removed at a sudden end. The text of `path` must
// outlive it. Made and destroyed while a SuddenEndWaits lives, around the file's creation and its
// removal or renaming.
class RemovedAtSuddenEnd {
 public:
  explicit RemovedAtSuddenEnd(const char* path);
  ~RemovedAtSuddenEnd();
  RemovedAtSuddenEnd(const RemovedAtSuddenEnd&) = delete;
  RemovedAtSuddenEnd& operator=(const RemovedAtSuddenEnd&) = delete;

  // False when the platform could not take one more (only when memory is short).
  bool registered() const { return slot_ >= 0; }

 private:
  int slot_ = -1;
};

// While it lives, the open file `descriptor` is cut back to `size` bytes at a sudden end: a file
// written in place, whose new text goes after its old one until it is whole. Made and destroyed
// as RemovedAtSuddenEnd is.
class CutBackAtSuddenEnd {
 public:
  struct File {
    int descriptor;
    long long size;
  };
  CutBackAtSuddenEnd(int descriptor, long long size);
  ~CutBackAtSuddenEnd();
  CutBackAtSuddenEnd(const CutBackAtSuddenEnd&) = delete;
  CutBackAtSuddenEnd& operator=(const CutBackAtSuddenEnd&) = delete;

  bool registered() const { return slot_ >= 0; }

 private:
  [[maybe_unused]] File file_;  // what a platform without signals never cuts
  int slot_ = -1;
};

}  // namespace toe
