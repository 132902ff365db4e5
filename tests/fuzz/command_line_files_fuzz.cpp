// Fuzzes the command line and the writing of its files. The input draws the arguments (options,
// names, "--", "-", and arbitrary bytes) and, in a fresh folder of its own under TMPDIR, a
// file's name and what stands there (nothing, a plain file of some permissions, a link to one, a
// dangling link, a FIFO with a reader, a folder, a device when the fuzzer runs as root), then
// pieces of text and whether they are committed or abandoned.
//
// The command line: a refusal is one line with no control character raw; an accepted line has
// no argument after "--", each option at most once, no separate value that looks like an
// option, a key only with its folder, and help, version or the key exactly when asked for. The
// writing: a commit leaves the pieces whole under the name (a plain file keeps its permissions, the
// file a link pointed to keeps its text, a FIFO's reader gets them, a device stays a device); an
// abandon or a failure leaves what was there; and no temporary file is ever left in the folder.
//
// A tmpfs for TMPDIR makes it several times faster: each commit syncs the file and the folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/whole_file.h"

namespace fs = std::filesystem;

namespace {

// The input, taken a byte at a time; zeros once it is used up.
class Draw {
 public:
  Draw(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::size_t pick(std::size_t count) { return count == 0 ? 0 : byte() % count; }
  std::string bytes(std::size_t most) {
    std::string text;
    for (std::size_t n = pick(most + 1); n > 0; --n) text += static_cast<char>(byte());
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_, at_ = 0;
};

// No byte that a terminal obeys: C0 controls, DEL, and C1 controls in UTF-8.
bool shownSafely(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F &&
        static_cast<unsigned char>(text[i + 1]) >= 0x80)
      return false;
  }
  return true;
}

void check(bool holds) {
  if (!holds) std::abort();
}

// A fresh folder for one input, removed after it: nothing stays when the fuzzer stops.
fs::path makeFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/toe-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void fuzzCommandLine(Draw& draw) {
  static const char* const TOKENS[] = {"--plot",
                                       "--csv",
                                       "--help",
                                       "--version",
                                       "--",
                                       "-",
                                       "--plot=",
                                       "--csv=x.csv",
                                       "--plot=--x",
                                       "g.svg",
                                       "t.csv",
                                       "./t.csv",
                                       "--plots",
                                       "-h",
                                       "-V",
                                       "=",
                                       "-v",
                                       "",
                                       "--check",
                                       "--key",
                                       "--key-dir",
                                       "--csv-locale",
                                       "en",
                                       "answers.txt",
                                       "group.csv",
                                       "--key=k.csv",
                                       "--schematic",
                                       "--schematic=g.svg",
                                       "--answers",
                                       "answers",
                                       "--tolerance",
                                       "0,5",
                                       "--tolerance=200"};
  std::vector<std::string> arguments;
  for (std::size_t n = draw.pick(7); n > 0; --n) {
    const std::size_t choice = draw.pick(std::size(TOKENS) + 1);
    std::string argument = choice < std::size(TOKENS) ? TOKENS[choice] : draw.bytes(12);
    arguments.push_back(argument.substr(0, argument.find('\0')));  // as an argv can hold it
  }
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  const toe::CommandLine line = toe::parseCommandLine(argv);
  if (!line.error.empty()) {
    check(shownSafely(line.error));
    return;
  }
  // Every option but help and version takes a value, after "=" or as the next argument.
  const auto takesValue = [](std::string_view argument) {
    for (const std::string_view name : {"--plot", "--csv", "--csv-locale", "--schematic", "--check",
                                        "--key", "--key-dir", "--answers", "--tolerance"}) {
      if (argument == name) return true;
    }
    return false;
  };
  // How often an option stands among the arguments, by its name or its letter; a value that
  // follows its option ("--check -h") is no option.
  const auto given = [&](std::string_view name, std::string_view letter = {}) {
    int count = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      const std::string& argument = arguments[i];
      count += argument == name || (!letter.empty() && argument == letter) ||
               (argument.starts_with(name) && argument.size() > name.size() &&
                argument[name.size()] == '=');
      if (takesValue(argument)) ++i;
    }
    return count;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--") check(i + 1 == arguments.size());
    if (takesValue(argument)) {
      check(i + 1 < arguments.size());
      if (argument != "--csv-locale") {
        check(!std::string_view(arguments[i + 1]).starts_with("--"));
      }
      ++i;  // the value
    }
  }
  const int plots = given("--plot"), csvs = given("--csv"), helps = given("--help", "-h"),
            versions = given("--version", "-V"), keys = given("--key"),
            schematics = given("--schematic");
  check(plots <= 1 && csvs <= 1 && helps <= 1 && versions <= 1 && keys <= 1 && schematics <= 1);
  check(given("--check") <= 1 && given("--key-dir") <= 1 && given("--csv-locale") <= 1);
  check(given("--answers") <= 1 && given("--tolerance") <= 1);
  // Marking needs a key, and a tolerance something to check.
  check(line.answersDir.empty() || !line.keyPath.empty());
  check(line.tolerancePercent.empty() || !line.checkPath.empty() || !line.answersDir.empty());
  check((plots == 1) != line.plotPath.empty() && (csvs == 1) != line.csvPath.empty());
  check((schematics == 1) != line.schematicPath.empty());
  check((keys == 1) != line.keyPath.empty() && line.keyPath.empty() == line.keyDir.empty());
  using Action = toe::CommandLine::Action;
  check(line.action == (helps      ? Action::ShowHelp
                        : versions ? Action::ShowVersion
                        : keys     ? Action::WriteAnswerKey
                                   : Action::Run));
  // Only looks at the names (in the current folder, the fuzzer's own, which libFuzzer's
  // relative paths need): nothing is written.
  const std::string clash = toe::fileClashError(line);
  check(clash.empty() || shownSafely(clash));
}

enum class Kind { Missing, Plain, LinkToPlain, DanglingLink, Fifo, Folder, Device, KINDS };

void fuzzWriting(Draw& draw, const fs::path& work) {
  std::string name;
  switch (draw.pick(3)) {
    case 0:
      name = "t.csv";
      break;
    case 1:
      name = std::string(200 + draw.pick(56), 'n');  // up to the limit of 255
      break;
    default:
      for (const char c : draw.bytes(16)) name += c == '/' || c == '\0' ? '_' : c;
      if (name.empty() || name == "." || name == "..") name = "x";
  }
  const fs::path path = work / name;
  const auto kind = static_cast<Kind>(draw.pick(static_cast<std::size_t>(Kind::KINDS)));
  const std::string old = draw.bytes(20);
  const mode_t modes[] = {0644, 0600, 0444, 0400};  // each readable by its owner
  const mode_t mode = modes[draw.pick(4)];
  int reader = -1;
  bool madeKind = true;
  switch (kind) {
    case Kind::Missing:
      break;
    case Kind::Plain:
    case Kind::LinkToPlain: {
      const fs::path plain = kind == Kind::Plain ? path : work / "pointed-to";
      std::ofstream(plain, std::ios::binary) << old;
      chmod(plain.c_str(), mode);
      if (kind == Kind::LinkToPlain) madeKind = symlink("pointed-to", path.c_str()) == 0;
      break;
    }
    case Kind::DanglingLink:
      madeKind = symlink("nowhere/at/all", path.c_str()) == 0;
      break;
    case Kind::Fifo:
      madeKind = mkfifo(path.c_str(), 0644) == 0;
      // A reader is there first, so that opening the FIFO for writing does not wait.
      if (madeKind) reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
      break;
    case Kind::Folder:
      madeKind = mkdir(path.c_str(), 0755) == 0;
      break;
    case Kind::Device:
      // A null device of the folder's own: only root may make one.
      madeKind = mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
      break;
    case Kind::KINDS:
      break;
  }
  if (!madeKind) return;

  std::string written;
  bool committed = false, failed = false;
  {
    toe::WholeFile file(path.string());
    // Within a FIFO's buffer, so that nothing waits for the reader.
    for (std::size_t n = draw.pick(5); n > 0 && !failed; --n) {
      const std::string piece = draw.bytes(kind == Kind::Fifo ? 200 : 4000);
      failed = !file.write(piece);
      if (!failed) written += piece;
    }
    if (!failed && draw.pick(4) != 0) {
      failed = file.commit().has_value();
      committed = !failed;
    }
    if (file.failure()) check(shownSafely(*file.failure()) && !file.failure()->empty());
  }

  struct stat status;
  const bool there = lstat(path.c_str(), &status) == 0;
  switch (kind) {
    case Kind::Missing:
    case Kind::DanglingLink:
      if (committed) check(there && S_ISREG(status.st_mode) && readFile(path) == written);
      if (!committed && kind == Kind::Missing) check(!there);
      if (!committed && kind == Kind::DanglingLink) check(there && S_ISLNK(status.st_mode));
      break;
    case Kind::Plain:
      check(there && S_ISREG(status.st_mode));
      check(readFile(path) == (committed ? written : old));
      check((status.st_mode & 0777) == mode);
      break;
    case Kind::LinkToPlain:
      check(readFile(work / "pointed-to") == old);
      check(there && (committed ? S_ISREG(status.st_mode) && readFile(path) == written
                                : S_ISLNK(status.st_mode)));
      break;
    case Kind::Fifo: {
      check(there && S_ISFIFO(status.st_mode));
      std::string got;
      char buffer[4096];
      for (ssize_t count; (count = read(reader, buffer, sizeof buffer)) > 0;)
        got.append(buffer, static_cast<std::size_t>(count));
      close(reader);
      check(got == written);  // written directly, piece by piece, whatever came after
      break;
    }
    case Kind::Folder:
      check(!committed && there && S_ISDIR(status.st_mode));
      break;
    case Kind::Device:
      check(!failed && there && S_ISCHR(status.st_mode));
      break;
    case Kind::KINDS:
      break;
  }
  // Nothing else is left: the temporary of a commit is renamed, of anything else removed.
  for (const auto& entry : fs::directory_iterator(work)) {
    const std::string left = entry.path().filename().string();
    check(left == name || left == "pointed-to");
  }
  check(toe::sameFile(path.string(), path.string()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Draw draw(data, size);
  fuzzCommandLine(draw);
  const fs::path work = makeFolder();
  fuzzWriting(draw, work);
  fs::remove_all(work);
  return 0;
}
