#include "console/posix/raw_terminal_mode.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iterator>

namespace toe {
namespace {

// The signals that end the process at once and would otherwise leave the terminal raw for
// the shell: a stop from outside (SIGTERM), a closed terminal (SIGHUP), and the faults and
// aborts of a crash, an escaping exception among them (std::terminate calls abort).
constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGHUP, SIGQUIT, SIGABRT,
                                  SIGSEGV, SIGBUS, SIGFPE,  SIGILL};

// Read by the signal handlers: set before any handler is installed, not changed while one is.
termios foundSettings;
int terminalFd = -1;
volatile std::sig_atomic_t settingsChanged = 0;
struct sigaction previousActions[std::size(ENDING_SIGNALS)];
bool atExitRegistered = false;

// Gives the terminal back its settings and drops the keys it still holds for this program,
// so that they do not become a command line for the shell. Only async-signal-safe calls.
void giveBack(int when) {
  if (!settingsChanged) return;
  settingsChanged = 0;
  tcsetattr(terminalFd, when, &foundSettings);
  tcflush(terminalFd, TCIFLUSH);
}

extern "C" void onEndingSignal(int signal) {
  // TCSANOW: a handler must not wait for output to drain, which a stopped reader could block.
  giveBack(TCSANOW);
  // SA_RESETHAND has put the default action back. Raised again, the signal waits until this
  // handler returns, then ends the process with the status that it would have given anyway.
  std::raise(signal);
}

// Outside a handler: the ending signals wait meanwhile, so that one arriving now cannot end
// the process halfway through the giving back.
// TCSADRAIN: the last text is shown under the settings it was written for.
void giveBackNow() {
  sigset_t ending, previous;
  sigemptyset(&ending);
  for (int signal : ENDING_SIGNALS) sigaddset(&ending, signal);
  sigprocmask(SIG_BLOCK, &ending, &previous);
  giveBack(TCSADRAIN);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

extern "C" void giveBackAtExit() { giveBackNow(); }

void installHandlers() {
  struct sigaction action {};
  action.sa_handler = onEndingSignal;
  // While one of them is handled the others wait, so that a second one cannot end the
  // process halfway through the first one's giving back.
  sigemptyset(&action.sa_mask);
  for (int signal : ENDING_SIGNALS) sigaddset(&action.sa_mask, signal);
  action.sa_flags = static_cast<int>(SA_RESETHAND);  // the flag is an unsigned constant
  for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i) {
    sigaction(ENDING_SIGNALS[i], nullptr, &previousActions[i]);
    // An ignored signal stays ignored: under nohup a closed terminal must not end the run.
    if (previousActions[i].sa_handler == SIG_IGN) continue;
    sigaction(ENDING_SIGNALS[i], &action, nullptr);
  }
}

void restoreHandlers() {
  for (std::size_t i = 0; i < std::size(ENDING_SIGNALS); ++i)
    sigaction(ENDING_SIGNALS[i], &previousActions[i], nullptr);
}

termios rawSettings(termios settings) {
  // Input. ICRNL, INLCR, IGNCR off: Enter arrives as the CR that the key sends and Ctrl-J as
  // LF, neither swapped nor dropped; the editor takes both as the line end.
  // IXON off: Ctrl-S and Ctrl-Q come to the program as keys (ignored there) instead of
  // freezing the screen with no sign why.
  // ISTRIP off: the eighth bit carries the Cyrillic letters, in UTF-8 and in code page 866.
  // INPCK off: no parity checking of the bytes typed.
  // BRKINT is left as found: on a serial line it makes the Break key a SIGINT, which is the
  // break key here as well.
  settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | INPCK);
  // Output. OPOST off: the program writes its own CR LF, so every byte reaches the screen as
  // written; no line end is doubled and the echo's BS and escape sequences pass unchanged.
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // Control. CS8: characters of eight bits, for the same Cyrillic letters.
  settings.c_cflag = (settings.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
  // Local. ECHO off: the console echoes only what the line stores, and nothing of the title
  // screen's key. ICANON off: keys arrive one by one rather than after Enter, so Backspace,
  // Esc and the length limit are the editor's, and the title screen's key is seen at once.
  // IEXTEN off: Ctrl-V and Ctrl-O come to the program instead of quoting the next key or
  // discarding output. ISIG off: Ctrl-C comes as the byte 3 and breaks the run at the place
  // where it is read; Ctrl-Z and Ctrl-\ cannot stop or kill the program behind the user's
  // back with the terminal left raw. A SIGINT sent from elsewhere is still the break key.
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  // A read returns as soon as one byte is there, with no timer of the terminal's own; the
  // short wait that tells Esc from a key's sequence is done with poll.
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  return settings;
}

}  // namespace

std::unique_ptr<RawTerminalMode> RawTerminalMode::enter(int fd) {
  if (terminalFd >= 0) return nullptr;
  termios found;
  if (tcgetattr(fd, &found) != 0) return nullptr;
  foundSettings = found;
  terminalFd = fd;
  if (!atExitRegistered) atExitRegistered = std::atexit(giveBackAtExit) == 0;
  installHandlers();
  // Marked before the change: a signal that comes during it gives back what may be changed.
  settingsChanged = 1;
  const termios raw = rawSettings(found);
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    settingsChanged = 0;
    restoreHandlers();
    terminalFd = -1;
    return nullptr;
  }
  return std::unique_ptr<RawTerminalMode>(new RawTerminalMode());
}

RawTerminalMode::~RawTerminalMode() {
  giveBackNow();
  restoreHandlers();
  terminalFd = -1;
}

}  // namespace toe
