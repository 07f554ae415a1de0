#pragma once
// The graphics plugins' filter of Qt's messages: Qt's notes about the
// session's runtime folder say nothing about the figures or the package;
// everything else goes to the error stream as usual.
#include <QtGlobal>

namespace korvex::run {

// Installs the filter once per process (both plugins may be loaded).
void QuietQtRuntimeNotes();

}  // namespace korvex::run
