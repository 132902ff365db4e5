// The process's standard streams as the platform has them, for what is said to the person
// rather than written into the report: the usage, and the last words of a stopped run when the
// report goes to a file. Each platform folder supplies these.
#pragma once

#include <memory>

#include "console/byte_stream.h"

namespace toe {

enum class StandardStream { Input, Output, Error };

// Whether the stream is a terminal (a console on Windows) rather than a file or a pipe.
bool isTerminal(StandardStream stream);
// The output or error stream as a sink of UTF-8 text in the console's character set: a
// Windows console takes it as UTF-16, a file or a pipe byte for byte.
std::unique_ptr<ByteSink> standardSink(StandardStream stream);

}  // namespace toe
