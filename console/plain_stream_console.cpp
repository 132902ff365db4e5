/*
 * Reads keys and lines from one buffered byte stream, so bytes left over by one call serve the
 * next. Each wait first flushes the queued text, so that a prompt is out before its answer is
 * read, then acts on the break key, then drops the tail of a line cut at its limit.
 */
#include "console/plain_stream_console.h"

#include "console/break_key.h"
#include "console/escape_sequences.h"
#include "console/line_buffer.h"

namespace toe {

// The reader and writer are built from the members, since the parameters are already moved from;
// the streams must therefore stay declared before them.
PlainStreamConsole::PlainStreamConsole(std::unique_ptr<ByteSource> input,
                                       std::unique_ptr<ByteSink> output, TextEncoding encoding,
                                       bool outputTakesEscapes, bool echoesLines)
    : input_(std::move(input)),
      output_(std::move(output)),
      reader_(*input_),
      writer_(*output_, encoding),
      encoding_(encoding),
      outputTakesEscapes_(outputTakesEscapes),
      echoesLines_(echoesLines) {}

void PlainStreamConsole::clearScreen() { write(outputTakesEscapes_ ? escape::CLEAR_SCREEN : "\f"); }

void PlainStreamConsole::waitForKey() {
  flush();
  throwIfBreakKeyPressed();
  skipRestOfFullLine();
  CharacterDecoder decoder(encoding_);
  for (int byte = reader_.next(); byte >= 0; byte = reader_.next()) {
    const std::optional<std::string> character = decoder.feed(static_cast<unsigned char>(byte));
    // A character of several bytes is complete only at its last one.
    if (!character) continue;
    // Enter typed into a file on Windows is CR LF: one key, as on a keyboard, so the LF does
    // not become an empty first line.
    if (*character == "\r" && reader_.peek() == '\n') reader_.next();
    return;
  }
}

std::optional<std::string> PlainStreamConsole::readLine() {
  flush();
  throwIfBreakKeyPressed();
  skipRestOfFullLine();
  CharacterDecoder decoder(encoding_);
  LineBuffer line;
  bool anyByte = false;
  for (int byte = reader_.next(); byte != '\n'; byte = reader_.next()) {
    if (byte < 0) {
      // Dropped characters count as well: a lone control character before the end gives an empty
      // line, not the end of input.
      if (!anyByte) return std::nullopt;
      break;  // a last line without its line end still counts
    }
    anyByte = true;
    if (auto character = decoder.feed(static_cast<unsigned char>(byte))) line.add(*character);
    // The 126th character ends the line without waiting for an LF; if the LF comes right after it,
    // the later skip takes just that.
    if (line.length() == MAX_LINE_CHARACTERS) {
      fullLineEnded_ = true;
      break;
    }
  }
  if (echoesLines_) {
    write(line.text());
    write("\r\n");
  }
  return line.text();
}

void PlainStreamConsole::skipRestOfFullLine() {
  if (!fullLineEnded_) return;
  fullLineEnded_ = false;
  for (int byte = reader_.next(); byte >= 0 && byte != '\n'; byte = reader_.next()) {
  }
}

}  // namespace toe
