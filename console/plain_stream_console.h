// The console when standard input is not a person at a keyboard: a script, a file or a test
// feeds the keys. Standard output then carries the same text that the screen would show, so
// each line read is echoed as a terminal would echo it.
#pragma once

#include <memory>

#include "console/byte_reader.h"
#include "console/console.h"
#include "console/screen_writer.h"

namespace toe {

class PlainStreamConsole final : public Console {
 public:
  PlainStreamConsole(std::unique_ptr<ByteSource> input, std::unique_ptr<ByteSink> output,
                     TextEncoding encoding, bool outputTakesEscapes, bool echoesLines = true);

  // A terminal on the output that takes escape sequences is cleared by one; a file, a pipe or
  // a dumb terminal gets a form feed, which marks the new page without filling the saved text
  // with control sequences.
  void clearScreen() override;
  // Consumes one character of input; a CR LF pair is one key, Enter.
  void waitForKey() override;
  // A line ends at LF (so CR LF too), or once it holds 126 characters: what follows a full
  // line up to its LF is ignored and skipped before the next key or line, so a stream with no
  // line end (/dev/zero) still gives lines. Control characters other than NUL are dropped.
  // The stored line is echoed with CR LF, unless the keys come from a terminal, which has
  // echoed them itself.
  std::optional<std::string> readLine() override;
  void write(std::string_view text) override { writer_.write(text); }
  void flush() override { writer_.flush(); }

 private:
  std::unique_ptr<ByteSource> input_;
  std::unique_ptr<ByteSink> output_;
  ByteReader reader_;
  ScreenWriter writer_;
  // Skips what is left of a full line, up to and including its LF.
  void skipRestOfFullLine();

  TextEncoding encoding_;
  bool outputTakesEscapes_;
  bool echoesLines_;
  bool fullLineEnded_ = false;  // a full line was returned before its LF came
};

}  // namespace toe
