#pragma once
// What the graphics plugins do around starting Qt in the runner.
#include <QtGlobal>

namespace korvex::run {

// Filters Qt's messages: its notes about the session's runtime folder say
// nothing about the figures or the package; everything else goes to the
// error stream as usual. Before the application is made.
void QuietQtRuntimeNotes();

// After the application is made: Qt takes the user's locale for the C
// library too, and the figures' numbers (formatted with it) would then read
// "0,01000" under a decimal comma. The runner's output keeps ".".
void KeepClassicNumbers();

}  // namespace korvex::run
