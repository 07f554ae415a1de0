#pragma once
// The figures (--figures), the workbook (--xlsx) and the calculation
// package (--package) are written by plugins beside the runner, loaded only
// when their option is given, so that an analysis starts without the
// graphics and spreadsheet libraries.
// Each plugin exports one C function returning its table of entries; the
// version refuses a plugin left over from another build.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "korvex/engine/analysis.h"

#if defined(_WIN32)
#define KORVEX_RUN_PLUGIN_EXPORT __declspec(dllexport)
#else
#define KORVEX_RUN_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

namespace korvex::run {

inline constexpr int kOutputPluginVersion = 1;

// Exported by the figures plugin as `korvex_run_figures_entries`.
struct FiguresEntries {
  int version;
  // Starts the graphics session; null (and a line on `err`) when it cannot.
  void* (*open)(int* argc, char** argv, const std::filesystem::path* definitions,
                std::ostream* err);
  bool (*write)(void* session, const std::filesystem::path* data_file,
                const std::filesystem::path* plot_file, const std::filesystem::path* dir,
                std::ostream* out, std::ostream* err);
  void (*close)(void* session);
};

// Exported by the workbook plugin as `korvex_run_xlsx_entries`.
struct XlsxEntries {
  int version;
  bool (*write)(const std::filesystem::path* data_file, const std::filesystem::path* plot_file,
                const std::filesystem::path* definitions, const std::filesystem::path* workbook,
                std::ostream* out, std::ostream* err);
};

// What the package plugin writes: one data file's package from its
// analysis (the runner keeps it for the plugin).
struct PackageJob {
  const std::filesystem::path* data_file;
  const engine::Analysis* analysis;
  const std::string* analysed_at;
  const std::string* paper;  // "a4", "letter" or empty (the locale's)
  const std::filesystem::path* pdf;
};

// Exported by the package plugin as `korvex_run_package_entries`.
struct PackageEntries {
  int version;
  // Starts the graphics session; null (and a line on `err`) when it cannot.
  void* (*open)(int* argc, char** argv, const std::filesystem::path* definitions,
                std::ostream* err);
  bool (*write)(void* session, const PackageJob* job, std::ostream* out, std::ostream* err);
  void (*close)(void* session);
};

using FiguresEntryFunction = const FiguresEntries* (*)();
using XlsxEntryFunction = const XlsxEntries* (*)();
using PackageEntryFunction = const PackageEntries* (*)();

// The runner's side: a plugin found in `folder` under `file_name`.

// The figures session of the figures plugin; closed when destroyed.
class FiguresPlugin {
 public:
  // Loads the plugin and starts its session; null with the reason in
  // `error` when the plugin is missing, refused, of another build, or its
  // session cannot start.
  static std::unique_ptr<FiguresPlugin> Load(const std::filesystem::path& folder,
                                             const std::string& file_name, int& argc, char** argv,
                                             const std::filesystem::path& definitions,
                                             std::string& error);
  ~FiguresPlugin();
  FiguresPlugin(const FiguresPlugin&) = delete;
  FiguresPlugin& operator=(const FiguresPlugin&) = delete;

  bool Write(const std::filesystem::path& data_file, const std::filesystem::path& plot_file,
             const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

 private:
  FiguresPlugin(const FiguresEntries* entries, void* session)
      : entries_(entries), session_(session) {}
  const FiguresEntries* entries_;
  void* session_;
};

// The package session of the package plugin; closed when destroyed.
class PackagePlugin {
 public:
  // As FiguresPlugin::Load.
  static std::unique_ptr<PackagePlugin> Load(const std::filesystem::path& folder,
                                             const std::string& file_name, int& argc, char** argv,
                                             const std::filesystem::path& definitions,
                                             std::string& error);
  ~PackagePlugin();
  PackagePlugin(const PackagePlugin&) = delete;
  PackagePlugin& operator=(const PackagePlugin&) = delete;

  bool Write(const PackageJob& job, std::ostream& out, std::ostream& err);

 private:
  PackagePlugin(const PackageEntries* entries, void* session)
      : entries_(entries), session_(session) {}
  const PackageEntries* entries_;
  void* session_;
};

// The workbook plugin's writer; null with the reason in `error` when the
// plugin is missing, refused or of another build.
const XlsxEntries* LoadXlsxPlugin(const std::filesystem::path& folder, const std::string& file_name,
                                  std::string& error);

}  // namespace korvex::run
