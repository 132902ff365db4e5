// The program started by fork and exec. Every descriptor the test opens for a run is
// close-on-exec, so that a run started from another thread at the same time holds no end of
// this run's pipes (an output pipe would never end). Between fork and exec the child calls only
// what is safe in a child of a threaded process: everything is prepared before the fork.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "tests/support/program_run.h"
#include "tests/support/unprivileged_place.h"

extern char** environ;

namespace toe::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The child's descriptor for a stream: the pipe's end, the opened file, the test's own
// descriptor, or -1 for none (closed, or left as inherited).
struct ChildEnd {
  int descriptor = -1;
  bool close = false;      // the stream is closed in the child
  bool ownedHere = false;  // opened for this run: the test closes it once the child has it
};

ChildEnd childEnd(const Stream& stream, bool isInput, int pipeEnd) {
  switch (stream.kind) {
    case Stream::Kind::Pipe:
      return {pipeEnd, false, true};
    case Stream::Kind::File: {
      const int flags = isInput ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
      return {open(stream.path.c_str(), flags | O_CLOEXEC, 0644), false, true};
    }
    case Stream::Kind::Descriptor:
      return {stream.descriptor, false, false};
    case Stream::Kind::Closed:
      return {-1, true, false};
    case Stream::Kind::Inherited:
      break;
  }
  return {};
}

void closeIfOpen(int& descriptor) {
  if (descriptor >= 0) close(descriptor);
  descriptor = -1;
}

// Reads what is ready on `descriptor` into `text`; closes it at its end.
void drain(int& descriptor, std::string& text) {
  char buffer[65536];
  const ssize_t got = read(descriptor, buffer, sizeof buffer);
  if (got > 0) {
    text.append(buffer, static_cast<std::size_t>(got));
  } else if (got == 0 || errno != EINTR) {
    closeIfOpen(descriptor);
  }
}

// Waits until the child ends or `until` passes; true when it has ended (not yet reaped).
bool awaitEnd(pid_t child, Clock::time_point until) {
  const int handle = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  if (handle >= 0) {
    pollfd end{handle, POLLIN, 0};
    int ready = 0;
    do {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
      ready = poll(&end, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    } while (ready < 0 && errno == EINTR);
    close(handle);
    return ready > 0;
  }
  // A kernel without process descriptors: looked at every millisecond.
  siginfo_t info{};
  while (Clock::now() < until) {
    info.si_pid = 0;
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == child)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// A program named without a folder is looked for on PATH, as a shell looks for it.
std::filesystem::path onPath(const std::filesystem::path& program) {
  const char* path = std::getenv("PATH");
  if (program.has_parent_path() || path == nullptr) return program;
  const std::string folders = path;
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate =
        std::filesystem::path(folders.substr(start, end - start)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return program;
}

}  // namespace

RunningProgram::RunningProgram(const ProgramCall& call) : call_(call) {
  // A write into the input of a run that has ended is an error to see, not a signal that
  // ends the test.
  ::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> argvText{onPath(call_.program).string()};
  argvText.insert(argvText.end(), call_.arguments.begin(), call_.arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : argvText) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environmentText = call_.environment.value_or(std::vector<std::string>{});
  std::vector<char*> envp;
  for (std::string& entry : environmentText) envp.push_back(entry.data());
  envp.push_back(nullptr);
  char* const* const environment = call_.environment ? envp.data() : environ;
  const std::string folder = call_.folder.string();

  int inputPipe[2] = {-1, -1}, outputPipe[2] = {-1, -1}, errorPipe[2] = {-1, -1};
  if ((call_.input.kind == Stream::Kind::Pipe && pipe2(inputPipe, O_CLOEXEC) != 0) ||
      (call_.output.kind == Stream::Kind::Pipe && pipe2(outputPipe, O_CLOEXEC) != 0) ||
      (call_.error.kind == Stream::Kind::Pipe && pipe2(errorPipe, O_CLOEXEC) != 0))
    return;
  ChildEnd ends[3] = {childEnd(call_.input, true, inputPipe[0]),
                      childEnd(call_.output, false, outputPipe[1]),
                      childEnd(call_.error, false, errorPipe[1])};
  const Stream* streams[3] = {&call_.input, &call_.output, &call_.error};
  bool ready = true;
  for (int n = 0; n < 3; ++n) {
    if (streams[n]->kind == Stream::Kind::File && ends[n].descriptor < 0) ready = false;
  }
  start_ = Clock::now();
  deadline_ = start_ + call_.timeLimit;
  const pid_t child = ready ? fork() : -1;
  if (child == 0) {
    for (int n = 0; n < 3; ++n) {
      if (ends[n].close) {
        close(n);
      } else if (ends[n].descriptor >= 0 && dup2(ends[n].descriptor, n) < 0) {
        _exit(126);
      }
    }
    if ((!folder.empty() && chdir(folder.c_str()) != 0) || (call_.asNobody && !becomeNobody()))
      _exit(126);
    umask(022);
    // As a shell leaves them: no signal ignored or blocked that the test itself set so.
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argv[0], argv.data(), environment);
    _exit(127);
  }
  for (ChildEnd& end : ends) {
    if (end.ownedHere) closeIfOpen(end.descriptor);
  }
  input_ = inputPipe[1];
  output_ = outputPipe[0];
  error_ = errorPipe[0];
  if (child < 0) {
    closeIfOpen(input_);
    closeIfOpen(output_);
    closeIfOpen(error_);
    return;
  }
  child_ = child;
  result_.started = true;
  if (input_ >= 0) {
    fcntl(input_, F_SETFL, O_NONBLOCK);
    if (call_.typed.empty() && !call_.inputStaysOpen) closeIfOpen(input_);
  }
}

RunningProgram::~RunningProgram() {
  if (child_ > 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  closeIfOpen(input_);
  closeIfOpen(output_);
  closeIfOpen(error_);
}

bool RunningProgram::pump(Clock::time_point until) {
  const bool typing = input_ >= 0 && sent_ < call_.typed.size();
  pollfd ends[3];
  nfds_t count = 0;
  if (output_ >= 0) ends[count++] = {output_, POLLIN, 0};
  if (error_ >= 0) ends[count++] = {error_, POLLIN, 0};
  if (typing) ends[count++] = {input_, POLLOUT, 0};
  if (count == 0) return false;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
  if (left.count() <= 0) return false;
  if (poll(ends, count, static_cast<int>(left.count())) <= 0) return true;
  for (nfds_t n = 0; n < count; ++n) {
    if (ends[n].revents == 0) continue;
    if (ends[n].fd == output_) {
      drain(output_, result_.output);
    } else if (ends[n].fd == error_) {
      drain(error_, result_.error);
    } else {
      const ssize_t put = write(input_, call_.typed.data() + sent_, call_.typed.size() - sent_);
      if (put > 0) sent_ += static_cast<std::size_t>(put);
      // All typed, or the program reads no more.
      if ((put < 0 && errno != EAGAIN && errno != EINTR) ||
          (sent_ == call_.typed.size() && !call_.inputStaysOpen))
        closeIfOpen(input_);
    }
  }
  return true;
}

bool RunningProgram::awaitOutput(const std::string& text) {
  while (result_.output.find(text) == std::string::npos) {
    if (!pump(deadline_) || output_ < 0) return result_.output.find(text) != std::string::npos;
  }
  return true;
}

void RunningProgram::signal(int number) {
  if (child_ > 0) kill(child_, number);
}

ProgramResult RunningProgram::finish() {
  if (child_ <= 0) return result_;
  // Typed input that stays open stops at what was typed: the program ends on its own or at
  // the time limit.
  while (pump(deadline_)) {
  }
  if (!awaitEnd(child_, deadline_)) {
    result_.timedOut = true;
    kill(child_, SIGKILL);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  child_ = -1;
  result_.duration = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_);
  result_.maxResidentKilobytes = usage.ru_maxrss;
  result_.exited = WIFEXITED(status);
  result_.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // What the run wrote before it ended is still in the pipes.
  closeIfOpen(input_);
  for (int* end : {&output_, &error_}) {
    if (*end >= 0) fcntl(*end, F_SETFL, O_NONBLOCK);
    while (*end >= 0) drain(*end, end == &output_ ? result_.output : result_.error);
  }
  return result_;
}

ProgramResult runProgram(const ProgramCall& call) { return RunningProgram(call).finish(); }

}  // namespace toe::testing
