/*
 * Writes definition tokens to a stream in the form DefinitionReader reads back. Separate runs
 * before each token and sets the spacing from two flags. At a line start it writes the
 * indentation; otherwise it writes one space, except right after "(" and before ")". NewLine and
 * Indent set the layout that the next token will use.
 */
#include "korvex/tables/definition_writer.h"

#include <charconv>
#include <string>

namespace korvex::tables {

// Indentation is two spaces per level, and a negative level writes none. Lists come out as "(a
// b)".
void DefinitionWriter::Separate(bool closing) {
  if (line_start_) {
    out_ << std::string(static_cast<std::size_t>(2 * (indent_ < 0 ? 0 : indent_)), ' ');
  } else if (!after_open_ && !closing) {
    out_ << ' ';
  }
  line_start_ = false;
  after_open_ = false;
}

void DefinitionWriter::WriteListBegin() {
  Separate(false);
  out_ << '(';
  after_open_ = true;
}

void DefinitionWriter::WriteListEnd() {
  Separate(true);
  out_ << ')';
}

void DefinitionWriter::WriteString(std::string_view text) {
  Separate(false);
  if (text.empty()) {
    out_ << "''";
    return;
  }
  // Printable runs in quotes, control characters by code: 'a'#10'b'.
  bool quoted = false;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) {
      if (quoted) out_ << '\'';
      quoted = false;
      // For example, "a\nb" is written as 'a'#10'b'. A string made only of control characters gets
      // no quotes at all.
      out_ << '#' << static_cast<int>(u);
    } else {
      if (!quoted) out_ << '\'';
      quoted = true;
      // A quote inside the text is doubled, as the reader expects.
      if (c == '\'') out_ << '\'';
      out_ << c;
    }
  }
  if (quoted) out_ << '\'';
}

void DefinitionWriter::WriteBoolean(bool value) {
  Separate(false);
  out_ << (value ? "True" : "False");
}

void DefinitionWriter::WriteInteger(long long value) {
  Separate(false);
  out_ << std::to_string(value);
}

void DefinitionWriter::WriteFloat(long double value) {
  Separate(false);
  char buf[64];
  // to_chars with no format gives the shortest text that reads back to the same value.
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  std::string text(buf, res.ptr);
  // A real always shows a point or an exponent, so it reads back as a real.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  out_ << text;
}

void DefinitionWriter::WriteName(std::string_view name) {
  Separate(false);
  out_ << name;
}

void DefinitionWriter::WriteSymbol(char symbol) {
  Separate(false);
  out_ << symbol;
}

void DefinitionWriter::NewLine() {
  out_ << '\n';
  line_start_ = true;
  after_open_ = false;
}

}  // namespace korvex::tables
