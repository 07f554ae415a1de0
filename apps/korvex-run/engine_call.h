#pragma once
// The check of the engine library beside the runner.
#include <filesystem>
#include <string>

namespace korvex::run {

struct EngineCall {
  enum class Status {
    Finished,     // the engine ran (input errors are in the report)
    NotLoaded,    // the library or its entry point could not be loaded
    NotComputed,  // the engine returned 1
  };
  Status status = Status::NotLoaded;
  std::string message;  // why it was not loaded
  std::string console;  // what the engine wrote to standard output
};

// Checks the engine library as the desktop program would use it: loads it,
// finds its entry point and calls it once in an empty run folder (the engine
// answers that it has no file list; a library that refuses the interface
// code is not consistent). Status Finished when it is usable. A library
// that answered with the interface version is remembered in the user's cache
// folder and not loaded again until its file changes.
EngineCall check_engine(const std::filesystem::path& library);

}  // namespace korvex::run
