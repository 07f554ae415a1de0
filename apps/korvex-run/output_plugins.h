#pragma once
// The figures (--figures), the workbook (--xlsx) and the calculation
// package (--package) are written by plugins beside the runner, loaded only
// when their option is given, so that an analysis starts without the
// graphics and spreadsheet libraries.
// Each plugin exports one C function returning its table of entries; the
// version refuses a plugin left over from another build.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#if defined(_WIN32)
#define KORVEX_RUN_PLUGIN_EXPORT __declspec(dllexport)
#else
#define KORVEX_RUN_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

namespace korvex::run {

// Version 3: entries in plain C types only (paths, texts, output sinks).
inline constexpr int kOutputPluginVersion = 3;

// The runner carries its own copy of the C++ runtime (it starts faster so),
// while a plugin uses the system's, with the graphics libraries: no stream,
// path object or exception passes between them. Paths go as the platform's
// native characters, and output as text through a sink.
using NativeChar = std::filesystem::path::value_type;

// Where a plugin writes a line for the user: the runner's standard output
// or error.
struct OutputSink {
  void* context;
  void (*write)(void* context, const char* text, std::size_t size);
};

// Exported by the figures plugin as `korvex_run_figures_entries`.
struct FiguresEntries {
  int version;
  // Starts the graphics session; null (and a line on `err`) when it cannot.
  void* (*open)(int* argc, char** argv, const NativeChar* definitions, OutputSink err);
  bool (*write)(void* session, const NativeChar* data_file, const NativeChar* plot_file,
                const NativeChar* dir, OutputSink out, OutputSink err);
  void (*close)(void* session);
};

// Exported by the workbook plugin as `korvex_run_xlsx_entries`.
struct XlsxEntries {
  int version;
  bool (*write)(const NativeChar* data_file, const NativeChar* plot_file,
                const NativeChar* definitions, const NativeChar* workbook, OutputSink out,
                OutputSink err);
};

// What the package plugin writes: one data file's package. The runner hands
// over the data text it analysed, and the plugin analyses that text again
// with the engine linked into it as into the runner (the same code on the
// same text: the same results), rather than take the runner's analysis,
// whose strings and vectors belong to the runner's C++ runtime.
struct PackageJob {
  const NativeChar* data_file;
  const char* data_text;  // not terminated: `data_size` bytes
  std::size_t data_size;
  const char* analysed_at;
  const char* paper;  // "a4", "letter" or empty (the locale's)
  const NativeChar* pdf;
};

// Exported by the package plugin as `korvex_run_package_entries`.
struct PackageEntries {
  int version;
  // Starts the graphics session; null (and a line on `err`) when it cannot.
  void* (*open)(int* argc, char** argv, const NativeChar* definitions, OutputSink err);
  bool (*write)(void* session, const PackageJob* job, OutputSink out, OutputSink err);
  void (*close)(void* session);
};

// The runner's side: a sink writing into one of its streams.
inline OutputSink SinkTo(std::ostream& stream) {
  return {&stream, [](void* context, const char* text, std::size_t size) {
            static_cast<std::ostream*>(context)->write(text, static_cast<std::streamsize>(size));
          }};
}

// The plugin's side: a stream writing into a sink; what it holds goes at
// each flush and when the stream ends.
class SinkStream : public std::ostream {
 public:
  explicit SinkStream(OutputSink sink) : std::ostream(&buffer_), buffer_(sink) {}
  ~SinkStream() override { flush(); }

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(OutputSink sink) : sink_(sink) { setp(chars_, chars_ + sizeof chars_); }

   protected:
    int_type overflow(int_type c) override {
      sync();
      if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
      return traits_type::not_eof(c);
    }
    int sync() override {
      if (pptr() > pbase())
        sink_.write(sink_.context, pbase(), static_cast<std::size_t>(pptr() - pbase()));
      setp(chars_, chars_ + sizeof chars_);
      return 0;
    }

   private:
    OutputSink sink_;
    char chars_[512];
  };
  Buffer buffer_;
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
