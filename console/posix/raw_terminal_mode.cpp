#include "console/posix/raw_terminal_mode.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "console/posix/ending_signals.h"

namespace toe {
namespace {

// Read by the signal handlers: set before any handler is installed, not changed while one is.
termios foundSettings;
termios rawApplied;
int terminalFd = -1;
volatile std::sig_atomic_t settingsChanged = 0;
volatile std::sig_atomic_t continued = 0;
// The handlers write a byte here on a continue, which wakes a wait for a key at once, however
// close to the wait's start the signal came.
int wakePipe[2] = {-1, -1};
int endingSlot = -1;
struct sigaction previousStop, previousContinue;
bool atExitRegistered = false;

// Gives the terminal back its settings and drops the keys it still holds for this program,
// so that they do not become a command line for the shell. Only async-signal-safe calls.
void giveBack(int when) {
  if (!settingsChanged) return;
  settingsChanged = 0;
  tcsetattr(terminalFd, when, &foundSettings);
  tcflush(terminalFd, TCIFLUSH);
}

// TCSANOW: a handler must not wait for output to drain, which a stopped reader could block.
void giveBackOnEndingSignal(const void*) { giveBack(TCSANOW); }

// After a stop the shell has had the terminal, in its own settings: ours come back. Run in a
// signal handler. If the run was continued in the background, this stops it again (SIGTTOU)
// until it is brought to the foreground, where the setting then goes through.
void takeRawModeBack() {
  if (settingsChanged) tcsetattr(terminalFd, TCSANOW, &rawApplied);
}

void markContinued() {
  continued = 1;
  if (wakePipe[1] >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], "", 1);
  }
}

extern "C" void onContinue(int) {
  const int savedErrno = errno;
  takeRawModeBack();
  markContinued();
  errno = savedErrno;
}

void installStopHandler();

// A stop from outside (kill -TSTP; Ctrl-Z itself is a key in raw mode): the terminal is given
// back as it was found for the shell that takes it meanwhile, then the process stops as the
// signal would have stopped it, and on a continue takes its raw mode back.
extern "C" void onStop(int) {
  const int savedErrno = errno;
  if (settingsChanged) tcsetattr(terminalFd, TCSANOW, &foundSettings);
  // The default action stops the process; the signal waits, blocked, until this handler lets
  // it through, and the process goes on from here when it is continued.
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  std::raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  installStopHandler();
  takeRawModeBack();
  markContinued();
  errno = savedErrno;
}

void installStopHandler() {
  struct sigaction action {};
  action.sa_handler = onStop;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGCONT);
  action.sa_flags = 0;
  sigaction(SIGTSTP, &action, nullptr);
}

// Only while raw mode is in force, and a stop that is ignored stays ignored.
void installStopAndContinueHandlers() {
  sigaction(SIGTSTP, nullptr, &previousStop);
  sigaction(SIGCONT, nullptr, &previousContinue);
  if (previousStop.sa_handler != SIG_IGN) installStopHandler();
  struct sigaction action {};
  action.sa_handler = onContinue;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a wait for a key returns, and the line is shown again
  sigaction(SIGCONT, &action, nullptr);
}

void restoreStopAndContinueHandlers() {
  sigaction(SIGTSTP, &previousStop, nullptr);
  sigaction(SIGCONT, &previousContinue, nullptr);
}

// With the handlers gone.
void closeWakePipe() {
  for (int& fd : wakePipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

// Outside a handler: the signals wait meanwhile, so that one arriving now cannot end or stop
// the process halfway through the giving back.
// TCSADRAIN: the last text is shown under the settings it was written for.
void giveBackNow() {
  const EndingSignalsHeldOff heldOff({SIGTSTP, SIGCONT});
  giveBack(TCSADRAIN);
}

extern "C" void giveBackAtExit() { giveBackNow(); }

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
  const EndingSignalsHeldOff heldOff({SIGTSTP, SIGCONT});
  foundSettings = found;
  rawApplied = rawSettings(found);
  terminalFd = fd;
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
  if (!atExitRegistered) atExitRegistered = std::atexit(giveBackAtExit) == 0;
  endingSlot = holdAgainstEndingSignals(giveBackOnEndingSignal, nullptr);
  installStopAndContinueHandlers();
  // Marked before the change: a signal that comes during it gives back what may be changed.
  settingsChanged = 1;
  if (tcsetattr(fd, TCSANOW, &rawApplied) != 0) {
    settingsChanged = 0;
    restoreStopAndContinueHandlers();
    releaseFromEndingSignals(endingSlot);
    closeWakePipe();
    terminalFd = -1;
    return nullptr;
  }
  return std::unique_ptr<RawTerminalMode>(new RawTerminalMode());
}

RawTerminalMode::~RawTerminalMode() {
  const EndingSignalsHeldOff heldOff({SIGTSTP, SIGCONT});
  giveBack(TCSADRAIN);
  restoreStopAndContinueHandlers();
  releaseFromEndingSignals(endingSlot);
  closeWakePipe();
  terminalFd = -1;
  continued = 0;
}

int RawTerminalMode::continueFd() { return wakePipe[0]; }

bool RawTerminalMode::takeContinued() {
  if (!continued) return false;
  continued = 0;
  return true;
}

}  // namespace toe
