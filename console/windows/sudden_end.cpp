// On Windows the system itself deletes a writer's temporary when the process ends, as the file
// is marked so from its creation, and nothing cuts a file written in place back from outside:
// nothing is registered here, and nothing waits.
#include "console/sudden_end.h"

namespace toe {

SuddenEndWaits::SuddenEndWaits() = default;
SuddenEndWaits::~SuddenEndWaits() = default;

RemovedAtSuddenEnd::RemovedAtSuddenEnd(const char*) : slot_(0) {}
RemovedAtSuddenEnd::~RemovedAtSuddenEnd() = default;

CutBackAtSuddenEnd::CutBackAtSuddenEnd(int descriptor, long long size)
    : file_{descriptor, size}, slot_(0) {}
CutBackAtSuddenEnd::~CutBackAtSuddenEnd() = default;

}  // namespace toe
