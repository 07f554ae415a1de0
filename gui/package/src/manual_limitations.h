#pragma once
// The technical manual's chapter "12 Limitations" as the build found it in
// docs/technical-manual.md (markdown, from its heading to the next chapter).
namespace korvex::package {

extern const char* const kManualLimitations;

}  // namespace korvex::package
