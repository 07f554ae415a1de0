#pragma once
// What the list-directed reader gets back from a field the engine writes into
// one of its scratch texts, worked out without the text wherever one exact
// rounding settles it (see exact_decimal.h), and through the field and the
// reader's own parsing otherwise. The value is the same double either way.
namespace korvex::engine {

// The field E(w, d, v) read back as a token of its own. False when the field
// is not a number to the reader: NaN, infinities, asterisks, or an exponent of
// three digits (written without its letter).
bool read_back_E(int w, int d, double v, double& out);

// The list-directed value list(v) read back; false for NaN and infinities.
bool read_back_list(double v, double& out);

}  // namespace korvex::engine
