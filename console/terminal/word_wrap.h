// Text for a screen narrower than its lines, broken only where the text has a space, so that a
// number or a word never stands on two rows: the title's frames, the prompts and the report on
// a phone. A run of four or more dashes (a frame, which no number holds) may break anywhere,
// and a word wider than the whole screen breaks at the edge, as it must. What the program
// writes is unchanged; only its rows on this screen are.
//
// The text comes in pieces (a label, a number, another label), so a word is held back until a
// space or a line end shows where it ends, or the screen must show everything (before a key is
// read). Its spaces are held too: at a break they give way to the line end. A break is marked
// as one (escape::softBreak), so that the rows can be read as the program's lines again.
#pragma once

#include <string>
#include <string_view>

namespace toe {

class WordWrap {
 public:
  // Appends to `shown` what shows `text` on a screen `width` columns wide (0: as it is), the
  // last word and spaces held back.
  void place(std::string_view text, int width, std::string& shown);
  // Appends what is held back, placed as the next space would place it.
  void release(int width, std::string& shown);
  // Characters on the cursor's row, as shown.
  int column() const { return column_; }
  // After a clear of the screen: the cursor at the start of a row, nothing held.
  void restart();

 private:
  void placeWord(int width, std::string& shown);
  void placeSolid(std::string_view piece, int characters, int width, std::string& shown);
  void placeBreakable(std::string_view piece, int width, std::string& shown);
  // Starts a new row where the text goes on, `spaces` of it giving way to the break.
  void breakRow(int spaces, std::string& shown);

  std::string word_;
  int spaces_ = 0;
  int column_ = 0;
};

}  // namespace toe
