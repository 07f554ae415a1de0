#pragma once
// Starting Qt in the runner's graphics plugins.
#include <QGuiApplication>
#include <memory>

namespace korvex::run {

// The graphics application for drawing into files: on the offscreen
// platform when there is no display and none is asked for (it then draws
// everything but the 3-D view, which needs an OpenGL context: a display, or
// xvfb-run). Qt's notes about the session's runtime folder are filtered out,
// and numbers the C library formats keep their "." (Qt takes the user's
// locale for it, and figure ticks would read "0,01000" under a decimal
// comma). Null when an application is already running: the other plugin's
// serves.
std::unique_ptr<QGuiApplication> StartGraphics(int& argc, char** argv);

}  // namespace korvex::run
