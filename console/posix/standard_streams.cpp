/*
 * Turns a stream's name into its POSIX descriptor number, on which both the terminal test and the
 * sink rest.
 */
#include "console/standard_streams.h"

#include <unistd.h>

#include "console/posix/byte_io.h"

namespace toe {
namespace {

int descriptorOf(StandardStream stream) {
  switch (stream) {
    case StandardStream::Input:
      return STDIN_FILENO;
    case StandardStream::Output:
      return STDOUT_FILENO;
    case StandardStream::Error:
      return STDERR_FILENO;
  }
  // Reached only by a value outside the enumerators; isatty(-1) gives 0, so isTerminal answers
  // false.
  return -1;
}

}  // namespace

bool isTerminal(StandardStream stream) { return isatty(descriptorOf(stream)) != 0; }

std::unique_ptr<ByteSink> standardSink(StandardStream stream) {
  return std::make_unique<DescriptorSink>(descriptorOf(stream));
}

}  // namespace toe
