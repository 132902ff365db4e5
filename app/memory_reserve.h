// Memory kept aside for the end of a run that the system gives no more: the unwinding of the
// exception, the console's giving back of the terminal, the removal of temporary files and
// the message all need a little. The first allocation that fails gives the reserve back and
// throws std::bad_alloc at once, which the entry point turns into its message and status.
#pragma once

namespace toe {

// Sets the reserve aside and the new-handler that gives it back.
void keepMemoryForTheLastWords();
// Gives the reserve back, if it is still kept.
void releaseMemoryForTheLastWords();

}  // namespace toe
