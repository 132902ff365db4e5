// Root may read and write every file whatever its permissions, so a test of permissions runs
// the program as nobody. Nobody may be unable to reach the build's folder (a checkout under
// /root), so it runs a copy of the program, in a folder of its own under the system's
// temporary folder that is removed with this.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "tests/support/file_text.h"

namespace toe::testing {

inline constexpr uid_t NOBODY = 65534;

inline bool runningAsRoot() { return geteuid() == 0; }

// In a child process before exec: from root to nobody, with no supplementary group. False
// when the system refuses.
inline bool becomeNobody() {
  return setgroups(0, nullptr) == 0 && setgid(NOBODY) == 0 && setuid(NOBODY) == 0;
}

class UnprivilegedPlace {
 public:
  // A place for `program`, or nothing (and why) when the test does not run as root or the
  // place cannot be made.
  static std::unique_ptr<UnprivilegedPlace> make(const std::filesystem::path& program,
                                                 std::string& whyNot) {
    namespace fs = std::filesystem;
    if (!runningAsRoot()) {
      whyNot = "not root: no other user to run the program as";
      return nullptr;
    }
    std::string pattern = (fs::temp_directory_path() / "toe-unprivileged-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      whyNot = "no folder under " + fs::temp_directory_path().string();
      return nullptr;
    }
    std::unique_ptr<UnprivilegedPlace> place(new UnprivilegedPlace(pattern));
    std::error_code error;
    fs::permissions(place->root_,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    error);
    place->program_ = place->root_ / program.filename();
    fs::copy_file(program, place->program_, error);
    if (error || chmod(place->program_.c_str(), 0755) != 0) {
      whyNot = "cannot copy the program to " + place->root_.string();
      return nullptr;
    }
    return place;
  }
  ~UnprivilegedPlace() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  UnprivilegedPlace(const UnprivilegedPlace&) = delete;
  UnprivilegedPlace& operator=(const UnprivilegedPlace&) = delete;

  const std::filesystem::path& program() const { return program_; }
  // A fresh folder of nobody's, below the place.
  std::filesystem::path folder(const std::string& name) const {
    const std::filesystem::path folder = freshFolder(root_, name);
    if (chown(folder.c_str(), NOBODY, NOBODY) != 0) return {};
    return folder;
  }

 private:
  explicit UnprivilegedPlace(std::filesystem::path root) : root_(std::move(root)) {}

  std::filesystem::path root_, program_;
};

}  // namespace toe::testing
