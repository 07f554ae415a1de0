#pragma once
// The texts a data file carries (the title, and the headings the engine
// copies from it into its report) and the names of files are bytes: they are
// kept and written back byte for byte as they were read. Where they are shown
// (the program's windows, the runner's summary and JSON, Python) they are
// read in the encoding they were written in: UTF-8 when the bytes are UTF-8,
// otherwise Windows-1252, the encoding of files written on Windows. A text
// of several lines is read line by line.
#include <cstddef>
#include <string>
#include <string_view>

namespace korvex::project {

// True when `bytes` is well-formed UTF-8 (plain ASCII included).
bool IsUtf8(std::string_view bytes) noexcept;

// `bytes` as UTF-8: each line as it is when it is UTF-8, otherwise read as
// Windows-1252. A UTF-8 character cut off at the end of a line (a report
// heading cut at its column) is dropped rather than taking the line for
// Windows-1252.
std::string DecodeText(std::string_view bytes);

// The engine's report, plot-data and monitor texts as UTF-8: DecodeText,
// except that the engine's own Greek phi (byte 0xED of code page 437, in the
// heading "Pu" of the silt tables) is read as "φ".
std::string DecodeReportText(std::string_view bytes);

// The number of characters of a UTF-8 text (of its bytes where it is not).
std::size_t CharacterCount(std::string_view text) noexcept;

}  // namespace korvex::project
