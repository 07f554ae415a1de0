// Stand-in engine libraries for the runner's failure paths: one whose entry
// point refuses to compute, one without an entry point, and one with the
// entry point that speaks another version of the program interface.
#include <cstdint>

#if defined(KORVEX_FAKE_WITH_ENTRY) || defined(KORVEX_FAKE_OTHER_INTERFACE)
extern "C" __attribute__((visibility("default"))) std::int32_t _IKORVEX(std::int32_t) {
#if defined(KORVEX_FAKE_OTHER_INTERFACE)
  return 0;  // it would run: only the interface version tells it apart
#else
  return 1;
#endif
}
#if defined(KORVEX_FAKE_OTHER_INTERFACE)
extern "C" __attribute__((visibility("default"))) std::int32_t korvex_interface_version() {
  return 99;
}
#endif
#else
extern "C" __attribute__((visibility("default"))) std::int32_t something_else() {
  return 0;
}
#endif
