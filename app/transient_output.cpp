#include "app/transient_output.h"

#include <optional>
#include <string_view>

#include "app/shown_name.h"
#include "app/table_options.h"
#include "app/whole_file.h"
#include "console/break_key.h"
#include "schematic/schematic.h"
#include "waveforms/transient_files.h"

namespace toe {
namespace {

struct RequestedFile {
  enum class Kind { Graph, Table, Schematic };
  const std::string& path;
  Kind kind;
};

std::string notWritten(std::string_view path, std::string_view reason) {
  return "toe-transient: файл " + inGuillemets(path) + " не записан: " + std::string(reason);
}

// One line for all the files: the report they would be drawn from is not complete.
std::string noneWritten(const std::vector<RequestedFile>& files, int status) {
  std::string names;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (i > 0) names += i + 1 == files.size() ? " и " : ", ";
    names += inGuillemets(files[i].path);
  }
  const std::string_view noun = files.size() == 1 ? "файл " : "файлы ";
  const std::string_view verb = files.size() == 1 ? " не записан" : " не записаны";
  return "toe-transient: " + std::string(noun) + names + std::string(verb) +
         ": отчёт не завершён (код " + std::to_string(status) + ")";
}

}  // namespace

FilesOutcome writeTransientFiles(const CommandLine& commandLine, const RunOutcome& run) {
  using Kind = RequestedFile::Kind;
  std::vector<RequestedFile> files;
  if (!commandLine.plotPath.empty()) files.push_back({commandLine.plotPath, Kind::Graph});
  if (!commandLine.csvPath.empty()) files.push_back({commandLine.csvPath, Kind::Table});
  if (!commandLine.schematicPath.empty()) {
    files.push_back({commandLine.schematicPath, Kind::Schematic});
  }
  FilesOutcome outcome{run.status, {}};
  if (files.empty()) return outcome;
  if (!run.report) {
    outcome.messages.push_back(noneWritten(files, run.status));
    return outcome;
  }

  const WantedFiles wanted{!commandLine.plotPath.empty(), !commandLine.csvPath.empty()};
  const std::optional<TransientFiles> made =
      wanted.graph || wanted.table
          ? makeTransientFiles(run.report->state, run.report->roots, wanted, commandLine.csvLocale,
                               commandLine.table)
          : std::optional<TransientFiles>(TransientFiles{});
  for (const RequestedFile& file : files) {
    std::optional<std::string> failure;
    if (made && file.kind == Kind::Table) {
      // The table asked for may hold more rows than a table does: a wrong command line for
      // this circuit, found only now that its span is known.
      bool refused = false;
      for (std::string& message : tableMessages(made->table, file.path, refused)) {
        outcome.messages.push_back(std::move(message));
      }
      if (refused) {
        if (outcome.status == run.status) outcome.status = statusCode(ExitStatus::Usage);
        continue;
      }
    }
    if (file.kind == Kind::Schematic) {
      // The circuit itself, which is drawn whatever its transient does.
      failure = writeWholeFile(file.path, drawSchematic(circuitValuesOf(run.report->state)));
    } else if (!made) {
      failure = "значения переходного процесса растут без предела";
    } else if (file.kind == Kind::Graph) {
      failure = writeWholeFile(file.path, *made->svg);
    } else {
      // The table goes out in pieces of its text, from the rows computed before: a long one
      // never stands whole in memory as text.
      WholeFile table(file.path);
      const bool written =
          made->csv->writeTo([&](std::string_view piece) { return table.write(piece); });
      failure = written ? table.commit() : table.failure();
    }
    if (failure) {
      outcome.messages.push_back(notWritten(file.path, *failure));
      outcome.status = statusCode(ExitStatus::FileNotWritten);
    }
  }
  // Ctrl-C while the files were written ends the run as it does everywhere else.
  if (breakKeyPending()) outcome.status = statusCode(ExitStatus::BreakKey);
  return outcome;
}

}  // namespace toe
