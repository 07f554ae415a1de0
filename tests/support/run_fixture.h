#pragma once
// What the tests of Run Analysis share: the engine library's folder, the
// folder of the stand-in engines, and the completion message.
#include <filesystem>

namespace korvex::project::testing {

inline const std::filesystem::path kEngineFolder = KORVEX_ENGINE_FOLDER;
inline const std::filesystem::path kStandIns = KORVEX_STAND_IN_FOLDER;
inline constexpr const char* kCompleted =
    "Computations are completed. Please, check output file for results or error messages.";

}  // namespace korvex::project::testing
