/*
 * Turns the program's arguments into a CommandLine, or into one usage error, and builds the usage
 * and help texts. parseCommandLine matches each argument against the path options' table, the
 * table options and the few options handled by name, stores each value as it goes, and judges
 * conflicts between options only after the last argument, so that their order does not matter.
 * fileClashError is a second step on the parsed result: it compares the files behind the names,
 * which the spelling alone cannot settle. The options' table is shared by both, through pointers
 * to the CommandLine fields. The help joins hand-wrapped text to synopses and exit statuses that
 * are wrapped when it is built.
 */
#include "app/command_line.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "app/help_elsewhere.h"
#include "app/input_file.h"
#include "app/native_files.h"
#include "app/shown_name.h"
#include "app/table_options.h"
#include "app/version_text.h"
#include "app/whole_file.h"
#include "console/utf8_character.h"
#include "dialogue/exit_status.h"
#include "grading/report_file_name.h"

namespace toe {
namespace {

// Heads each usage error, and its length sets the indent of a synopsis's further lines. That
// length is taken in bytes, so the name must stay ASCII for the columns to agree. The synopses and
// the help spell the name out themselves: a new name has to go in there too.
constexpr std::string_view PROGRAM = "toe-transient";
// Two ways to call it, as the manual has them: the answer key stands only with options of its
// own (the group's answers, their tolerance, the table's language), never with the dialogue's.
constexpr std::string_view SYNOPSES[] = {
    "toe-transient [-h|--help] [-V|--version] [--plot FILE.svg] [--csv FILE.csv]"
    " [--csv-locale ru|en] [--csv-step SECONDS] [--csv-span SECONDS]"
    " [--csv-columns t,i1,...] [--schematic FILE.svg] [--check FILE] [--tolerance PERCENT]"
    " [--]",
    "toe-transient --key VARIANTS.csv --key-dir DIR [--answers DIR] [--tolerance PERCENT]"
    " [--csv-locale ru|en]",
};

// An option that names a file or a folder, given as "--plot FILE" or "--plot=FILE". A name with
// an ending must end so, so that a picture is never written under a name that promises another
// (and the variants' table is a table by its name too); what is written or read as it is
// (standard input or output, a device, a FIFO) keeps the name it has.
struct PathOption {
  // With its two hyphens and without "=": parseCommandLine cuts a joined value off by this length
  // plus one.
  std::string_view name;
  // The field that takes the value. Parsing writes through it and fileClashError reads through it,
  // so a new row in the table needs no code of its own in either. An empty string there means that
  // the option was not given, which is why an empty value is refused.
  std::string CommandLine::*path;
  // In lower case, with its dot: endsWith folds the letters of the name only, so an ending in
  // capitals would match nothing.
  std::string_view ending;  // empty: any name
  // Only chooses the word in the error for a missing value; that the folder exists is not looked
  // at here.
  bool folder = false;      // names a folder, not a file
  // Switches on the refusal of Windows device names and the comparisons of fileClashError. It is
  // false for what is read, and for --key-dir, which names a folder and not a file that could be
  // compared.
  bool written = false;     // a file the run writes after its report
};
// The order of the rows decides which of two clashing options an error names first, not which
// option an argument matches: "--key" and "--key-dir" cannot be taken for each other, since
// namesOption wants the whole name.
constexpr PathOption PATH_OPTIONS[] = {
    {"--plot", &CommandLine::plotPath, ".svg", false, true},
    {"--csv", &CommandLine::csvPath, ".csv", false, true},
    {"--schematic", &CommandLine::schematicPath, ".svg", false, true},
    {"--check", &CommandLine::checkPath, "", false, false},
    {"--key", &CommandLine::keyPath, ".csv", false, false},
    {"--key-dir", &CommandLine::keyDir, "", true, false},
    {"--answers", &CommandLine::answersDir, "", true, false},
};
// These two take a value that is no file name, so they stand outside the table above and have
// branches of their own in parseCommandLine.
constexpr std::string_view CSV_LOCALE = "--csv-locale", TOLERANCE = "--tolerance";

// The options that take no value, and their one-letter names, as most programs have them.
constexpr std::string_view HELP = "--help", VERSION = "--version";
// Matched whole, so that letters run together, as in "-hV", are an unknown option. Each is turned
// into its long name before repeats are looked for.
constexpr std::string_view SHORT_HELP = "-h", SHORT_VERSION = "-V";

// Ends the options; the program takes no operands, so nothing may follow it.
constexpr std::string_view END_OF_OPTIONS = "--";

// Whether name ends in `ending`, with the case of ASCII letters in name ignored: "A.SVG" ends in
// ".svg". `ending` itself must be in lower case.
bool endsWith(std::string_view name, std::string_view ending) {
  // Without this the subtraction below would wrap round for a name shorter than the ending, and
  // substr would throw.
  if (name.size() < ending.size()) return false;
  const std::string_view end = name.substr(name.size() - ending.size());
  // The name's end comes first, so the lambda's `a` is a character of the name and `b` one of the
  // ending; swapped, the folding would fall on the wrong side.
  return std::equal(end.begin(), end.end(), ending.begin(), [](char a, char b) {
    // Folds by hand, untouched by the locale: 'S' is 83, and 83 - 65 + 97 = 115 is 's'. The bytes
    // of UTF-8 letters outside ASCII lie outside A to Z and are compared as they are.
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

// The name after a path's last separator; Windows takes "\\" as one, and a drive's ":".
std::string_view lastNameOf(std::string_view path) {
  // All three separators count on every system, since the names it is used for are judged by the
  // rules of Windows wherever the program runs: "C:aux.csv" and "out/aux.csv" both give "aux.csv".
  const std::size_t separator = path.find_last_of("/\\:");
  // A path that ends in a separator gives an empty name; one without a separator is the name
  // itself.
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// The value of --csv-locale: the spreadsheet's language.
std::optional<CsvLocale> csvLocaleNamed(std::string_view name) {
  // Exact, lower case only: "RU" gives no value, and the caller turns that into a usage error.
  if (name == "ru") return CsvLocale::Russian;
  if (name == "en") return CsvLocale::English;
  return std::nullopt;
}

// Whether argument is the option `name` that takes a value, as "NAME VALUE" or "NAME=VALUE".
bool namesOption(std::string_view argument, std::string_view name) {
  // The index is within the argument: one that starts with the name and is not equal to it has at
  // least one character more. Asking for "=" there keeps "--csv-locale" from being read as
  // "--csv".
  return argument == name || (argument.starts_with(name) && argument[name.size()] == '=');
}

// The path option that argument names, or nullptr.
const PathOption* pathOptionNamed(std::string_view argument) {
  // By reference, because the address of the element is returned; a copy would be gone after the
  // loop. The table is constant, so the pointer stays good for the whole run.
  for (const PathOption& option : PATH_OPTIONS) {
    if (namesOption(argument, option.name)) return &option;
  }
  // Not an error yet: the argument may still be a table option, the locale, the tolerance, or an
  // option without a value.
  return nullptr;
}

// What the option's value names, for the usage error.
std::string nameOf(const PathOption& option) { return option.folder ? "имя папки" : "имя файла"; }

// What the answer key's options cannot stand with, or empty: the key is a run of its own for
// each variant, with no dialogue for a check, a graph or a table to follow.
std::string answerKeyConflict(const CommandLine& line) {
  // True when exactly one of the two is given. Past this test both are set or neither is, so the
  // tests below need to look at keyPath alone.
  if (line.keyPath.empty() != line.keyDir.empty()) {
    return line.keyPath.empty() ? "«--key-dir» задаёт папку для «--key»: нужны оба"
                                : "«--key» пишет отчёты в папку: нужна «--key-dir ПАПКА»";
  }
  // Standard input gives the dialogue its keys.
  if (line.checkPath == STANDARD_INPUT_NAME) {
    // Only the plain name is caught here, from the text; other names of standard input are left to
    // fileClashError, which asks about the file itself.
    return "ответы для «--check» не могут идти из стандартного ввода: он даёт клавиши диалога";
  }
  if (!line.answersDir.empty() && line.keyPath.empty()) {
    // Stands before the test of the tolerance, so that there a given --answers already implies a
    // --key.
    return "«--answers» задаёт папку ответов группы для «--key»: нужна «--key»";
  }
  // A tolerance without a check would change nothing, so it is refused, not ignored. That holds
  // for a key run too: "--key" and "--key-dir" with "--tolerance" but no "--answers" ends here.
  if (!line.tolerancePercent.empty() && line.checkPath.empty() && line.answersDir.empty()) {
    return "«--tolerance» задаёт допуск проверки: нужна «--check» или «--answers»";
  }
  // From here on a key is being written, and what is left to refuse is what belongs to the
  // dialogue.
  if (line.keyPath.empty()) return {};
  if (!line.checkPath.empty()) return "«--key» и «--check» вместе не задаются";
  if (!line.plotPath.empty() || !line.csvPath.empty() || !line.schematicPath.empty()) {
    // The locale is not in this list, because it stands with the key as well, as the second
    // synopsis shows.
    return "«--key» пишет только отчёты и таблицу ключа, без «--plot», «--csv» и «--schematic»";
  }
  return {};
}

}  // namespace

// One pass over the arguments, ended by the first refusal. They must not include the program's own
// name, which would be refused as an extra argument, and none may be a null pointer. A result with
// a non-empty `error` still holds the options taken before the refusal, so the error has to be
// looked at before anything else in it.
CommandLine parseCommandLine(std::span<const char* const> arguments) {
  CommandLine result;
  // Views of the options' names, not of their values, so that the same option given with two
  // different values is still found to be a repeat.
  std::vector<std::string_view> given;  // the options so far, each by its name
  // Captures the result by reference and returns a copy of it with the error set, so each refusal
  // below is a single return.
  const auto refuse = [&result](const std::string& what) {
    result.error = usageErrorLine(what);
    return result;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == END_OF_OPTIONS) {
      // Alone at the end it is allowed and changes nothing; leaving the loop still runs the tests
      // for conflicts below it.
      if (i + 1 == arguments.size()) break;
      return refuse("лишний аргумент " + inGuillemets(arguments[i + 1]) + " после «--»");
    }
    // Tried before the other kinds of option. The pointer also serves further down as the mark
    // that the value is a path.
    const PathOption* const pathOption = pathOptionNamed(argument);
    const std::string_view tableOption = tableOptionNamed(argument);
    // The option's bare name, whichever way its value is joined on: "--plot=a.svg" gives "--plot".
    // It stays empty for an argument that is no option with a value, and the branches below rest
    // on that.
    const std::string_view valueOption = pathOption != nullptr               ? pathOption->name
                                         : namesOption(argument, CSV_LOCALE) ? CSV_LOCALE
                                         : namesOption(argument, TOLERANCE)  ? TOLERANCE
                                                                             : tableOption;
    // One name for each option however it was written, so that "-h" and "--help" together count as
    // given twice. An argument that is nothing known keeps its own text and is refused next.
    const std::string_view name = !valueOption.empty()        ? valueOption
                                  : argument == SHORT_HELP    ? HELP
                                  : argument == SHORT_VERSION ? VERSION
                                                              : argument;
    // "--help=x" ends here as well: the options without a value are compared whole.
    if (valueOption.empty() && name != HELP && name != VERSION) {
      const std::string_view kind =
          argument.starts_with("-") ? "неизвестный параметр" : "лишний аргумент";
      return refuse(std::string(kind) + " " + inGuillemets(argument));
    }
    // Once is enough: a second one would silently undo the first.
    if (std::find(given.begin(), given.end(), name) != given.end()) {
      // For an option with a value this comes before the value is read, so a repeat is reported
      // even when its value is bad too.
      return refuse("параметр «" + std::string(name) + "» задан дважды");
    }
    given.push_back(name);
    if (name == HELP) {
      // Goes on with the loop instead of returning, so that the rest of the line is still checked:
      // "--help --bogus" is a usage error, not a help text.
      result.action = CommandLine::Action::ShowHelp;
      continue;
    }
    if (name == VERSION) {
      // Help wins over the version in either order: "-V -h" replaces the version by the help, and
      // "-h -V" leaves the help in place.
      if (result.action != CommandLine::Action::ShowHelp) {
        result.action = CommandLine::Action::ShowVersion;
      }
      continue;
    }
    std::string_view value;
    // The argument differs from the bare name only in the form "NAME=VALUE". The value then starts
    // one past the name, after the "=": in "--csv=a.csv" that is at 5 + 1 = 6. "--csv=" gives an
    // empty value.
    if (argument != valueOption) {
      value = argument.substr(valueOption.size() + 1);
    } else if (i + 1 < arguments.size()) {
      // Moves i on, so that the loop does not read the value again as an option. When the option
      // is the last argument this branch is not entered and the value stays empty, which the
      // locale's and the paths' branches refuse.
      value = arguments[++i];
      // Taken as a name, the next option would be lost and a file of its name made; a name
      // that does start so is given with "=". (A language that starts so is refused below.)
      if (pathOption != nullptr && value.starts_with("--")) {
        // Only two hyphens are caught: "-" alone must pass, being the name of standard input or
        // output. The joined form does not come through here, so "--check=--odd" is taken as a
        // file name, as the message advises.
        return refuse("после «" + std::string(valueOption) + "» нужно " + nameOf(*pathOption) +
                      ", а не " + inGuillemets(value) +
                      " (имя, которое начинается с «--», пишется так: " + std::string(valueOption) +
                      "=" + shownName(value) + ")");
      }
    }
    if (valueOption == TOLERANCE) {
      // Only tested here; what is stored is the text, and checkSettingsOf reads it again later.
      // Storing a text that had not passed would break that function.
      if (!checkSettings(value)) {
        return refuse("после «" + std::string(TOLERANCE) +
                      "» нужен допуск в процентах от 0 до 100, например 0.2, а не " +
                      inGuillemets(value));
      }
      result.tolerancePercent = std::string(value);
      continue;
    }
    if (!tableOption.empty()) {
      // The text returned is the refusal, and an empty one means that the value was taken into
      // result.table.
      if (const std::string refusal = takeTableOption(result.table, tableOption, value);
          !refusal.empty()) {
        return refuse(refusal);
      }
      continue;
    }
    // What is left at this point is a path or the locale, since the tolerance and the table
    // options have gone on to the next argument. A new option that takes a value but no path needs
    // its branch above this one, or it would be read as a locale.
    if (pathOption == nullptr) {  // the locale
      const std::optional<CsvLocale> locale = csvLocaleNamed(value);
      if (!locale) {
        return refuse("после «" + std::string(CSV_LOCALE) + "» нужно ru или en, а не " +
                      inGuillemets(value));
      }
      result.csvLocale = *locale;
      continue;
    }
    const PathOption& option = *pathOption;
    // Catches both "--plot" as the last argument and "--plot=". Stored, an empty path would look
    // like an option that was not given, and the file would be missing without a word.
    if (value.empty()) {
      return refuse("после «" + std::string(option.name) + "» нужно " + nameOf(option));
    }
    // The options with an empty ending (--check and the two folders) skip this. The exception for
    // what is written directly is asked only when the ending is wrong: "-" passes for --plot,
    // "graph.png" does not unless it is such a target.
    if (!option.ending.empty() && !endsWith(value, option.ending) &&
        !writtenDirectly(std::string(value))) {
      return refuse("имя файла " + inGuillemets(value) + " после «" + std::string(option.name) +
                    "» должно оканчиваться на " + std::string(option.ending));
    }
    // Windows opens a device for such a name in any folder, so that the file would be nowhere
    // there, and a file made elsewhere could not be taken there.
    if (option.written && endsWith(value, option.ending) &&
        isWindowsDeviceName(lastNameOf(value))) {
      // Refused on every system, not on Windows alone. The condition asks for the ending once more
      // because a name let through above as written directly need not have it: "-" or a device
      // path is not judged by this rule. The folder is cut off first, so "out/aux.csv" is refused
      // like "aux.csv".
      return refuse("имя файла " + inGuillemets(value) + " после «" + std::string(option.name) +
                    "» — имя устройства Windows (CON, PRN, AUX, NUL, COM1, LPT1, …): такого "
                    "файла там не будет; назовите файл иначе");
    }
    // Copies the value, so the path does not depend on the arguments' memory afterwards.
    result.*(option.path) = std::string(value);
  }
  // After the loop, since a pair is complete only once all the arguments are read: "--key-dir DIR
  // --key V.csv" is as good as the other order. Help and version are not excepted, so a conflict
  // is refused beside them too.
  if (const std::string conflict = answerKeyConflict(result); !conflict.empty()) {
    return refuse(conflict);
  }
  // The second argument says whether a table is to be written at all. For a key run it is false,
  // because the test above has already refused --csv beside --key.
  if (const std::string conflict = tableOptionsConflict(result.table, !result.csvPath.empty());
      !conflict.empty()) {
    return refuse(conflict);
  }
  // Only a plain run becomes a key run: with "--help" or "--version" on the same line the action
  // stays theirs, and no key is written.
  if (!result.keyPath.empty() && result.action == CommandLine::Action::Run) {
    result.action = CommandLine::Action::WriteAnswerKey;
  }
  return result;
}

// Adds no line end; the caller has to write it.
std::string usageErrorLine(std::string_view what) {
  return std::string(PROGRAM) + ": " + std::string(what);
}

// The settings for the tolerance given, or for the default one. The option's text must be empty or
// have passed parseCommandLine: the result is dereferenced without a test, and a text that
// checkSettings does not take would be undefined behaviour here. The default has to be a text that
// checkSettings takes as well.
CheckSettings checkSettingsOf(const CommandLine& commandLine) {
  return *checkSettings(commandLine.tolerancePercent.empty() ? DEFAULT_TOLERANCE_PERCENT
                                                             : commandLine.tolerancePercent);
}

// The first clash among the files named, as a usage error, or an empty string. It is kept apart
// from the parsing because it asks about real files: two different names may lead to one file. It
// has to run before anything is written, since a clash found later would already have cost a file.
std::string fileClashError(const CommandLine& commandLine) {
  // Standard input by another of its names is standard input still.
  if (!commandLine.checkPath.empty() && readsStandardInput(commandLine.checkPath)) {
    // Names the path as the user typed it, since it is not the plain "-", which parsing has
    // already refused.
    return usageErrorLine("ответы для «--check» " + inGuillemets(commandLine.checkPath) +
                          " — это стандартный ввод, а он даёт клавиши диалога");
  }
  // One would overwrite another without a word.
  for (std::size_t i = 0; i < std::size(PATH_OPTIONS); ++i) {
    // The inner loop starts after this row, so each pair is compared once and no option with
    // itself. The error names the two in the table's order, whatever their order on the command
    // line.
    const PathOption& first = PATH_OPTIONS[i];
    const std::string& one = commandLine.*(first.path);
    // Files that are only read are passed over here; two options reading one file would lose
    // nothing.
    if (!first.written || one.empty()) continue;
    for (std::size_t j = i + 1; j < std::size(PATH_OPTIONS); ++j) {
      const PathOption& second = PATH_OPTIONS[j];
      const std::string& other = commandLine.*(second.path);
      if (!second.written || other.empty() || !sameFile(one, other)) continue;
      // The second name is added only when it is spelled differently, as "a.svg" and "./a.svg"
      // are; otherwise the message would show the same name twice.
      return usageErrorLine("«" + std::string(first.name) + "» и «" + std::string(second.name) +
                            "» называют один файл: " + inGuillemets(one) +
                            (one == other ? "" : " и " + inGuillemets(other)));
    }
  }
  // A file read would be lost to one written: the answers, or the keys of standard input.
  for (const PathOption& option : PATH_OPTIONS) {
    const std::string& path = commandLine.*(option.path);
    if (!option.written || path.empty()) continue;
    // May be empty, when there is no identity to compare; the test below then falls back on the
    // names.
    const std::optional<FileIdentity> written = writtenFileIdentity(path);
    const std::string& answers = commandLine.checkPath;
    // With an identity for the file to be written, the two identities decide, and answers without
    // one do not match it. Without it, the names are compared, and only if the answers have no
    // identity either: a file that can be identified and one that cannot are not the same.
    if (!answers.empty() && (written ? written == readFileIdentity(answers)
                                     : !readFileIdentity(answers) && sameFile(path, answers))) {
      // Tells the user what would have been lost, because the run would replace the very answers
      // that it was asked to check.
      return usageErrorLine("«" + std::string(option.name) +
                            "» и «--check» называют один файл: " + inGuillemets(path) +
                            (path == answers ? "" : " и " + inGuillemets(answers)) +
                            " (ответы были бы потеряны)");
    }
    if (written && written == readFileIdentity(std::string(STANDARD_OUTPUT_NAME))) {
      return usageErrorLine("«" + std::string(option.name) + "» называет файл " +
                            inGuillemets(path) +
                            ", из которого идёт стандартный ввод (клавиши диалога)");
    }
  }
  // A loop of its own, so this message comes only when no written file has failed the tests above.
  for (const PathOption& option : PATH_OPTIONS) {
    if (!option.written) continue;
    const std::string& path = commandLine.*(option.path);
    // For instance "--plot g.svg > g.svg": the shell has already sent the report into the file
    // that the graph would replace. The message offers "-", which sends the graph to standard
    // output and the dialogue to the error stream.
    if (!path.empty() && replacesStandardOutput(path)) {
      return usageErrorLine("в файл " + inGuillemets(path) +
                            " уже идёт отчёт (стандартный вывод); файл в " +
                            "стандартный вывод: «" + std::string(option.name) + " -»");
    }
  }
  return {};
}

namespace {

// --help's lines fit a terminal of 80 columns.
constexpr std::size_t HELP_WIDTH = 80;

// The table of exit statuses as a paragraph of --help: "lead N — words; N — words; ...",
// broken between words into lines of at most HELP_WIDTH characters.
std::string exitStatusParagraph(std::string_view lead, std::string_view dash,
                                std::string_view ExitStatusWords::*words) {
  // One entry per status in the table's order; `words` picks the language, so both halves of the
  // help list the same statuses.
  std::vector<std::string> items;
  for (const ExitStatusWords& entry : EXIT_STATUS_WORDS) {
    items.push_back(std::to_string(statusCode(entry.status)) + std::string(dash) +
                    std::string(entry.*words));
  }
  // The lead must not end in a space, because each word brings its own separator.
  std::string text = std::string(lead);
  // A byte offset and not a view, since the text grows and may move in memory.
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The mark is joined on before the words are measured, so it counts towards the width and
    // cannot be left alone at the start of a line.
    const std::string item = items[i] + (i + 1 < items.size() ? ";" : ".");
    std::size_t start = 0;
    while (start < item.size()) {
      std::size_t end = item.find(' ', start);
      // The item's last word has no space after it; its end is then the item's, and start = end +
      // 1 ends the loop.
      if (end == std::string::npos) end = item.size();
      const std::string_view word = std::string_view(item).substr(start, end - start);
      // Counts characters and not bytes: a Cyrillic letter takes two bytes in UTF-8, and lines
      // measured in bytes would break at about half the width. The 1 is the space before the word:
      // 75 + 1 + 4 = 80 still fits, 75 + 1 + 5 = 81 does not.
      const bool lineFull = utf8CharacterCount(std::string_view(text).substr(lineStart)) + 1 +
                                utf8CharacterCount(word) >
                            HELP_WIDTH;
      // The line break takes the place of the space, so no line ends in one. A word longer than
      // the width is not cut but gets a line of its own.
      if (lineFull) {
        text += '\n';
        lineStart = text.size();
      } else {
        text += ' ';
      }
      text += word;
      start = end + 1;
    }
  }
  return text + "\n";
}

// The synopses after `lead`, each on lines of its own under the first, broken before an
// option's brackets into lines of at most HELP_WIDTH characters, for a terminal 80 columns
// wide; a synopsis's further lines are indented under its options.
std::string synopsesInLines(std::string_view lead) {
  // In characters, since the Russian lead has 15 of them in 28 bytes; by bytes the lines under it
  // would stand too far to the right.
  const std::size_t leadColumns = utf8CharacterCount(lead);
  const std::string under(leadColumns, ' ');
  // Reaches the column after the program's name and a space: 15 + 13 + 1 = 29 for the Russian
  // lead, 7 + 13 + 1 = 21 for the English one.
  const std::string continued(leadColumns + PROGRAM.size() + 1, ' ');
  std::string text;
  for (const std::string_view synopsis : SYNOPSES) {
    // Taken before the lead or its indent is added, so that these count towards the width of the
    // line.
    std::size_t lineStart = text.size();
    // The text is empty only for the first synopsis, which gets the lead; the next one gets as
    // many spaces, so that the program's names stand under each other.
    text += text.empty() ? std::string(lead) : under;
    std::string_view rest = synopsis;
    while (!rest.empty()) {
      // Searches from 1 because after the first part `rest` itself begins with " [": found at 0,
      // the part would be empty and the loop would not end. With no further bracket, npos makes
      // the part all that is left.
      const std::size_t next = rest.find(" [", 1);
      const std::string_view part = rest.substr(0, next);
      rest.remove_prefix(part.size());
      // In the Russian text the first line reaches 15 + 13 + 12 + 15 + 18 = 73 columns with
      // "[--plot FILE.svg]"; the 17 of " [--csv FILE.csv]" would make 90, so that option opens the
      // next line.
      if (utf8CharacterCount(std::string_view(text).substr(lineStart)) + utf8CharacterCount(part) >
          HELP_WIDTH) {
        text += "\n";
        lineStart = text.size();
        text += continued;
        // Takes for granted that the part starts with a space. That is not so for a synopsis's
        // first part, which starts with the program's name, so the first part has to fit beside
        // the lead, as both do now: the longer one ends at column 61.
        text += part.substr(1);  // the space before the bracket
      } else {
        text += part;
      }
    }
    text += "\n";
  }
  return text;
}

}  // namespace

std::string usageText() {
  // The lead ends in a space here, as in the help, because the synopsis is put straight after it.
  return synopsesInLines("Использование: ") + "Справка: " + std::string(PROGRAM) + " --help\n";
}

// The whole help, in Russian and then in English. Both halves are wrapped by hand and say the
// same, so a change to an option has to be made in each, within 80 columns; only the synopses and
// the exit statuses are put in from their tables. Figures in the text, such as the tolerance of 1
// % when none is given, are typed in and do not follow the constants that the code uses.
std::string helpText() {
  // The raw strings have no delimiter of their own, so a closing parenthesis followed at once by a
  // double quote would end the text there. Line breaks in them are printed as they stand, the one
  // right after the opening parenthesis included.
  return std::string(R"(toe-transient — переходный процесс в цепи R1, C, R2 || L после включения
источника e(t) = A*sin(wt + B), w = 314 рад/с, классическим методом, по шагам.

)") + synopsesInLines("Использование: ") +
         R"(
  -h, --help        эта справка
  -V, --version     версия программы, её коммит и лицензия
  --plot FILE.svg   после полного отчёта записать графики токов и напряжений
                    (SVG)
  --csv FILE.csv    после полного отчёта записать их таблицу (CSV для Excel и
                    LibreOffice: разделитель «;», десятичная запятая)
  --csv-locale en   таблица для английских настроек: разделитель «,»,
                    десятичная точка (ru — русские, по умолчанию)
  --csv-step SECONDS
                    таблица с одним шагом на всём промежутке, например 1e-4;
                    если он крупнее, чем нужно для части процесса, таблица
                    пишется с предупреждением: какая часть и какой шаг нужен
  --csv-span SECONDS
                    таблица от 0 до SECONDS с (без него — весь процесс);
                    графики --plot он не меняет
  --csv-columns t,i1,uc
                    только эти столбцы, в этом порядке: t, e, i1, i2, i3, uc, ul
  --schematic FILE.svg
                    после полного отчёта записать схему цепи со значениями
                    элементов, токами и напряжениями (SVG)
  --check FILE      после отчёта проверить своё решение: в FILE ваши значения,
                    по одному в строке (образец ниже)
  --tolerance PERCENT
                    допуск проверки (--check, --answers): на сколько процентов
                    округлена каждая исходная величина значения (по умолчанию 1)
  --key VARIANTS.csv
                    ключ для группы: каждый вариант таблицы — отдельный расчёт,
                    его отчёт и строка таблицы key.csv пишутся в папку --key-dir
  --key-dir DIR     существующая папка для отчётов и key.csv
  --answers DIR     с --key: проверить файлы ответов группы из папки DIR;
                    проверка каждого — рядом с его отчётом, оценки — в marks.csv
  --                конец параметров (после него ничего быть не может)

Имя файла «-» — стандартный вывод: туда идёт только этот файл, а диалог и отчёт
идут в поток ошибок. Файл заменяется целиком или остаётся прежним; устройство
(/dev/null) или FIFO пишется прямо, как при «>». Два параметра с одним файлом,
файл, куда уже идёт стандартный вывод, файл, который программа читает (ответы
--check, клавиши стандартного ввода), или имя устройства Windows (aux.csv,
COM1.svg) — неверная командная строка.

В терминале программа ведёт диалог: после заставки нажмите любую клавишу, затем
введите L (Гн), C (Ф), R1 и R2 (Ом), A и B (градусы), по числу в строке.
Клавиши можно подать из файла, а отчёт записать в файл:
  toe-transient < keys.txt > report.txt
  toe-transient --plot graph.svg --csv table.csv < keys.txt > report.txt
В keys.txt первая строка — «любая клавиша» заставки, дальше по числу в строке,
затем пустые строки для пауз. Графики, таблицу и схему программа пишет только
после полного отчёта; при остановке она их не пишет и говорит об этом в потоке
ошибок.

Проверка решения (--check). Файл ответов, например answers.txt:
  # мой расчёт
  D = 0,0041
  P1 = -114.92
  I1pr = 9.17*ej31.7        (или 9.17 31.7; 9.17*e^(j31.7°); 7.80+j4.82)
  Ucpr = 29.2*e^(-j58.3)    (или 29.2*exp(-j*58.3), 29.2 e^-j58.3)
  A1 = -3.47                (A1, A2 отчёта: сперва индуктивности, затем ёмкости)
  i3(t) = -3.47*e^(-114.92t) + 1.31*ep2t + 8.75*sin(wt+14.3)
  toe-transient --check answers.txt < keys.txt
Имена: D, P1, P2 (комплексный корень: P1 = -90.909+j287.48), Zab, Zvx, I1pr,
Ucpr, Ulpr, I2pr, I3pr, i2(0), ul(0), i1(0); при действительных корнях A1L, A2L
(индуктивность) и A1C, A2C (ёмкость); при комплексных eqL и eqC (три числа
уравнения угла, или его строка из отчёта «52.3 = -9.09 + 28.7*ctg(fi)»), fiL и
fiC («Угол fi»), Afree и Bfree (A и B); функции времени i3(t), ul(t), Uc(t),
i1(t), I2(t) — все числа строки по порядку или строка с функциями: экспоненты с
показателями (e^(-114.92t), e^(p1t)) в любом порядке, sin или cos; показатели и
частоты тоже проверяются; числа по дороге: XL, XC, i3pr(0), ulpr(0), ulсв(0),
ucpr(0), i1pr(0), i1св(0). Любые значения в любом порядке, несколько в строке;
регистр не важен; десятичная запятая, типографский минус, 4.1e-3 и 4.1*10^-3
допустимы; «#» — комментарий; файл в UTF-8. Что нельзя прочитать наверняка
(-140j-246), названо, а не угадано.
После отчёта идёт раздел «Проверка решения». Ваше число сравнивается с точным
решением цепи (из шести введённых значений, без округлений отчёта; число отчёта
тоже верно). Допуск — больше из двух: половина единицы вашей последней значащей
цифры (нули в конце целого числа — не цифры; одна значащая цифра читается как
две) и то, на сколько значение сдвигают его исходные величины, каждая
округлённая на 1 % (--tolerance), и ещё 1 % на него само; эти сдвиги
складываются как независимые округления (корень из суммы квадратов). Так для
I1pr = 9.172*ej31.716 верны 9.17*ej31.7 и 9.17 32, а 9.45 (на 3 % больше) — нет;
для Ulpr = 27.478*ej104.284 неверно и 28.3*ej104; для A1L = -3.443, разности
больших чисел, верно и -3.47. Шаг, верно сделанный из ваших верных значений,
верен, сколько бы ни накопилось округлений. Комплексное число судится целиком,
угол — с точностью до 360°, (-A, fi+180) — то же, что (A, fi), сопряжённые корни
— в любом порядке. Значение, неверное по точному решению, но верно вычисленное
любым обычным путём (I2pr = Ulpr/R2 или I1pr - I3pr; A2 из A1; i2(t) = ul(t)/R2)
из ваших прежних значений, одно из которых неверно, — «верно по вашим данным»,
не ошибка: одна ошибка, перенесённая дальше, считается один раз. Названы первая
ошибка по ходу решения и то, из чего она вычислена, насколько значение
отличается и промахи: знак, радианы вместо градусов, фаза на 180°, угол с
обратным знаком, единицы (в 1000 раз), P1 и P2 местами, экспоненты строки
местами, растущая экспонента, cos вместо sin, корни не того вида.

Ключ для группы (--key). Таблица вариантов group.csv, как её сохраняет
электронная таблица («;» и десятичная запятая или точка, либо «,» и точка;
строка заголовков не обязательна; UTF-8):
  Вариант;L;C;R1;R2;A;B
  Иванов;0,01;0,001;10;10;100;30
  7;0,1;0,0001;10;100;100;30
  mkdir key && toe-transient --key group.csv --key-dir key
В key/ — отчёт каждого варианта (Иванов.txt, 7.txt), байт в байт тот же, что у
toe-transient < keys.txt с его числами, и key.csv: все значения, которые
спрашивают у студента, точные, 6 значащих цифр, по строке на вариант, с кодом
завершения его расчёта. При плохой строке, повторе имени (в том числе в другой
записи Unicode: «ё» и «е» с двумя точками — одно), имени длиннее, чем берёт
папка, или без папки не пишется ничего. Пока ключ пишется, key.csv в папке нет,
а есть key.incomplete.txt: ключ, прерванный Ctrl-C, SIGTERM или SIGHUP
(код 255), или не записавший файл, оставляет папку такой; законченный пишет
key.csv последним и убирает key.incomplete.txt. Второй ключ в ту же папку, пока
пишется первый, не начинается (код 75). --csv-locale en — key.csv для
английских настроек.
  toe-transient --key group.csv --key-dir key --answers answers
проверяет файл ответов каждого варианта из answers/ с именем его отчёта
(Иванов.txt для Иванова), как --check, пишет проверку рядом с отчётом
(Иванов.check.txt, в начале — имя варианта и его цепь) и marks.csv: по строке на
вариант — верно, верно по своим данным, ошибок, первая ошибка, непрочитанных
строк, код завершения, итог; вариант без файла ответов так и назван. Файлы в
answers/, не подходящие ни к одному варианту, названы в сообщении и в marks.csv,
с вариантом, на который похоже имя (регистр, ё и е, й и и, .txt.txt), но не
приписаны ему. Проверки и marks.csv прошлого раза, которым в этот раз нет
ответов, удаляются.

)" + exitStatusParagraph("Коды завершения:", " — ", &ExitStatusWords::russian) +
         R"(
toe-transient: the transient in the circuit R1, C, R2 || L after the source
e(t) = A*sin(wt + B), w = 314 rad/s, is switched on, solved step by step by the
classical method.

)" + synopsesInLines("Usage: ") +
         R"(
  -h, --help        this help
  -V, --version     the program's version, its commit and its licence
  --plot FILE.svg   after a complete report, write the graphs of the currents
                    and voltages (SVG)
  --csv FILE.csv    after a complete report, write their table (CSV for a
                    spreadsheet set up for Russian: ";" between fields, a
                    decimal comma)
  --csv-locale en   the table for a spreadsheet set up for English: ","
                    between fields, a decimal point (ru, Russian, is the
                    default)
  --csv-step SECONDS
                    the table in one step over the whole span, 1e-4 for
                    instance; one coarser than a part of the transient needs
                    is written with a warning: which part, and the step it needs
  --csv-span SECONDS
                    the table from 0 to SECONDS s (without it, the whole
                    course); the graphs of --plot stay as they are
  --csv-columns t,i1,uc
                    only these columns, in this order: t, e, i1, i2, i3, uc, ul
  --schematic FILE.svg
                    after a complete report, write the circuit's schematic
                    with the elements' values, the currents and the voltages
                    (SVG)
  --check FILE      after the report, check your own solution: FILE holds
                    your values, one a line (an example below)
  --tolerance PERCENT
                    the check's tolerance (--check, --answers): by how many per
                    cent each source of a value is rounded (1 if not given)
  --key VARIANTS.csv
                    an answer key for a group: each variant of the table is a
                    run of its own; its report and its row of key.csv go into
                    the folder of --key-dir
  --key-dir DIR     the existing folder for the reports and key.csv
  --answers DIR     with --key: check the group's answer files in DIR; each
                    check goes beside its report, the marks into marks.csv
  --                the end of the options (nothing may follow it)

The file name "-" is standard output: that file alone goes there, and the
dialogue and the report go to the error stream. A file is replaced whole or
left as it was; a device (/dev/null) or a FIFO is written directly, as ">"
would. Two options naming one file, a file that standard output already goes
into, a file that the program reads (the answers of --check, the keys on
standard input), or a device name of Windows (aux.csv, COM1.svg) are a wrong
command line.

At a terminal the program holds a dialogue: press any key after the title
screen, then type L (H), C (F), R1 and R2 (ohm), A and B (degrees), one number
a line.
The keys may come from a file, and the report may go to one:
  toe-transient < keys.txt > report.txt
  toe-transient --plot graph.svg --csv table.csv < keys.txt > report.txt
In keys.txt the first line is the title screen's "any key", then one number a
line, then empty lines for the pauses. The graphs, the table and the schematic
are written only after a complete report; after a stop they are not, and the
error stream says so.

Checking a solution (--check). A file of answers, answers.txt for instance:
  # my solution
  D = 0,0041
  P1 = -114.92
  I1pr = 9.17*ej31.7        (or 9.17 31.7; 9.17*e^(j31.7°); 7.80+j4.82)
  Ucpr = 29.2*e^(-j58.3)    (or 29.2*exp(-j*58.3), 29.2 e^-j58.3)
  A1 = -3.47                (the report's A1, A2: the inductor's, then the
                             capacitor's)
  i3(t) = -3.47*e^(-114.92t) + 1.31*ep2t + 8.75*sin(wt+14.3)
  toe-transient --check answers.txt < keys.txt
Names: D, P1, P2 (a complex root: P1 = -90.909+j287.48), Zab, Zvx, I1pr, Ucpr,
Ulpr, I2pr, I3pr, i2(0), ul(0), i1(0); with real roots A1L, A2L (the inductor)
and A1C, A2C (the capacitor); with complex roots eqL and eqC (the three numbers
of the angle's equation, or the report's line of it, 52.3 = -9.09 +
28.7*ctg(fi)), fiL and fiC ("Угол fi"), Afree and Bfree (A and B); the time
functions i3(t), ul(t), Uc(t), i1(t), I2(t), all the numbers of the line in
order, or the line with its functions: exponentials with their rates
(e^(-114.92t), e^(p1t)) in any order, sin or cos; the rates and frequencies are
checked too; the numbers on the way: XL, XC, i3pr(0), ulpr(0), ulsv(0), ucpr(0),
i1pr(0), i1sv(0). Any values in any order, several on a line; case does not
matter; a decimal comma, the typographic minus, 4.1e-3 and 4.1*10^-3 are
accepted; "#" starts a comment; the file in UTF-8. What cannot be read with
certainty (-140j-246) is named, never guessed.
The section "Проверка решения" follows the report. Your number is compared with
the circuit's exact solution (from the six values typed, without the report's
roundings; the report's number is right too). The tolerance is the larger of
half a unit of your last significant digit (the trailing zeros of a whole number
are no digits; a single significant digit is read as two) and how far the
value's sources move it when each is rounded by 1 % (--tolerance), with another
1 % for the value itself; the moves add as independent roundings do (the root of
the sum of their squares). So for I1pr = 9.172*ej31.716 both 9.17*ej31.7 and
9.17 32 are right, 9.45 (3 % more) is not; for Ulpr = 27.478*ej104.284
28.3*ej104 is wrong; for A1L = -3.443, a difference of large numbers, -3.47 is
right too. A step done right from your own right values is right, however much
rounding has built up before it. A complex number is judged as a whole, an angle
up to 360 degrees, (-A, fi+180) is (A, fi), conjugate roots in either order are
the same. A value wrong against the exact solution but worked out right by any
of the usual routes (I2pr = Ulpr/R2 or I1pr - I3pr; A2 from A1; i2(t) =
ul(t)/R2) from your own earlier values, one of them wrong, is "верно по вашим
данным" (right by your data), no error: a mistake carried on counts once. Named
are the first wrong step and what it came from, how far off a value is, and the
slips: a sign, radians for degrees, a phase off by 180, an angle of the wrong
sign, units (a factor of 1000), P1 and P2 swapped, a line's exponentials
swapped, a growing exponential, cos for sin, roots of the other kind.

An answer key for a group (--key). A table of variants, group.csv, as a
spreadsheet saves it (";" and a decimal comma or point, or "," and a point; a
header row optional; UTF-8):
  Variant;L;C;R1;R2;A;B
  Ivanov;0,01;0,001;10;10;100;30
  7;0,1;0,0001;10;100;100;30
  mkdir key && toe-transient --key group.csv --key-dir key
key/ then holds each variant's report (Ivanov.txt, 7.txt), byte for byte that
of toe-transient < keys.txt with its numbers, and key.csv: every value a
student is asked for, exact, to 6 significant digits, a row per variant, with
the exit status of its run. A bad row, a repeated name (in any Unicode spelling
of it: "ё" and "е" with a combining diaeresis are one), a name longer than the
folder takes, or a missing folder writes nothing. While the key is written the
folder has no key.csv but key.incomplete.txt: a key ended by Ctrl-C, SIGTERM or
SIGHUP (status 255), or one that could not write a file, leaves it so; one that
ends whole writes key.csv last and removes key.incomplete.txt. A second key into
the same folder does not start while the first one runs (status 75).
--csv-locale en writes key.csv for a spreadsheet set up for English.
  toe-transient --key group.csv --key-dir key --answers answers
checks each variant's answer file in answers/, named as its report (Ivanov.txt
for Ivanov), as --check does, writes the check beside the report
(Ivanov.check.txt, headed by the variant's name and its circuit) and marks.csv:
a row per variant with the values right, right by the student's own data and
wrong, the first wrong step, the lines not read, the exit status and the
outcome; a variant without an answer file is listed as such. The files in
answers/ that fit no variant are named in the message and in marks.csv, with the
variant their name looks like (case, ё and е, й and и, .txt.txt), and never
taken as that student's. The checks and marks.csv of an earlier run that have no
answers this time are removed.

)" + exitStatusParagraph("Exit statuses:", " ", &ExitStatusWords::english) +
         "\n" + std::string(helpElsewhere()) + "\n" + licenceLines();
}

}  // namespace toe
