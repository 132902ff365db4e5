#include "app/command_line.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace toe {
namespace {

constexpr std::string_view PROGRAM = "toe-transient";
constexpr std::string_view SYNOPSIS =
    "toe-transient [--help] [--version] [--plot FILE.svg] [--csv FILE.csv] [--csv-locale ru|en]";

std::string usageError(std::string_view what) {
  return std::string(PROGRAM) + ": " + std::string(what) +
         "; использование: " + std::string(SYNOPSIS);
}

// An option that names a file, given as "--plot FILE" or "--plot=FILE". The name must end as
// the file's kind does, so that a picture is never written under a name that promises another.
struct FileOption {
  std::string_view name;
  std::string CommandLine::*path;
  std::string_view ending;
};
constexpr FileOption FILE_OPTIONS[] = {{"--plot", &CommandLine::plotPath, ".svg"},
                                       {"--csv", &CommandLine::csvPath, ".csv"}};
constexpr std::string_view CSV_LOCALE = "--csv-locale";

bool endsWith(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::string_view end = name.substr(name.size() - ending.size());
  return std::equal(end.begin(), end.end(), ending.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

// The value of --csv-locale: the spreadsheet's language.
std::optional<CsvLocale> csvLocaleNamed(std::string_view name) {
  if (name == "ru") return CsvLocale::Russian;
  if (name == "en") return CsvLocale::English;
  return std::nullopt;
}

}  // namespace

CommandLine parseCommandLine(std::span<const char* const> arguments) {
  CommandLine result;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const FileOption* fileOption = nullptr;
    std::string_view file;
    for (const FileOption& option : FILE_OPTIONS) {
      if (argument == option.name) {
        fileOption = &option;
        if (i + 1 < arguments.size()) file = arguments[++i];
      } else if (argument.starts_with(option.name) && argument[option.name.size()] == '=') {
        fileOption = &option;
        file = argument.substr(option.name.size() + 1);
      }
    }
    if (fileOption != nullptr) {
      const std::string option(fileOption->name);
      if (file.empty()) {
        result.error = usageError("после «" + option + "» нужно имя файла");
        return result;
      }
      if (!endsWith(file, fileOption->ending)) {
        result.error = usageError("имя файла «" + std::string(file) + "» после «" + option +
                                  "» должно оканчиваться на " + std::string(fileOption->ending));
        return result;
      }
      result.*(fileOption->path) = std::string(file);
    } else if (argument == CSV_LOCALE || argument.starts_with(std::string(CSV_LOCALE) + "=")) {
      std::string_view name;
      if (argument != CSV_LOCALE) {
        name = argument.substr(CSV_LOCALE.size() + 1);
      } else if (i + 1 < arguments.size()) {
        name = arguments[++i];
      }
      const std::optional<CsvLocale> locale = csvLocaleNamed(name);
      if (!locale) {
        result.error = usageError("после «" + std::string(CSV_LOCALE) +
                                  "» нужно ru или en, а не «" + std::string(name) + "»");
        return result;
      }
      result.csvLocale = *locale;
    } else if (argument == "--help") {
      result.action = CommandLine::Action::ShowHelp;
    } else if (argument == "--version") {
      if (result.action != CommandLine::Action::ShowHelp) {
        result.action = CommandLine::Action::ShowVersion;
      }
    } else {
      const std::string_view kind =
          argument.starts_with("-") ? "неизвестный параметр" : "лишний аргумент";
      result.error = usageError(std::string(kind) + " «" + std::string(argument) + "»");
      return result;
    }
  }
  return result;
}

std::string helpText() {
  return std::string(R"(toe-transient — переходный процесс в цепи R1, C, R2 || L после включения
источника e(t) = A*sin(wt + B), w = 314 рад/с, классическим методом, по шагам.

Использование: )") +
         std::string(SYNOPSIS) + R"(

  --help            эта справка
  --version         название и версия программы
  --plot FILE.svg   после полного отчёта записать графики токов и напряжений
                    (SVG)
  --csv FILE.csv    после полного отчёта записать их таблицу (CSV для Excel и
                    LibreOffice: разделитель «;», десятичная запятая)
  --csv-locale en   таблица для английских настроек: разделитель «,»,
                    десятичная точка (ru — русские, по умолчанию)

В терминале программа ведёт диалог: после заставки нажмите любую клавишу, затем
введите L (Гн), C (Ф), R1 и R2 (Ом), A и B (градусы), каждое число в своей строке.
Клавиши можно подать из файла, а отчёт записать в файл:
  toe-transient < keys.txt > report.txt
  toe-transient --plot graph.svg --csv table.csv < keys.txt > report.txt
В keys.txt первая строка — «любая клавиша» заставки, дальше по числу в строке,
затем пустые строки для пауз. Графики и таблицу программа пишет только после
полного отчёта; при остановке она их не пишет и говорит об этом в потоке ошибок.
Имя файла графиков оканчивается на .svg, таблицы — на .csv (в любом регистре).

Коды завершения: 0 — обычное завершение; 106 — введено не число; 200 — деление
на ноль; 205 — переполнение; 207 — недопустимая операция; 255 — прервано Ctrl-C;
74 — вывод закрыт или оборван; 73 — файл --plot или --csv не записан (после
полного отчёта); 64 — неверная командная строка.

toe-transient: the transient in the circuit R1, C, R2 || L after the source
e(t) = A*sin(wt + B), w = 314 rad/s, is switched on, solved step by step by the
classical method.

Usage: )" +
         std::string(SYNOPSIS) + R"(

  --help            this help
  --version         the program's name and version
  --plot FILE.svg   after a complete report, write the graphs of the currents
                    and voltages (SVG)
  --csv FILE.csv    after a complete report, write their table (CSV for a
                    spreadsheet set up for Russian: ";" between fields, a
                    decimal comma)
  --csv-locale en   the table for a spreadsheet set up for English: ","
                    between fields, a decimal point (ru, Russian, is the
                    default)

At a terminal the program holds a dialogue: press any key after the title screen,
then type L (H), C (F), R1 and R2 (ohm), A and B (degrees), one number per line.
The keys may come from a file, and the report may go to one:
  toe-transient < keys.txt > report.txt
  toe-transient --plot graph.svg --csv table.csv < keys.txt > report.txt
In keys.txt the first line is the title screen's "any key", then one number per
line, then empty lines for the pauses. The graphs and the table are written only
after a complete report; after a stop they are not, and the error stream says so.
The graphs' file name ends in .svg, the table's in .csv (in any case).

Exit statuses: 0 normal end; 106 a typed text is not a number; 200 division by
zero; 205 overflow; 207 invalid operation; 255 ended by Ctrl-C; 74 the output was
closed or broken; 73 a file of --plot or --csv could not be written (after the
complete report); 64 a wrong command line.
)";
}

std::string versionText() { return std::string(PROGRAM) + " " + TOE_VERSION + "\n"; }

}  // namespace toe
