#include "engine_call.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "korvex/engine/entry_point.h"
#include "korvex/project/dynlib.h"
#include "korvex/project/run_folder.h"

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#define KORVEX_DUP _dup
#define KORVEX_DUP2 _dup2
#define KORVEX_CLOSE _close
#define KORVEX_FILENO _fileno
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define KORVEX_DUP dup
#define KORVEX_DUP2 dup2
#define KORVEX_CLOSE close
#define KORVEX_FILENO fileno
#endif

namespace korvex::run {
namespace fs = std::filesystem;
namespace {

using EntryPoint = std::int32_t (*)(std::int32_t);

long process_id() {
#if defined(_WIN32)
  return static_cast<long>(_getpid());
#else
  return static_cast<long>(getpid());
#endif
}

// Sends standard output to a file for the lifetime of the object, so that
// the engine's console lines can be reported with the run.
class ConsoleCapture {
 public:
  explicit ConsoleCapture(const fs::path& file) : file_(file) {
    std::cout.flush();
    std::fflush(stdout);
    sink_ = std::fopen(file.string().c_str(), "w");
    if (!sink_) return;
    saved_ = KORVEX_DUP(KORVEX_FILENO(stdout));
    if (saved_ < 0 || KORVEX_DUP2(KORVEX_FILENO(sink_), KORVEX_FILENO(stdout)) < 0) {
      std::fclose(sink_);
      sink_ = nullptr;
    }
  }
  ~ConsoleCapture() { release(); }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  std::string release() {
    if (!sink_) return text_;
    std::cout.flush();
    std::fflush(stdout);
    KORVEX_DUP2(saved_, KORVEX_FILENO(stdout));
    KORVEX_CLOSE(saved_);
    std::fclose(sink_);
    sink_ = nullptr;
    std::ifstream in(file_);
    std::ostringstream s;
    s << in.rdbuf();
    text_ = s.str();
    return text_;
  }

 private:
  fs::path file_;
  std::FILE* sink_ = nullptr;
  int saved_ = -1;
  std::string text_;
};

#if !defined(_WIN32)
// Standard output into a pipe for the lifetime of the object: the check's
// one console line is kept without a file created, written and removed on
// the disk. The write end does not block: what does not fit in the pipe
// (64 KiB) is lost rather than stopping the engine.
class PipeCapture {
 public:
  PipeCapture() {
    int ends[2];
    if (pipe(ends) != 0) return;
    read_ = ends[0];
    std::cout.flush();
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    if (saved_ < 0 || fcntl(ends[1], F_SETFL, O_NONBLOCK) != 0 ||
        fcntl(read_, F_SETFL, O_NONBLOCK) != 0 || dup2(ends[1], STDOUT_FILENO) < 0) {
      if (saved_ >= 0) close(saved_);
      close(ends[0]);
      close(ends[1]);
      read_ = saved_ = -1;
      return;
    }
    close(ends[1]);
  }
  ~PipeCapture() { release(); }
  PipeCapture(const PipeCapture&) = delete;
  PipeCapture& operator=(const PipeCapture&) = delete;

  bool active() const { return read_ >= 0; }

  std::string release() {
    if (read_ < 0) return text_;
    std::cout.flush();
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);  // closes the last write end
    close(saved_);
    char buffer[4096];
    for (ssize_t n; (n = read(read_, buffer, sizeof buffer)) > 0;)
      text_.append(buffer, static_cast<std::size_t>(n));
    close(read_);
    read_ = saved_ = -1;
    return text_;
  }

 private:
  int read_ = -1;
  int saved_ = -1;
  std::string text_;
};
#endif

// The library's entry point, or null with the reason in `message`.
EntryPoint load_entry(project::TDynamicLibrary& lib, const fs::path& library,
                      std::string& message) {
  EntryPoint entry = nullptr;
  try {
    lib.SetLibraryName(library.string());
    lib.Load();
    entry = reinterpret_cast<EntryPoint>(lib.GetEntry("_IKORVEX"));
  } catch (const project::EDLLError& e) {
    message = std::string(e.what()) + (lib.LastError().empty() ? "" : " (" + lib.LastError() + ")");
    return nullptr;
  }
  if (!entry) message = "the engine library has no entry point _IKORVEX";
  return entry;
}

#if !defined(_WIN32)
// What identifies the library's file as it is now: its device and inode,
// size, and modification and change times. Writing or replacing the file
// changes its change time, which no program can set back. Empty when the
// file cannot be examined.
std::string file_identity(const fs::path& library) {
  struct stat st {};
  if (stat(library.c_str(), &st) != 0) return {};
  return std::to_string(KORVEX_INTERFACE_VERSION) + ' ' + std::to_string(st.st_dev) + ' ' +
         std::to_string(st.st_ino) + ' ' + std::to_string(st.st_size) + ' ' +
         std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) + ' ' +
         std::to_string(st.st_ctim.tv_sec) + '.' + std::to_string(st.st_ctim.tv_nsec) + ' ' +
         library.string();
}

// The file in the cache folder that remembers a library which passed the
// check, one per library path (FNV-1a of the path).
fs::path checked_mark(const fs::path& library) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : library.string()) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  char name[40];
  std::snprintf(name, sizeof name, "engine-checked-%016llx", static_cast<unsigned long long>(h));
  return project::cache_folder() / name;
}

bool passed_before(const fs::path& library, const std::string& identity) {
  if (identity.empty()) return false;
  std::ifstream in(checked_mark(library), std::ios::binary);
  std::string line;
  return in && std::getline(in, line) && line == identity;
}

// Remembers that the library passed; written under a name of its own, then
// renamed, so that a run beside never reads half a line.
void remember_passed(const fs::path& library, const std::string& identity) {
  if (identity.empty()) return;
  std::error_code ec;
  const fs::path mark = checked_mark(library);
  fs::create_directories(mark.parent_path(), ec);
  const fs::path part = mark.string() + "." + std::to_string(process_id());
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << identity << '\n';
    if (!out.flush()) {
      fs::remove(part, ec);
      return;
    }
  }
  fs::rename(part, mark, ec);
  if (ec) fs::remove(part, ec);
}
#endif

EngineCall check_library(const fs::path& library, bool& by_interface);

}  // namespace

EngineCall check_engine(const fs::path& library) {
  bool by_interface = false;
#if defined(_WIN32)
  return check_library(library, by_interface);
#else
  // A library that passed is not loaded again while its file stays the
  // same: loading it brings in the shared C++ runtime, which costs more
  // than the analysis of a small wall.
  const std::string identity = file_identity(library);
  if (passed_before(library, identity)) {
    EngineCall passed;
    passed.status = EngineCall::Status::Finished;
    return passed;
  }
  EngineCall result = check_library(library, by_interface);
  // Only a library that answered with the interface version is remembered:
  // an older one is checked through its console each time, and a failure is
  // never remembered.
  if (result.status == EngineCall::Status::Finished && by_interface &&
      file_identity(library) == identity)
    remember_passed(library, identity);
  return result;
#endif
}

namespace {

EngineCall check_library(const fs::path& library, bool& by_interface) {
  // A library with the program interface says which interface it speaks:
  // loading it and asking is the whole check, with no run folder, no
  // console and no engine start-up. Older libraries are called as below.
  {
    EngineCall asked;
    project::TDynamicLibrary lib;
    if (!load_entry(lib, library, asked.message)) return asked;
    using InterfaceVersion = std::int32_t (*)();
    if (const auto version =
            reinterpret_cast<InterfaceVersion>(lib.GetEntry("korvex_interface_version"))) {
      asked.status = version() == KORVEX_INTERFACE_VERSION ? EngineCall::Status::Finished
                                                           : EngineCall::Status::NotComputed;
      by_interface = true;
      lib.Unload();
      return asked;
    }
  }
  // Without a file list the engine only answers on the console, so one
  // empty folder serves every check and is kept: making and removing a fresh
  // folder for each run costs more than the whole analysis on file systems
  // that discard freed blocks at once. A folder that is not empty (another
  // check under way, or something left in it) gives way to a fresh one.
  std::optional<project::RunFolder> fresh;
  fs::path folder = project::cache_folder() / "engine-check";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_empty(folder, ec) || ec) {
    fresh.emplace();
    folder = fresh->path();
  }
  EngineCall result;
  project::CurrentDirectory cwd(folder);
  project::TDynamicLibrary lib;
  const EntryPoint entry = load_entry(lib, library, result.message);
  if (!entry) return result;
  std::int32_t code = 0;
#if !defined(_WIN32)
  if (PipeCapture pipe; pipe.active()) {
    code = entry(15);
    result.console = pipe.release();
  } else
#endif
  {
    const fs::path console = folder / ("console-" + std::to_string(process_id()) + ".txt");
    {
      ConsoleCapture capture(console);
      code = entry(15);
      result.console = capture.release();
    }
    fs::remove(console, ec);
  }
  lib.Unload();
  result.status = code == 1 ? EngineCall::Status::NotComputed : EngineCall::Status::Finished;
  return result;
}

}  // namespace

}  // namespace korvex::run
