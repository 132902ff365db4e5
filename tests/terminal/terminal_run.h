// The built program on a pseudo-terminal, as a person at a terminal would run it: keys typed
// into the master side, the screen's bytes read back, the terminal's settings looked at
// before, during and after the run. Every wait has a time limit, so a hang fails the test
// instead of blocking it.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <string_view>
#include <vector>

namespace toe::testing {

// The settings that the terminal has when the program starts: a fresh pseudo-terminal's,
// with a few changed from their defaults, so that giving back "some cooked mode" is not
// enough to pass for giving back what was found.
termios startSettings();

class TerminalRun {
 public:
  // Starts the program with these environment entries ("NAME=value") and nothing else of
  // the test's environment, on a terminal of 100 columns and 40 rows. TERM is xterm unless an
  // entry gives it; a bare "TERM" leaves it unset.
  explicit TerminalRun(std::vector<std::string> environment = {"LC_ALL=C.UTF-8"});
  // The same with command-line arguments, and with standard output sent to the file
  // `outputFile` instead of the terminal when it is not empty. As a shell's job, the program
  // runs in a process group of its own in the terminal's foreground, below a process that
  // waits for it: only then can a stop signal stop it (the kernel drops one sent to a group
  // that no process of its session outside it looks after).
  enum class Start { Alone, AsShellJob };
  TerminalRun(std::vector<std::string> environment, std::vector<std::string> arguments,
              const std::string& outputFile = {}, Start start = Start::Alone);
  ~TerminalRun();
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  // Sends bytes as typed keys, all in one write.
  void type(std::string_view keys);
  // The screen's bytes from where the last call stopped up to and including the first
  // `text` after it. If `text` does not come in time, or the run ends first, the test fails
  // and everything that came is returned.
  std::string next(std::string_view text);
  // True when `text` comes, as next() would read it; no failure otherwise.
  bool reaches(std::string_view text);
  // Reads the screen to the end of the run and waits for the process; returns the bytes
  // after those already read. The test fails if the run does not end in time.
  std::string end();
  // How the process ended, after end(): "exit N" or "signal N".
  const std::string& ending() const { return ending_; }

  // To the program (its process group, when it runs as a shell's job).
  void sendSignal(int signal) const;
  // The terminal's settings now, as the program sees its terminal.
  termios settings() const;

 private:
  // Reads what has come, waiting at most until `deadline` (milliseconds of steady clock);
  // false once the program's side of the terminal is closed.
  bool readSome(long long deadline);
  bool readUntil(std::string_view text, long long deadline);

  int master_ = -1;
  pid_t child_ = -1;
  bool asShellJob_ = false;
  std::string screen_;
  std::size_t read_ = 0;  // how much of screen_ the test has taken
  bool closed_ = false;
  std::string ending_;
};

}  // namespace toe::testing
