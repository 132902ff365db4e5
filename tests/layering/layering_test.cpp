// The program's folders are layers, and a source file may include only headers of its own
// layer or of the layers below it. The table of allowed edges is read against every #include
// of the program's sources, so that an include the wrong way up is a failing test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each layer, bottom up, with the layers it builds on directly. Every layer may also use
// whatever those build on.
const std::map<std::string, std::vector<std::string>> LAYERS = {
    {"numbers", {}},
    // A layer's detail/ folder holds its internals, beneath its public face: only the layer
    // itself includes them.
    {"numbers/detail", {"numbers"}},
    {"console", {}},
    {"console/terminal", {"console"}},
    {"console/posix", {"console", "console/terminal"}},
    {"console/windows", {"console"}},
    {"console/browser", {"console", "console/terminal"}},
    {"report", {"numbers", "console"}},
    // The circuit model computes and prints nothing: no console below the report's sections.
    {"circuit", {"numbers"}},
    {"solution", {"circuit", "report"}},
    {"transient_real", {"solution"}},
    {"transient_complex", {"solution"}},
    {"waveforms", {"circuit"}},
    {"waveforms/detail", {"waveforms"}},
    // The drawing of the circuit, with the graphs' SVG writer.
    {"schematic", {"waveforms"}},
    {"dialogue", {"transient_real", "transient_complex"}},
    {"grading", {"dialogue", "waveforms"}},
    {"app", {"grading", "dialogue", "waveforms", "schematic", "console"}},
    // The page around the program in a browser: its scripts hold no C++ include of their own.
    {"web", {"app"}},
};

// The layer itself and every layer below it.
std::set<std::string> reachable(const std::string& layer) {
  std::set<std::string> found{layer};
  std::vector<std::string> pending{layer};
  while (!pending.empty()) {
    const std::string next = pending.back();
    pending.pop_back();
    for (const std::string& below : LAYERS.at(next)) {
      if (found.insert(below).second) pending.push_back(below);
    }
  }
  return found;
}

std::string folderOf(const std::string& path) {
  return fs::path(path).parent_path().generic_string();
}

bool isSource(const fs::path& path) {
  return path.extension() == ".cpp" || path.extension() == ".h";
}

const fs::path SOURCE_DIR = TOE_SOURCE_DIR;

TEST(Layers, EveryIncludeGoesToTheSameLayerOrALowerOne) {
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  int checked = 0;
  for (const auto& [layer, below] : LAYERS) {
    const std::set<std::string> allowed = reachable(layer);
    for (const auto& entry : fs::directory_iterator(SOURCE_DIR / layer)) {
      if (!entry.is_regular_file() || !isSource(entry.path())) continue;
      std::ifstream file(entry.path());
      std::string line;
      for (int number = 1; std::getline(file, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        ++checked;
        const std::string target = folderOf(match[1]);
        EXPECT_TRUE(allowed.count(target) || target == layer + "/detail")
            << layer << "/" << entry.path().filename().string() << ":" << number << " includes "
            << match[1] << ", from the layer " << target << ", which is not below " << layer;
        const fs::path targetFolder(target);
        if (targetFolder.filename() == "detail") {
          const std::string owner = targetFolder.parent_path().generic_string();
          EXPECT_TRUE(layer == owner || layer == target)
              << layer << "/" << entry.path().filename().string() << ":" << number << " includes "
              << match[1] << ", an internal of the layer " << owner;
        }
      }
    }
  }
  EXPECT_GT(checked, 0) << "no include was read from " << SOURCE_DIR;
}

TEST(Layers, EveryFolderOfTheProgramIsALayer) {
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(SOURCE_DIR)) {
    const std::string name = entry.path().filename().string();
    // The tests, the benchmarks and the installed node packages are no part of the program.
    if (entry.is_directory() && name != "tests" && name != "bench" && name != "node_modules" &&
        name[0] != '.' && name.rfind("build", 0) != 0)
      folders.push_back(entry.path());
  }
  for (std::size_t i = 0; i < folders.size(); ++i) {
    for (const auto& entry : fs::directory_iterator(folders[i])) {
      if (entry.is_directory()) folders.push_back(entry.path());
      if (!entry.is_regular_file() || !isSource(entry.path())) continue;
      const std::string folder = fs::relative(folders[i], SOURCE_DIR).generic_string();
      EXPECT_TRUE(LAYERS.count(folder)) << entry.path().generic_string() << " is in " << folder
                                        << ", which the table of layers does not name";
    }
  }
}

}  // namespace
