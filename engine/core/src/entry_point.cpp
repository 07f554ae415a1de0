/*
 * Exposes the engine to C callers in two styles. korvex_analyse returns a heap handle that the
 * caller owns and frees with korvex_release. IKORVEX runs the engine by interface code and keeps
 * the run's analysis in one library-wide slot, which _IKORVEX_ANALYSIS reads until the next
 * IKORVEX call. No exception crosses the C boundary.
 */
#include "korvex/engine/entry_point.h"

#include <exception>
#include <new>
#include <optional>
#include <string_view>

#include "korvex/engine/run_sequence.h"

namespace {

// The last call's analysis; the engine is not reentrant through its entry
// point, so one per library is enough.
std::optional<korvex::engine::Analysis>& last_analysis() {
  // A function-local static, built on first use.
  static std::optional<korvex::engine::Analysis> kept;
  return kept;
}

}  // namespace

struct KorvexAnalysis {
  korvex::engine::Analysis analysis;
};

extern "C" std::int32_t korvex_interface_version(void) {
  return KORVEX_INTERFACE_VERSION;
}

extern "C" const char* korvex_engine_version(void) {
  return korvex::engine::kEngineVersion;
}

extern "C" KorvexAnalysis* korvex_analyse(const char* text, std::size_t size,
                                          const KorvexRunOptions* options) {
  try {
    korvex::engine::AnalysisOptions o;
    if (options) {
      o.keep_texts = options->keep_texts != 0;
      if (options->data_file) o.data_file = options->data_file;
      if (options->report_file) o.report_file = options->report_file;
      if (options->plot_file) o.plot_file = options->plot_file;
      // The caller's time is copied into the lambda now, so the options struct need not outlive
      // the call.
      if (options->now) o.now = [now = *options->now] { return now; };
    }
    auto* handle = new KorvexAnalysis;
    // A null text is analysed as empty text, and its size is ignored.
    handle->analysis =
        korvex::engine::analyse(std::string_view(text ? text : "", text ? size : 0), o);
    return handle;
  } catch (...) {
    return nullptr;  // out of memory before the analysis could start
  }
}

extern "C" const korvex::engine::Analysis* korvex_analysis_data(const KorvexAnalysis* analysis) {
  return analysis ? &analysis->analysis : nullptr;
}

// Deleting a null handle does nothing.
extern "C" void korvex_release(KorvexAnalysis* analysis) {
  delete analysis;
}

extern "C" std::int32_t IKORVEX(std::int32_t interface_code) {
  // Cleared before the run, so a run that throws leaves nothing from an earlier call for
  // _IKORVEX_ANALYSIS to return.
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
  // The pointer stays valid only until the next IKORVEX call resets the slot.
  return last_analysis() ? &*last_analysis() : nullptr;
}
