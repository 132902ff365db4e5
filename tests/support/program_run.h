// The one way the tests run the built program whole, as a shell would start it: its arguments,
// the bytes on its standard input, its environment, its working folder and a time limit in;
// its exit status, its standard output and error stream and the files it wrote. On Linux
// the run starts as from a login shell: file-creation mask 022, no signal ignored or blocked;
// it is started by fork and exec, on Windows by CreateProcessW; the pseudo-terminal runs of
// tests/terminal/ have a runner of their own.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace toe::testing {

// What one of the program's standard streams is.
struct Stream {
  enum class Kind {
    Pipe,        // input: the call's `typed` bytes; output: captured into the result
    File,        // the file `path`: read, or made anew and written
    Descriptor,  // the test's own open descriptor `descriptor`
    Inherited,   // the test's own stream of that number
    Closed,      // no stream at all: the descriptor is closed when the program starts
  };
  Kind kind = Kind::Pipe;
  std::filesystem::path path;
  int descriptor = -1;

  static Stream file(std::filesystem::path path) { return {Kind::File, std::move(path), -1}; }
  static Stream descriptorOf(int descriptor) { return {Kind::Descriptor, {}, descriptor}; }
  static Stream inherited() { return {Kind::Inherited, {}, -1}; }
  static Stream closed() { return {Kind::Closed, {}, -1}; }
};

struct ProgramCall {
  std::filesystem::path program;
  std::vector<std::string> arguments;
  std::string typed;  // the bytes a standard input of Kind::Pipe carries
  // The input pipe stays open once `typed` is written, as a terminal's does, until the run
  // ends; otherwise it is closed then, and the program meets the end of its input.
  bool inputStaysOpen = false;
  Stream input, output, error;
  // The program's whole environment, "NAME=value" entries; unset: the test's own.
  std::optional<std::vector<std::string>> environment;
  std::filesystem::path folder;  // the working folder; empty: the test's own
  // A run still going then is killed, and the result says so.
  std::chrono::milliseconds timeLimit = std::chrono::seconds(30);
  bool asNobody = false;  // started as the user nobody (the test runs as root)
};

struct ProgramResult {
  bool started = false;
  bool timedOut = false;      // killed at the time limit
  bool exited = false;        // ended by exit, not by a signal
  int status = -1;            // the exit status, or 128 + the signal that ended it, as a shell says
  std::string output, error;  // the captured streams
  long maxResidentKilobytes = 0;         // the program's peak memory (Linux)
  std::chrono::milliseconds duration{};  // from the start to the end of the run
};

// Runs the program to its end, or to the time limit.
ProgramResult runProgram(const ProgramCall& call);

#ifndef _WIN32
// A run that the test acts on while it goes: reads its output as it comes, or signals it.
class RunningProgram {
 public:
  explicit RunningProgram(const ProgramCall& call);
  ~RunningProgram();  // a run not finished is killed
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Waits until the captured output holds `text`; false when the output ends or the time
  // limit passes first.
  bool awaitOutput(const std::string& text);
  void signal(int number);
  // Waits for the end (killing the run at the time limit) and collects what it left.
  ProgramResult finish();

 private:
  // Moves what is ready between the pipes and the result; false once nothing is left open
  // or the deadline has passed.
  bool pump(std::chrono::steady_clock::time_point until);

  ProgramCall call_;
  int child_ = -1;
  int input_ = -1, output_ = -1, error_ = -1;  // the test's ends of the pipes
  std::size_t sent_ = 0;
  std::chrono::steady_clock::time_point start_, deadline_;
  ProgramResult result_;
};
#endif

}  // namespace toe::testing
