// Raw keys on the run's terminal: no echo, no line buffering, every byte as it is typed, so
// the console can do its own echo and editing. The settings found at start are given back on
// every way out: when the guard is destroyed (a normal end, a run-time stop, the break key,
// end of input), at exit, and on a signal that ends the process (SIGTERM, SIGHUP, and the
// crashes and aborts that an escaping exception leads to). A stop from outside (SIGTSTP) gives
// them back for as long as the process is stopped; on a continue (SIGCONT) raw mode comes back.
#pragma once

#include <memory>

namespace toe {

class RawTerminalMode {
 public:
  // Switches the terminal on `fd` to raw keys; nothing when its settings cannot be read or
  // set. Only one may exist at a time.
  static std::unique_ptr<RawTerminalMode> enter(int fd);
  ~RawTerminalMode();

  // Whether the process has been stopped and continued since the last call: the raw settings
  // are back, but others (the shell) may have written on the screen meanwhile.
  static bool takeContinued();
  // A descriptor that becomes readable on each continue, to wake a wait for a key.
  static int continueFd();

  RawTerminalMode(const RawTerminalMode&) = delete;
  RawTerminalMode& operator=(const RawTerminalMode&) = delete;

 private:
  RawTerminalMode() = default;
};

}  // namespace toe
