// The exit statuses of the program, each with the words that --help, the README and the manual
// pages give it. The run-time stops carry theirs as the course's program did (its runtime
// error codes); the others are sysexits' where one fits.
#pragma once

#include <string_view>

#include "numbers/run_stop.h"

namespace toe {

enum class ExitStatus : int {
  Normal = 0,
  SolutionWrong = 1,    // a checked solution has a wrong value or an unread line, as diff says
  Usage = 64,           // sysexits' EX_USAGE
  VariantsBad = 65,     // sysexits' EX_DATAERR: the table of --key has bad or repeated rows
  InputNotRead = 66,    // sysexits' EX_NOINPUT: the file of --check or --key, or --answers
  InternalError = 70,   // sysexits' EX_SOFTWARE: a check of the program's own bounds failed
  OutOfMemory = 71,     // sysexits' EX_OSERR: the system gave no more memory
  FileNotWritten = 73,  // sysexits' EX_CANTCREAT: a file of --plot or --csv
  ConsoleLost = 74,     // sysexits' EX_IOERR: the screen can no longer be written
  KeyFolderBusy = 75,   // sysexits' EX_TEMPFAIL: another key run writes the folder; try later
  InvalidNumber = static_cast<int>(StopCode::InvalidNumber),
  DivisionByZero = static_cast<int>(StopCode::DivisionByZero),
  Overflow = static_cast<int>(StopCode::Overflow),
  InvalidOperation = static_cast<int>(StopCode::InvalidOperation),
  BreakKey = 255,  // Ctrl-C, as the course's program ended
};

constexpr int statusCode(ExitStatus status) { return static_cast<int>(status); }

struct ExitStatusWords {
  ExitStatus status;
  std::string_view russian;
  std::string_view english;
};

// In the order --help lists them: the run's own ends first, then those of its surroundings.
inline constexpr ExitStatusWords EXIT_STATUS_WORDS[] = {
    {ExitStatus::Normal, "обычное завершение", "normal end"},
    {ExitStatus::InvalidNumber, "введено не число", "a typed text is not a number"},
    {ExitStatus::DivisionByZero, "деление на ноль", "division by zero"},
    {ExitStatus::Overflow, "переполнение", "overflow"},
    {ExitStatus::InvalidOperation, "недопустимая операция", "invalid operation"},
    {ExitStatus::BreakKey, "прервано Ctrl-C", "ended by Ctrl-C"},
    {ExitStatus::ConsoleLost, "вывод закрыт или оборван", "the output was closed or broken"},
    {ExitStatus::FileNotWritten,
     "файл --plot или --csv не записан (после полного отчёта), или файл --key",
     "a file of --plot or --csv could not be written (after the complete report), or a file of "
     "--key"},
    {ExitStatus::Usage, "неверная командная строка", "a wrong command line"},
    {ExitStatus::SolutionWrong, "в проверенном решении есть ошибка или непрочитанная строка",
     "the checked solution has a wrong value or an unread line"},
    {ExitStatus::VariantsBad, "в таблице вариантов --key есть неверные или повторённые строки",
     "the table of --key has bad or repeated rows"},
    {ExitStatus::InputNotRead, "файл --check или --key не прочитан, или папка --answers",
     "the file of --check or --key could not be read, or the folder of --answers"},
    {ExitStatus::KeyFolderBusy, "папку --key-dir сейчас пишет другой расчёт ключа",
     "another answer key run is writing the folder of --key-dir"},
    {ExitStatus::OutOfMemory, "не хватило памяти", "out of memory"},
    {ExitStatus::InternalError, "внутренняя ошибка программы", "an internal error of the program"},
};

}  // namespace toe
