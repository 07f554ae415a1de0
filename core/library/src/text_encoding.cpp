#include "korvex/library/text_encoding.h"

#include <algorithm>
#include <cstdint>

namespace korvex::project {
namespace {

// The length of the UTF-8 sequence that starts at bytes[i], 0 when none
// starts there; `complete` tells whether it was cut off by the end.
std::size_t SequenceAt(std::string_view bytes, std::size_t i, bool& complete) noexcept {
  complete = true;
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = b(i);
  if (lead < 0x80) return 1;
  std::size_t n = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < n; ++k) {
    if (i + k >= bytes.size()) {
      complete = false;
      return k;
    }
    const unsigned char c = b(i + k);
    if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) return 0;
  }
  return n;
}

// Windows-1252 bytes 0x80 to 0x9F; the five it leaves undefined stand for
// the control characters of the same numbers, as web browsers read them.
constexpr std::uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendCodePoint(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendWindows1252(std::string& out, std::string_view line) {
  for (const char ch : line) {
    const auto c = static_cast<unsigned char>(ch);
    AppendCodePoint(out, c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c);
  }
}

// A line that is UTF-8 apart from a character cut off where the line ends
// (blanks may follow it): that line without it. Only a line that holds
// another UTF-8 character, or the cut one's continuation bytes, counts: a
// single high byte at the end is far more likely Windows-1252 ("Café").
bool CutUtf8(std::string_view line, std::string& out) {
  std::size_t i = 0;
  bool multibyte = false;
  bool complete = true;
  for (std::size_t n = 0; i < line.size(); i += n) {
    n = SequenceAt(line, i, complete);
    if (n == 0 || !complete) break;
    multibyte = multibyte || n > 1;
  }
  const std::size_t last = line.find_last_not_of(" \t\r");
  if (i >= line.size() || last == std::string_view::npos || last < i) return false;
  const std::string_view cut = line.substr(0, last + 1);
  const std::size_t n = SequenceAt(cut, i, complete);
  if (n == 0 || complete || i + n != cut.size() || !(multibyte || n > 1)) return false;
  out.append(line.substr(0, i));
  out.append(line.substr(cut.size()));
  return true;
}

template <class Line>
std::string ByLine(std::string_view bytes, Line decode_line) {
  if (IsUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  std::size_t start = 0;
  while (start <= bytes.size()) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    const std::string_view line = bytes.substr(start, end - start);
    if (IsUtf8(line))
      out.append(line);
    else if (!CutUtf8(line, out))
      decode_line(out, line);
    if (end == bytes.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

// The engine's one byte of code page 437: phi after "Pu" in a column
// heading. A line whose only bytes beyond ASCII are such is the engine's.
bool EnginePhiLine(std::string_view line) {
  bool found = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c < 0x80) continue;
    if (c != 0xED || i < 2 || line.substr(i - 2, 2) != "Pu") return false;
    found = true;
  }
  return found;
}

}  // namespace

bool IsUtf8(std::string_view bytes) noexcept {
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    bool complete = true;
    const std::size_t n = SequenceAt(bytes, i, complete);
    if (n == 0 || !complete) return false;
    i += n;
  }
  return true;
}

std::string DecodeText(std::string_view bytes) {
  return ByLine(bytes, AppendWindows1252);
}

std::string DecodeReportText(std::string_view bytes) {
  return ByLine(bytes, [](std::string& out, std::string_view line) {
    if (!EnginePhiLine(line)) {
      AppendWindows1252(out, line);
      return;
    }
    for (const char c : line) {
      if (static_cast<unsigned char>(c) == 0xED)
        out += "\xCF\x86";  // φ
      else
        out += c;
    }
  });
}

std::size_t CharacterCount(std::string_view text) noexcept {
  if (!IsUtf8(text)) return text.size();
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace korvex::project
