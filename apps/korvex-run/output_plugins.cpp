#include "output_plugins.h"

#include <memory>
#include <sstream>
#include <type_traits>
#include <vector>

#include "korvex/library/dynlib.h"

namespace korvex::run {
namespace fs = std::filesystem;
namespace {

// The plugins loaded so far. They stay loaded until the process ends (the
// graphics libraries they bring in are not made to be unloaded), so the list
// is reachable to the end and never destroyed.
std::vector<std::unique_ptr<project::TDynamicLibrary>>& KeptPlugins() {
  static auto* kept = new std::vector<std::unique_ptr<project::TDynamicLibrary>>;
  return *kept;
}

// The address of `symbol` in the plugin `folder / file_name`, or null with
// the reason in `error`.
void* PluginEntry(const fs::path& folder, const std::string& file_name, const std::string& symbol,
                  std::string& error) {
  auto library = std::make_unique<project::TDynamicLibrary>();
  library->SetLibraryName((folder / file_name).string());
  try {
    library->Load();
  } catch (const project::EDLLError& e) {
    error = library->LastError().empty() ? library->LibraryName() + ": " + e.what()
                                         : library->LastError();
    return nullptr;
  }
  void* entry = library->GetEntry(symbol);
  if (!entry) {
    error = library->LibraryName() + " is not a plugin of this runner (no " + symbol + ")";
    return nullptr;
  }
  KeptPlugins().push_back(std::move(library));
  return entry;
}

// The entry table of the plugin, or null with the reason in `error`: its
// entry function `symbol` returns it, of this runner's plugin version.
template <class EntryFunction>
auto PluginEntries(const fs::path& folder, const std::string& file_name, const char* symbol,
                   std::string& error) -> std::invoke_result_t<EntryFunction> {
  void* entry = PluginEntry(folder, file_name, symbol, error);
  if (!entry) return nullptr;
  const auto* entries = reinterpret_cast<EntryFunction>(entry)();
  if (!entries || entries->version != kOutputPluginVersion) {
    error = (folder / file_name).string() +
            " belongs to another build of the runner; install the runner and its plugins "
            "together";
    return nullptr;
  }
  return entries;
}

// A graphics session of the plugin's `entries`, or null with the reason in
// `error`.
template <class Entries>
void* OpenSession(const Entries& entries, int& argc, char** argv, const fs::path& definitions,
                  std::string& error) {
  std::ostringstream why;
  void* session = entries.open(&argc, argv, definitions.c_str(), SinkTo(why));
  if (!session) error = why.str().empty() ? "the graphics could not be started" : why.str();
  return session;
}

}  // namespace

std::unique_ptr<FiguresPlugin> FiguresPlugin::Load(const fs::path& folder,
                                                   const std::string& file_name, int& argc,
                                                   char** argv, const fs::path& definitions,
                                                   std::string& error) {
  const FiguresEntries* entries =
      PluginEntries<FiguresEntryFunction>(folder, file_name, "korvex_run_figures_entries", error);
  if (!entries) return nullptr;
  void* session = OpenSession(*entries, argc, argv, definitions, error);
  if (!session) return nullptr;
  return std::unique_ptr<FiguresPlugin>(new FiguresPlugin(entries, session));
}

FiguresPlugin::~FiguresPlugin() {
  entries_->close(session_);
}

bool FiguresPlugin::Write(const fs::path& data_file, const fs::path& plot_file, const fs::path& dir,
                          std::ostream& out, std::ostream& err) {
  return entries_->write(session_, data_file.c_str(), plot_file.c_str(), dir.c_str(), SinkTo(out),
                         SinkTo(err));
}

std::unique_ptr<PackagePlugin> PackagePlugin::Load(const fs::path& folder,
                                                   const std::string& file_name, int& argc,
                                                   char** argv, const fs::path& definitions,
                                                   std::string& error) {
  const PackageEntries* entries =
      PluginEntries<PackageEntryFunction>(folder, file_name, "korvex_run_package_entries", error);
  if (!entries) return nullptr;
  void* session = OpenSession(*entries, argc, argv, definitions, error);
  if (!session) return nullptr;
  return std::unique_ptr<PackagePlugin>(new PackagePlugin(entries, session));
}

PackagePlugin::~PackagePlugin() {
  entries_->close(session_);
}

bool PackagePlugin::Write(const PackageJob& job, std::ostream& out, std::ostream& err) {
  return entries_->write(session_, &job, SinkTo(out), SinkTo(err));
}

const XlsxEntries* LoadXlsxPlugin(const fs::path& folder, const std::string& file_name,
                                  std::string& error) {
  return PluginEntries<XlsxEntryFunction>(folder, file_name, "korvex_run_xlsx_entries", error);
}

}  // namespace korvex::run
