// The name of a variant's report file in an answer key's folder: the variant's name as the
// teacher's table writes it (a student's name, in Cyrillic as often as not), made safe for
// every file system and archive it may travel through, the same on every system, so that a
// folder of reports made on Linux unpacks on Windows under the same names.
//
//   "Иванов"          -> "Иванов.txt"         "Иванов И.И."  -> "Иванов И.И.txt"
//   "a/b:c*d"          -> "a_b_c_d.txt"        "CON", "nul.x" -> "_CON.txt", "_nul.x.txt"
//   ".hidden", "--x"   -> "_hidden.txt", "_-x.txt"   ""      -> "_.txt"
#pragma once

#include <string>
#include <string_view>

namespace toe {

// The variant's name with each character that Windows refuses in a name (\ / : * ? " < > |)
// or that a terminal would obey (control characters) as "_", and each byte that is not UTF-8
// as "_"; a leading dot (a hidden file) or dash (read as an option) as "_"; spaces and dots at
// the end dropped (Windows drops them); a device name of Windows (see isWindowsDeviceName)
// with "_" before it; then ".txt". Its length is the table's to check, against the folder's.
std::string reportFileName(std::string_view variantName);

// Whether Windows opens a device for the file name `name` in every folder, whatever its
// extension and with spaces before the extension: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0 to
// COM9 and LPT0 to LPT9 (or a superscript 1, 2, 3), in any case. "nul .txt" and "COM1.csv" are
// devices; "CONSOLE.txt" and "LPT10" are not.
bool isWindowsDeviceName(std::string_view name);

// The file name as the file systems that ignore case compare it (Windows', macOS's): Latin,
// Greek and Cyrillic letters folded to one case, so that "Иванов.txt" and "иванов.txt" are
// found to be one file everywhere.
std::string foldedFileName(std::string_view fileName);

}  // namespace toe
