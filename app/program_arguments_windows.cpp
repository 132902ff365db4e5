#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "app/program_arguments.h"
#include "app/windows_name.h"

namespace toe {

std::vector<std::string> programArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** const wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // Without memory for the split, the narrow arguments are still better than none.
  if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(utf8FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace toe
