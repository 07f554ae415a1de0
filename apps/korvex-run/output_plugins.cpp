#include "output_plugins.h"

#include <sstream>

#include "korvex/project/dynlib.h"

namespace korvex::run {
namespace fs = std::filesystem;
namespace {

// The address of `symbol` in the plugin `folder / file_name`, or null with
// the reason in `error`. A plugin stays loaded until the process ends: the
// graphics libraries it brings in are not made to be unloaded.
void* PluginEntry(const fs::path& folder, const std::string& file_name, const std::string& symbol,
                  std::string& error) {
  auto* library = new project::TDynamicLibrary;
  library->SetLibraryName((folder / file_name).string());
  try {
    library->Load();
  } catch (const project::EDLLError& e) {
    error = library->LastError().empty() ? library->LibraryName() + ": " + e.what()
                                         : library->LastError();
    delete library;
    return nullptr;
  }
  void* entry = library->GetEntry(symbol);
  if (!entry) {
    error = library->LibraryName() + " is not a plugin of this runner (no " + symbol + ")";
    delete library;
    return nullptr;
  }
  return entry;  // `library` is kept, loaded, to the end of the process
}

std::string OtherBuild(const fs::path& folder, const std::string& file_name) {
  return (folder / file_name).string() +
         " belongs to another build of the runner; install the runner and its plugins together";
}

}  // namespace

std::unique_ptr<FiguresPlugin> FiguresPlugin::Load(const fs::path& folder,
                                                   const std::string& file_name, int& argc,
                                                   char** argv, const fs::path& definitions,
                                                   std::string& error) {
  void* entry = PluginEntry(folder, file_name, "korvex_run_figures_entries", error);
  if (!entry) return nullptr;
  const FiguresEntries* entries = reinterpret_cast<FiguresEntryFunction>(entry)();
  if (!entries || entries->version != kOutputPluginVersion) {
    error = OtherBuild(folder, file_name);
    return nullptr;
  }
  std::ostringstream why;
  void* session = entries->open(&argc, argv, &definitions, &why);
  if (!session) {
    error = why.str().empty() ? "the graphics could not be started" : why.str();
    return nullptr;
  }
  return std::unique_ptr<FiguresPlugin>(new FiguresPlugin(entries, session));
}

FiguresPlugin::~FiguresPlugin() {
  entries_->close(session_);
}

bool FiguresPlugin::Write(const fs::path& data_file, const fs::path& plot_file, const fs::path& dir,
                          std::ostream& out, std::ostream& err) {
  return entries_->write(session_, &data_file, &plot_file, &dir, &out, &err);
}

const XlsxEntries* LoadXlsxPlugin(const fs::path& folder, const std::string& file_name,
                                  std::string& error) {
  void* entry = PluginEntry(folder, file_name, "korvex_run_xlsx_entries", error);
  if (!entry) return nullptr;
  const XlsxEntries* entries = reinterpret_cast<XlsxEntryFunction>(entry)();
  if (!entries || entries->version != kOutputPluginVersion) {
    error = OtherBuild(folder, file_name);
    return nullptr;
  }
  return entries;
}

}  // namespace korvex::run
