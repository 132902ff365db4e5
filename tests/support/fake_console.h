// A console that types prepared lines and keeps the screen text, for tests of the parts of
// the program above the console.
#pragma once

#include <deque>
#include <string>

#include "console/console.h"

namespace toe::testing {

class FakeConsole final : public Console {
 public:
  explicit FakeConsole(std::deque<std::string> lines = {}) : lines_(std::move(lines)) {}

  void clearScreen() override { screen += "\f"; }
  void waitForKey() override {}
  std::optional<std::string> readLine() override {
    if (lines_.empty()) return std::nullopt;
    std::string line = lines_.front();
    lines_.pop_front();
    screen += line + "\r\n";
    return line;
  }
  void write(std::string_view text) override { screen += text; }
  void flush() override {}

  int linesLeft() const { return static_cast<int>(lines_.size()); }

  std::string screen;

 private:
  std::deque<std::string> lines_;
};

}  // namespace toe::testing
