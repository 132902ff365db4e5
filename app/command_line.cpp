#include "app/command_line.h"

#include <string_view>

namespace toe {
namespace {

constexpr std::string_view PROGRAM = "toe-transient";
constexpr std::string_view SYNOPSIS = "toe-transient [--help] [--version]";

}  // namespace

CommandLine parseCommandLine(std::span<const char* const> arguments) {
  CommandLine result;
  for (const std::string_view argument : arguments) {
    if (argument == "--help") {
      result.action = CommandLine::Action::ShowHelp;
    } else if (argument == "--version") {
      if (result.action != CommandLine::Action::ShowHelp) {
        result.action = CommandLine::Action::ShowVersion;
      }
    } else {
      const std::string_view kind = argument.starts_with("-") ? "неизвестный параметр"
                                                               : "лишний аргумент";
      result.error = std::string(PROGRAM) + ": " + std::string(kind) + " «" +
                     std::string(argument) + "»; использование: " + std::string(SYNOPSIS);
      return result;
    }
  }
  return result;
}

std::string helpText() {
  return std::string(R"(toe-transient — переходный процесс в цепи R1, C, R2 || L после включения
источника e(t) = A*sin(wt + B), w = 314 рад/с, классическим методом, по шагам.

Использование: )") + std::string(SYNOPSIS) + R"(

  --help     эта справка
  --version  название и версия программы

В терминале программа ведёт диалог: после заставки нажмите любую клавишу, затем
введите L (Гн), C (Ф), R1 и R2 (Ом), A и B (градусы), каждое число в своей строке.
Клавиши можно подать из файла, а отчёт записать в файл:
  toe-transient < keys.txt > report.txt
В keys.txt первая строка — «любая клавиша» заставки, дальше по числу в строке,
затем пустые строки для пауз.

Коды завершения: 0 — обычное завершение; 106 — введено не число; 200 — деление
на ноль; 205 — переполнение; 207 — недопустимая операция; 255 — прервано Ctrl-C;
74 — вывод закрыт или оборван; 64 — неверная командная строка.

toe-transient: the transient in the circuit R1, C, R2 || L after the source
e(t) = A*sin(wt + B), w = 314 rad/s, is switched on, solved step by step by the
classical method.

Usage: )" + std::string(SYNOPSIS) + R"(

  --help     this help
  --version  the program's name and version

At a terminal the program holds a dialogue: press any key after the title screen,
then type L (H), C (F), R1 and R2 (ohm), A and B (degrees), one number per line.
The keys may come from a file, and the report may go to one:
  toe-transient < keys.txt > report.txt
In keys.txt the first line is the title screen's "any key", then one number per
line, then empty lines for the pauses.

Exit statuses: 0 normal end; 106 a typed text is not a number; 200 division by
zero; 205 overflow; 207 invalid operation; 255 ended by Ctrl-C; 74 the output was
closed or broken; 64 a wrong command line.
)";
}

std::string versionText() { return std::string(PROGRAM) + " " + TOE_VERSION + "\n"; }

}  // namespace toe
