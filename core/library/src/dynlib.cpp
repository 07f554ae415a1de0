/*
 * Loads a dynamic library with the platform loader (LoadLibraryA on Windows, dlopen elsewhere),
 * looks up entry points in it and frees it; a TDynamicLibrary holds at most one handle at a time.
 * Setting a new name and destruction both unload first, Load does nothing while IsLoaded, and
 * GetEntry throws EDLLNotOpenError before a load. Load failures throw EFileNotFoundError or
 * EInitError, with last_error_ holding the detail.
 */
#include "korvex/library/dynlib.h"

#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace korvex::project {

TDynamicLibrary::~TDynamicLibrary() {
  Unload();
}

void TDynamicLibrary::SetLibraryName(const std::string& name) {
  Unload();
  name_ = name;
}

void TDynamicLibrary::Load() {
  if (IsLoaded()) return;
  // Cleared so the message always belongs to the latest attempt.
  last_error_.clear();
#if defined(_WIN32)
  handle_ = reinterpret_cast<void*>(LoadLibraryA(name_.c_str()));
  if (handle_) return;
  const DWORD code = GetLastError();
  last_error_ = "error " + std::to_string(code);
  // Any other error code returns without a handle and without throwing, with only last_error_ set.
  if (code == ERROR_DLL_INIT_FAILED) throw EInitError();
  if (code == ERROR_MOD_NOT_FOUND || code == ERROR_FILE_NOT_FOUND) throw EFileNotFoundError();
#else
  std::error_code ec;
  // Checked first so a missing file throws EFileNotFoundError; RTLD_NOW resolves every symbol at
  // load, so an unresolved one fails here as EInitError.
  if (!std::filesystem::exists(name_, ec)) {
    last_error_ = name_ + ": no such file";
    throw EFileNotFoundError();
  }
  handle_ = dlopen(name_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_) return;
  const char* msg = dlerror();
  last_error_ = msg ? msg : "the loader refused the library";
  throw EInitError();
#endif
}

void* TDynamicLibrary::GetEntry(const std::string& symbol) const {
  if (!IsLoaded()) throw EDLLNotOpenError();
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), symbol.c_str()));
#else
  return dlsym(handle_, symbol.c_str());
#endif
}

void TDynamicLibrary::Unload() {
  if (!handle_) return;
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(handle_));
#else
  dlclose(handle_);
#endif
  // Reset so a second Unload, or the destructor after one, does nothing.
  handle_ = nullptr;
}

std::string engine_library_file_name() {
#if defined(_WIN32)
  return "Korvex2015_DLL.dll";
#elif defined(__APPLE__)
  return "libKorvex2015_DLL.dylib";
#else
  return "libKorvex2015_DLL.so";
#endif
}

}  // namespace korvex::project
