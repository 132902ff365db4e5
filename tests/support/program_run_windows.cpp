// The program started by CreateProcessW. The bytes of a piped input are put in a temporary
// file first, and captured outputs go to temporary files read once the run has ended: a run
// then needs no thread to feed or drain it. Every handle the program is given is inheritable.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "console/utf16_text.h"
#include "tests/support/file_text.h"
#include "tests/support/program_run.h"

namespace toe::testing {
namespace {

using Clock = std::chrono::steady_clock;

// One argument of a command line as the C runtime splits it back: quoted when it holds a
// space, a tab or a quote, each quote and the backslashes before it escaped.
std::wstring quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring text = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    text += c;
  }
  text.append(2 * backslashes, L'\\');
  return text + L"\"";
}

SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

// A file of this run in the system's temporary folder, removed with this.
class TemporaryFile {
 public:
  TemporaryFile() {
    wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, folder) != 0 && GetTempFileNameW(folder, L"toe", 0, name) != 0)
      name_ = name;
  }
  ~TemporaryFile() {
    close();
    if (!name_.empty()) DeleteFileW(name_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  HANDLE open(DWORD access, DWORD disposition) {
    handle_ = CreateFileW(name_.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                          disposition, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    return handle_;
  }
  void close() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }
  std::string text() const { return readFile(std::filesystem::path(name_)); }

 private:
  std::wstring name_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The handle a stream is given: `temporary`'s for a pipe, a file opened for the run (closed
// afterwards through `opened`), the test's own, or none.
HANDLE handleFor(const Stream& stream, DWORD standard, bool isInput, TemporaryFile& temporary,
                 HANDLE& opened) {
  switch (stream.kind) {
    case Stream::Kind::Pipe:
      return isInput ? temporary.open(GENERIC_READ, OPEN_EXISTING)
                     : temporary.open(GENERIC_WRITE, CREATE_ALWAYS);
    case Stream::Kind::File:
      opened = CreateFileW(stream.path.wstring().c_str(), isInput ? GENERIC_READ : GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                           isInput ? OPEN_EXISTING : CREATE_ALWAYS, 0, nullptr);
      return opened;
    case Stream::Kind::Descriptor: {
      const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(stream.descriptor));
      SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
      return handle;
    }
    case Stream::Kind::Inherited:
      return GetStdHandle(standard);
    case Stream::Kind::Closed:
      break;
  }
  return nullptr;
}

}  // namespace

ProgramResult runProgram(const ProgramCall& call) {
  ProgramResult result;
  if (call.asNobody) return result;  // no such user here: the run is not started
  TemporaryFile input, output, error;
  if (call.input.kind == Stream::Kind::Pipe) {
    const HANDLE typed = input.open(GENERIC_WRITE, CREATE_ALWAYS);
    DWORD written = 0;
    if (typed == INVALID_HANDLE_VALUE ||
        !WriteFile(typed, call.typed.data(), static_cast<DWORD>(call.typed.size()), &written,
                   nullptr) ||
        written != call.typed.size())
      return result;
    input.close();
  }
  HANDLE opened[3] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE};
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = handleFor(call.input, STD_INPUT_HANDLE, true, input, opened[0]);
  startup.hStdOutput = handleFor(call.output, STD_OUTPUT_HANDLE, false, output, opened[1]);
  startup.hStdError = handleFor(call.error, STD_ERROR_HANDLE, false, error, opened[2]);

  std::wstring commandLine = quoted(wideFromUtf8(call.program.string()));
  for (const std::string& argument : call.arguments)
    commandLine += L" " + quoted(wideFromUtf8(argument));
  std::wstring environment;  // "NAME=value" entries, each ended by a NUL, then one more NUL
  if (call.environment) {
    for (const std::string& entry : *call.environment) environment += wideFromUtf8(entry) + L'\0';
    environment += L'\0';
  }
  const std::wstring folder = call.folder.wstring();
  PROCESS_INFORMATION process{};
  const auto start = Clock::now();
  result.started =
      CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                     call.environment ? CREATE_UNICODE_ENVIRONMENT : 0,
                     call.environment ? environment.data() : nullptr,
                     folder.empty() ? nullptr : folder.c_str(), &startup, &process) != 0;
  for (const HANDLE handle : opened) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  input.close();
  output.close();
  error.close();
  if (!result.started) return result;
  const auto limit = static_cast<DWORD>(call.timeLimit.count());
  if (WaitForSingleObject(process.hProcess, limit) != WAIT_OBJECT_0) {
    result.timedOut = true;
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  result.duration = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  result.exited = !result.timedOut;
  result.status = static_cast<int>(status);
  if (call.output.kind == Stream::Kind::Pipe) result.output = output.text();
  if (call.error.kind == Stream::Kind::Pipe) result.error = error.text();
  return result;
}

}  // namespace toe::testing
