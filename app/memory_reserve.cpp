#include "app/memory_reserve.h"

#include <cstdlib>
#include <new>

namespace toe {
namespace {

// Far more than the last words take: an exception's unwinding, a few messages, a console's
// buffers freed rather than made.
constexpr std::size_t RESERVE_BYTES = std::size_t{1} << 20;

void* reserve = nullptr;

void onNoMemory() {
  releaseMemoryForTheLastWords();
  // A second failure while the run ends is thrown as the system's own.
  std::set_new_handler(nullptr);
  throw std::bad_alloc();
}

}  // namespace

void keepMemoryForTheLastWords() {
  if (reserve == nullptr) reserve = std::malloc(RESERVE_BYTES);
  std::set_new_handler(onNoMemory);
}

void releaseMemoryForTheLastWords() {
  std::free(reserve);
  reserve = nullptr;
}

}  // namespace toe
