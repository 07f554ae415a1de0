#pragma once
// Copies a zip archive entry by entry into a new one, letting a caller
// change the content of entries on the way (the workbook writer uses it for
// chart settings its library cannot express).
#include <functional>
#include <string>

namespace korvex::exporting::detail {

// Called with each entry's name and content; may change the content.
using EntryEdit = std::function<void(const std::string& name, std::string& content)>;

// Throws std::runtime_error with a short reason when either archive fails.
void RewriteZip(const std::string& from, const std::string& to, const EntryEdit& edit);

}  // namespace korvex::exporting::detail
