/*
 * Turns a standard stream into its descriptor number, through which the console test and the new
 * sink both reach the Windows handle.
 */
#include "console/standard_streams.h"

#include "console/windows/byte_io.h"
#include "console/windows/handles.h"

namespace toe {
namespace {

int descriptorOf(StandardStream stream) {
  switch (stream) {
    case StandardStream::Input:
      return 0;
    case StandardStream::Output:
      return 1;
    case StandardStream::Error:
      return 2;
  }
  return -1;
}

}  // namespace

bool isTerminal(StandardStream stream) { return isConsole(handleOf(descriptorOf(stream))); }

// The caller owns the sink but not the handle: destroying the sink leaves the stream open.
std::unique_ptr<ByteSink> standardSink(StandardStream stream) {
  return std::make_unique<HandleSink>(descriptorOf(stream));
}

}  // namespace toe
