// The steps of writing a file whole, alike on every system; the system's calls they make are
// those of whole_file_target.h, in whole_file_posix.cpp and whole_file_windows.cpp.
#include "app/whole_file.h"

#include <algorithm>
#include <vector>

#include "app/whole_file_target.h"
#include "app/write_failure.h"
#include "console/break_key.h"
#include "console/sudden_end.h"

namespace toe {

namespace {

using Target = WholeFile::Target;

// The new text, whole after the old one, moved to the file's start, and the file cut to it.
// The move reads ahead of where it writes, so each piece is read before anything overwrites it.
std::optional<std::string> moveToStart(Target& target) {
  constexpr long long PIECE = 1 << 16;
  const long long from = *target.oldSize, size = target.added;
  std::vector<char> buffer(from == 0 ? 0 : PIECE);
  for (long long done = 0; from > 0 && done < size;) {
    const Target::Taken got = target.readAt(
        buffer.data(), static_cast<std::size_t>(std::min(size - done, PIECE)), from + done);
    if (got.failure) return got.failure;
    if (auto failure = target.writeAt(buffer.data(), got.bytes, done)) return failure;
    done += static_cast<long long>(got.bytes);
  }
  return target.cutTo(size);
}

}  // namespace

WholeFile::WholeFile(const std::string& path, Durability durability) {
  std::optional<std::string> failure;
  target_ = openTarget(path, durability, failure);
  if (failure) fail(std::move(*failure));
}

WholeFile::~WholeFile() { abandon(); }

bool WholeFile::fail(std::string reason) {
  if (!failure_) failure_ = std::move(reason);
  abandon();
  return false;
}

bool WholeFile::write(std::string_view piece) {
  if (failure_) return false;
  Target& target = *target_;
  if (!target.open()) return fail(target.closedReason());
  if (target.way == Target::Way::InPlace && !target.oldSize) {
    if (auto failure = target.startInPlace()) return fail(std::move(*failure));
    target.oldTextHeld = true;
  }
  while (!piece.empty()) {
    if (breakKeyPending()) return fail(interruptedReason());
    Target::Taken taken = target.writeSome(piece);
    if (taken.failure) return fail(std::move(*taken.failure));
    piece.remove_prefix(taken.bytes);
    if (target.way == Target::Way::InPlace) target.added += static_cast<long long>(taken.bytes);
  }
  return true;
}

std::optional<std::string> WholeFile::commit() {
  if (failure_) return failure_;
  Target& target = *target_;
  if (!target.open()) {
    fail(target.closedReason());
    return failure_;
  }
  if (target.way == Target::Way::InPlace) {
    if (!target.oldSize && !write({})) return failure_;
    if (breakKeyPending()) {
      fail(interruptedReason());
      return failure_;
    }
    // From here on the old text is given up: a sudden end waits for the move to finish.
    const SuddenEndWaits waits;
    target.giveUpOldText();
    target.oldTextHeld = false;
    if (const std::optional<std::string> failure = moveToStart(target)) {
      fail(*failure + "; старый текст файла уже потерян");
      return failure_;
    }
    if (target.durability == Durability::Synced) target.syncInPlace();
  }
  if (target.way == Target::Way::Replace) {
    if (auto failure = target.finishTemporary()) {
      fail(std::move(*failure));
      return failure_;
    }
  }
  if (auto failure = target.close()) {
    fail(std::move(*failure));
    return failure_;
  }
  if (target.way != Target::Way::Replace) return std::nullopt;
  if (breakKeyPending()) {
    fail(interruptedReason());
    return failure_;
  }
  if (auto failure = target.replaceName()) {
    fail(std::move(*failure));
    return failure_;
  }
  return std::nullopt;
}

void WholeFile::abandon() {
  Target& target = *target_;
  if (target.oldTextHeld) {
    // Cut to the old text again, whatever came after it: the file is as it was before.
    const SuddenEndWaits waits;
    if (target.open()) target.cutTo(*target.oldSize);
    target.giveUpOldText();
    target.oldTextHeld = false;
  }
  target.closeQuietly();
  target.removeTemporary();
}

}  // namespace toe
