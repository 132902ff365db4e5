/*
 * Forks the program under test onto a pseudo-terminal and talks to it through the master side.
 * Whatever the program writes is appended to screen_, while read_ marks how far the test has
 * consumed it; next(), reaches() and end() search or cut from that mark and move it on. They all
 * pull bytes through readSome(), which also notices when the program's side has closed. end() must
 * come before ending(), because it reaps the process and records how it finished; the destructor
 * kills and reaps a run that was never ended.
 */
#include "tests/terminal/terminal_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "tests/support/visible_bytes.h"

namespace toe::testing {
namespace {

constexpr long long WAIT_MILLISECONDS = 5000;

// Steady clock, so setting the system time cannot stretch or cut a deadline.
long long now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Reads the defaults from a throwaway terminal pair, then alters them. The tests call this again
// to compare with the settings after a run, so it must give the same result each time.
termios startSettings() {
  int master = -1, slave = -1;
  termios settings{};
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    tcgetattr(slave, &settings);
    close(slave);
    close(master);
  }
  settings.c_iflag |= IUTF8 | IXANY;
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
  settings.c_cc[VERASE] = '\b';
  settings.c_cc[VMIN] = 4;  // ignored in canonical mode, but must come back as it was
  return settings;
}

TerminalRun::TerminalRun(std::vector<std::string> environment)
    : TerminalRun(std::move(environment), {}) {}

namespace {

// The shell's part in a job: the program in a process group of its own, made the terminal's
// foreground before it starts; then waits and ends as the program ended.
[[noreturn]] void runAsShellJob(char* const argv[], char* const envp[]) {
  int ready[2];
  if (pipe(ready) != 0) _exit(125);
  const pid_t job = fork();
  if (job == 0) {
    // Parent and child both call setpgid, so the group exists whichever of them runs first.
    setpgid(0, 0);
    // With its own copy of the write end open, the read below would never see end of file if the
    // parent died.
    close(ready[1]);
    char byte;
    if (read(ready[0], &byte, 1) != 1) _exit(125);
    execve(TOE_PROGRAM, argv, envp);
    _exit(127);
  }
  setpgid(job, job);
  // The byte is written only after this, so the program cannot start while still in the
  // background.
  tcsetpgrp(STDIN_FILENO, job);
  close(ready[0]);
  if (write(ready[1], "", 1) != 1) _exit(125);
  int status = 0;
  while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  // Dies of the same signal, so end() sees "signal 15" rather than an exit code when SIGTERM ended
  // the job.
  if (WIFSIGNALED(status)) {
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
}

}  // namespace

TerminalRun::TerminalRun(std::vector<std::string> environment, std::vector<std::string> arguments,
                         const std::string& outputFile, Start start)
    : asShellJob_(start == Start::AsShellJob) {
  // A terminal that takes escape sequences, unless the test names another kind: "TERM=kind",
  // or a bare "TERM" for none at all.
  const auto namesTerm = [](const std::string& entry) {
    return entry == "TERM" || entry.rfind("TERM=", 0) == 0;
  };
  if (std::none_of(environment.begin(), environment.end(), namesTerm))
    environment.push_back("TERM=xterm");
  // These pointers refer to the strings inside environment, so entries must be added before this
  // point: a later push_back could move them.
  std::vector<char*> envp;
  for (std::string& entry : environment) {
    // A bare "TERM" has already kept the default from being added; dropping it here leaves the
    // variable unset.
    if (entry != "TERM") envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  std::vector<char*> argv{const_cast<char*>(TOE_PROGRAM)};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  termios settings = startSettings();
  winsize size{};
  size.ws_row = 40;
  size.ws_col = 100;
  child_ = forkpty(&master_, nullptr, &settings, &size);
  if (child_ == 0) {
    // Only standard output is redirected; standard input and standard error stay on the terminal.
    if (!outputFile.empty()) {
      const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (output < 0 || dup2(output, STDOUT_FILENO) < 0) _exit(126);
      close(output);
    }
    if (asShellJob_) runAsShellJob(argv.data(), envp.data());
    execve(TOE_PROGRAM, argv.data(), envp.data());
    _exit(127);
  }
  if (child_ < 0) ADD_FAILURE() << "forkpty failed";
}

TerminalRun::~TerminalRun() {
  // An empty ending_ means end() has not reaped the child. Once reaped, its pid may belong to
  // another process and must not be signalled.
  if (child_ > 0 && ending_.empty()) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void TerminalRun::type(std::string_view keys) {
  std::size_t done = 0;
  while (done < keys.size()) {
    const ssize_t written = write(master_, keys.data() + done, keys.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      ADD_FAILURE() << "cannot type into the terminal";
      return;
    }
    done += static_cast<std::size_t>(written);
  }
}

// Also returns true when time runs out or nothing came, so callers must check the deadline
// themselves.
bool TerminalRun::readSome(long long deadline) {
  if (closed_) return false;
  pollfd watched{master_, POLLIN, 0};
  const long long left = deadline - now();
  if (left <= 0) return true;
  const int ready = poll(&watched, 1, static_cast<int>(left));
  if (ready <= 0) return true;
  char buffer[4096];
  const ssize_t got = read(master_, buffer, sizeof buffer);
  if (got < 0 && errno == EINTR) return true;
  if (got <= 0) {
    // EIO: every descriptor of the program's side is closed.
    closed_ = true;
    return false;
  }
  screen_.append(buffer, static_cast<std::size_t>(got));
  return true;
}

bool TerminalRun::readUntil(std::string_view text, long long deadline) {
  // Searches again from read_ after each read, so a text split between two reads is still found.
  while (screen_.find(text, read_) == std::string::npos) {
    if (now() >= deadline || !readSome(deadline)) return false;
  }
  return true;
}

std::string TerminalRun::next(std::string_view text) {
  const bool found = readUntil(text, now() + WAIT_MILLISECONDS);
  // With "12\r\n" unread, next("2") returns "12" and leaves "\r\n" for the next call. On failure
  // everything is consumed.
  const std::size_t upTo = found ? screen_.find(text, read_) + text.size() : screen_.size();
  std::string part = screen_.substr(read_, upTo - read_);
  read_ = upTo;
  if (!found) {
    ADD_FAILURE() << "the screen did not show \"" << visibleBytes(text) << "\"; it showed:\n"
                  << visibleBytes(part);
  }
  return part;
}

bool TerminalRun::reaches(std::string_view text) {
  // Unlike next(), a miss leaves read_ where it was, so the bytes can still be read.
  if (!readUntil(text, now() + WAIT_MILLISECONDS)) return false;
  read_ = screen_.find(text, read_) + text.size();
  return true;
}

std::string TerminalRun::end() {
  // One deadline covers both draining the screen and waiting for the exit.
  const long long deadline = now() + WAIT_MILLISECONDS;
  while (readSome(deadline) && now() < deadline) {
  }
  int status = 0;
  pid_t done = 0;
  while ((done = waitpid(child_, &status, WNOHANG)) == 0 && now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // A run killed here is recorded as "signal 9".
  if (done != child_) {
    ADD_FAILURE() << "the run did not end in time; the screen showed:\n"
                  << visibleBytes(screen_.substr(read_));
    kill(child_, SIGKILL);
    waitpid(child_, &status, 0);
  }
  ending_ = WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                              : "signal " + std::to_string(WTERMSIG(status));
  std::string rest = screen_.substr(read_);
  read_ = screen_.size();
  return rest;
}

void TerminalRun::sendSignal(int signal) const {
  // The master side tells which process group is the terminal's foreground: the job's.
  const pid_t job = asShellJob_ ? tcgetpgrp(master_) : -1;
  if (job > 0) {
    kill(-job, signal);
  } else {
    kill(child_, signal);
  }
}

termios TerminalRun::settings() const {
  // On the master side, Linux reports the settings of the slave side, the program's
  // terminal; they stay readable after the program has closed it.
  termios settings{};
  if (tcgetattr(master_, &settings) != 0) ADD_FAILURE() << "cannot read the terminal settings";
  return settings;
}

}  // namespace toe::testing
