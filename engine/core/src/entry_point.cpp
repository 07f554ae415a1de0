#include "korvex/engine/entry_point.h"

#include <exception>
#include <optional>

#include "korvex/engine/run_sequence.h"

namespace {

// The last call's analysis; the engine is not reentrant through its entry
// point, so one per library is enough.
std::optional<korvex::engine::Analysis>& last_analysis() {
  static std::optional<korvex::engine::Analysis> kept;
  return kept;
}

}  // namespace

extern "C" std::int32_t IKORVEX(std::int32_t interface_code) {
  last_analysis().reset();
  try {
    korvex::engine::RunEnvironment env;
    env.keep = &last_analysis();
    return korvex::engine::run_engine(interface_code, env);
  } catch (...) {
    // Nothing may cross the C boundary; the run is over either way.
    return interface_code == korvex::engine::kInterfaceCode ? 0 : 1;
  }
}

extern "C" std::int32_t _IKORVEX(std::int32_t interface_code) {
  return IKORVEX(interface_code);
}

extern "C" const korvex::engine::Analysis* _IKORVEX_ANALYSIS() {
  return last_analysis() ? &*last_analysis() : nullptr;
}
