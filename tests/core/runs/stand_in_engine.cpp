// Stand-in engine libraries for Run Analysis's failure paths.
#include <cstdint>

#if defined(KORVEX_STAND_IN_MUTE)
// Only the file-list entry point of older hosts, no program interface.
extern "C" __attribute__((visibility("default"))) std::int32_t _IKORVEX(std::int32_t) {
  return 0;
}
#elif defined(KORVEX_STAND_IN_OTHER_VERSION)
// The program interface of another version.
#include <cstddef>

#define KORVEX_STAND_IN_EXPORT extern "C" __attribute__((visibility("default")))
KORVEX_STAND_IN_EXPORT std::int32_t korvex_interface_version() {
  return 99;
}
KORVEX_STAND_IN_EXPORT const char* korvex_engine_version() {
  return "2099.1.1";
}
KORVEX_STAND_IN_EXPORT void* korvex_analyse(const char*, std::size_t, const void*) {
  return nullptr;
}
KORVEX_STAND_IN_EXPORT const void* korvex_analysis_data(const void*) {
  return nullptr;
}
KORVEX_STAND_IN_EXPORT void korvex_release(void*) {}
#else
// Exports something, but not the entry point.
extern "C" __attribute__((visibility("default"))) std::int32_t IKORVEX_MISSING() {
  return 0;
}
#endif
