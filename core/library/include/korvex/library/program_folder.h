#pragma once
// Where the program runs from: the folder of its executable, beside which
// the engine library and the table definitions lie.
#include <filesystem>

namespace korvex::project {

// Folder of the running executable; `argv0` is the fallback where the
// platform cannot tell.
std::filesystem::path program_folder(const char* argv0 = nullptr);

}  // namespace korvex::project
