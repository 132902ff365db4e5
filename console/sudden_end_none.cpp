// Where nothing needs registering for a sudden end: a page's program has no signal that could
// end it halfway (it runs between the page's events, stops only where it waits for a key, and
// its files live in the page's memory), and on Windows the system itself deletes the writer's
// temporary when the process ends, as the file is marked so from its creation. Nothing is
// removed here, and nothing waits.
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
