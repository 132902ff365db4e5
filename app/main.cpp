// The calculator's entry point: the command line, a console for this run, the dialogue, then
// the files that were asked for. The only place that ends the process.
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/answer_key_files.h"
#include "app/command_line.h"
#include "app/memory_reserve.h"
#include "app/program_arguments.h"
#include "app/solution_check_output.h"
#include "app/transient_output.h"
#include "app/version_text.h"
#include "app/whole_file.h"
#include "console/break_key.h"
#include "console/character_set.h"
#include "console/make_console.h"
#include "console/standard_streams.h"
#include "dialogue/dialogue_flow.h"
#include "dialogue/exit_status.h"
#include "numbers/run_stop.h"

namespace {

// Text for the person on the output or error stream, in the console's character set. Nothing
// is to be done if that stream is closed. Straight to the stream, not through a console's
// writer: these lines come before or after the run, and a Ctrl-C meanwhile must not cut them.
void tell(toe::StandardStream stream, std::string_view text) {
  toe::standardSink(stream)->write(toe::consoleEncoding().encode(text));
}

int run(const toe::CommandLine& commandLine) {
  // The answers are read first, so that nobody types a whole dialogue for a file not there;
  // a FIFO with no writer yet waits for one, but not past Ctrl-C.
  std::optional<toe::SolutionCheckRun> check;
  if (!commandLine.checkPath.empty()) {
    toe::listenForBreakKey();
    check.emplace(commandLine.checkPath, toe::checkSettingsOf(commandLine));
    if (check->failure()) {
      tell(toe::StandardStream::Error, *check->failure() + "\n");
      return toe::statusCode(toe::breakKeyPending() ? toe::ExitStatus::BreakKey
                                                    : toe::ExitStatus::InputNotRead);
    }
  }
  // A file asked for on standard output has it to itself; the dialogue and the report go to
  // the error stream instead, which is the terminal as a rule, as tar's listing does with
  // `tar -cf -`.
  const bool fileOnOutput = toe::writesToStandardOutput(commandLine.plotPath) ||
                            toe::writesToStandardOutput(commandLine.csvPath) ||
                            toe::writesToStandardOutput(commandLine.schematicPath);
  const toe::StandardStream screen =
      fileOnOutput ? toe::StandardStream::Error : toe::StandardStream::Output;
  toe::RunOutcome outcome;
  int checkStatus = 0;
  {
    const auto console = toe::makeConsole(screen);
    outcome = toe::runDialogue(*console, check ? check->record() : nullptr);
    if (check) checkStatus = check->finish(*console, outcome);
    const bool quitByBreakKey = outcome.end == toe::RunEnd::BreakKey;
    if (!outcome.endedWaitingForEnter && !quitByBreakKey && toe::consoleWindowClosesAtExit()) {
      toe::holdTheLastScreen(*console);
    }
  }  // the console gives the terminal back here
  // The report went into a file: the person at the terminal still learns why the run stopped.
  if (!outcome.lastWords.empty() && !toe::isTerminal(screen) &&
      toe::isTerminal(toe::StandardStream::Error)) {
    tell(toe::StandardStream::Error, outcome.lastWords + "\n");
  }
  // Only now, so that whatever befalls the files, the report is already whole on the screen.
  const toe::FilesOutcome files = toe::writeTransientFiles(commandLine, outcome);
  for (const std::string& message : files.messages) {
    tell(toe::StandardStream::Error, message + "\n");
  }
  // A file not written says more than a wrong answer; a stop is the status of both.
  return files.status != 0 ? files.status : checkStatus;
}

int runAnswerKey(const toe::CommandLine& commandLine) {
#ifdef __EMSCRIPTEN__
  // The page starts the program with no arguments and has no folder of files to write a key
  // into: the key's writer stays out of the page.
  (void)commandLine;
  tell(toe::StandardStream::Error,
       "toe-transient: ключ ответов пишет только программа на компьютере, не страница\n");
  return toe::statusCode(toe::ExitStatus::Usage);
#else
  // Whatever ends the key from outside, it ends where the key looks for it, so that its folder
  // is left as its rule says.
  toe::listenForBreakKey(toe::TerminationSignals::PressTheBreakKey);
  const toe::AnswerKeyOutcome outcome = toe::writeAnswerKey(commandLine);
  for (const std::string& message : outcome.messages) {
    tell(toe::StandardStream::Error, message + "\n");
  }
  if (!outcome.summary.empty()) tell(toe::StandardStream::Output, outcome.summary + "\n");
  return outcome.status;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = toe::programArguments(argc, argv);
  std::vector<const char*> argumentTexts;
  for (const std::string& argument : arguments) argumentTexts.push_back(argument.c_str());
  const toe::CommandLine commandLine = toe::parseCommandLine(argumentTexts);
  if (!commandLine.error.empty()) {
    tell(toe::StandardStream::Error, commandLine.error + "\n" + toe::usageText());
    return toe::statusCode(toe::ExitStatus::Usage);
  }
  if (commandLine.action == toe::CommandLine::Action::Run) {
    if (const std::string clash = toe::fileClashError(commandLine); !clash.empty()) {
      tell(toe::StandardStream::Error, clash + "\n" + toe::usageText());
      return toe::statusCode(toe::ExitStatus::Usage);
    }
  }
  switch (commandLine.action) {
    case toe::CommandLine::Action::ShowHelp:
      tell(toe::StandardStream::Output, toe::helpText());
      return toe::statusCode(toe::ExitStatus::Normal);
    case toe::CommandLine::Action::ShowVersion:
      tell(toe::StandardStream::Output, toe::versionText());
      return toe::statusCode(toe::ExitStatus::Normal);
    case toe::CommandLine::Action::WriteAnswerKey:
    case toe::CommandLine::Action::Run:
      break;
  }
  toe::keepMemoryForTheLastWords();
  try {
    return commandLine.action == toe::CommandLine::Action::WriteAnswerKey
               ? runAnswerKey(commandLine)
               : run(commandLine);
  } catch (const toe::InternalFault& fault) {
    // Found in making the files, after the report: the dialogue has already ended its own.
    tell(toe::StandardStream::Error, toe::internalFaultMessage(fault) + "\n");
    return toe::statusCode(toe::ExitStatus::InternalError);
  } catch (const std::bad_alloc&) {
    // Unwound to here, the console has given the terminal back and every temporary file has
    // gone; the memory kept aside carries these last words.
    toe::releaseMemoryForTheLastWords();
    tell(toe::StandardStream::Error,
         "toe-transient: не хватило памяти: работа остановлена, начатые файлы удалены\n");
    return toe::statusCode(toe::ExitStatus::OutOfMemory);
  }
}
