/*
 * Copies a zip archive entry by entry into a new one. Each entry is read whole into memory, handed
 * to the caller's edit, and written back deflated under its old name and timestamp. Both archives
 * are held by unique_ptrs whose deleters close them, so a throw at any step still closes both
 * handles.
 */
#include "zip_rewrite.h"

#include <unzip.h>
#include <zip.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace korvex::exporting::detail {
namespace {

struct UnzipCloser {
  void operator()(void* z) const { unzClose(z); }
};
struct ZipCloser {
  void operator()(void* z) const { zipClose(z, nullptr); }
};

void Check(int status, const char* what) {
  if (status != UNZ_OK) throw std::runtime_error(what);
}

}  // namespace

void RewriteZip(const std::string& from, const std::string& to, const EntryEdit& edit) {
  std::unique_ptr<void, UnzipCloser> in(unzOpen64(from.c_str()));
  if (!in) throw std::runtime_error("the workbook package cannot be opened");
  std::unique_ptr<void, ZipCloser> out(zipOpen64(to.c_str(), APPEND_STATUS_CREATE));
  if (!out) throw std::runtime_error("the workbook package cannot be created");

  for (int status = unzGoToFirstFile(in.get()); status != UNZ_END_OF_LIST_OF_FILE;
       status = unzGoToNextFile(in.get())) {
    Check(status, "the workbook package cannot be read");
    unz_file_info64 info{};
    std::vector<char> name(1024);
    Check(unzGetCurrentFileInfo64(in.get(), &info, name.data(), static_cast<uLong>(name.size()),
                                  nullptr, 0, nullptr, 0),
          "the workbook package cannot be read");
    // Sized from the header's uncompressed size; the loop below must fill exactly that many bytes.
    std::string content(static_cast<std::size_t>(info.uncompressed_size), '\0');
    Check(unzOpenCurrentFile(in.get()), "the workbook package cannot be read");
    std::size_t done = 0;
    while (done < content.size()) {
      // unzReadCurrentFile takes an unsigned length, so reads go at most 1 MiB at a time; a 2.5
      // MiB entry takes three reads.
      const unsigned chunk =
          static_cast<unsigned>(std::min<std::size_t>(content.size() - done, 1u << 20));
      const int got = unzReadCurrentFile(in.get(), content.data() + done, chunk);
      // Zero means the data ended before the stated size, and a negative value is an error; the
      // entry is closed before throwing.
      if (got <= 0) {
        unzCloseCurrentFile(in.get());
        throw std::runtime_error("the workbook package cannot be read");
      }
      done += static_cast<std::size_t>(got);
    }
    // Closing the entry is where a CRC mismatch surfaces, hence "damaged".
    Check(unzCloseCurrentFile(in.get()), "the workbook package is damaged");

    const std::string entry(name.data());
    edit(entry, content);

    zip_fileinfo zinfo{};
    zinfo.tmz_date.tm_sec = info.tmu_date.tm_sec;
    zinfo.tmz_date.tm_min = info.tmu_date.tm_min;
    zinfo.tmz_date.tm_hour = info.tmu_date.tm_hour;
    zinfo.tmz_date.tm_mday = info.tmu_date.tm_mday;
    zinfo.tmz_date.tm_mon = info.tmu_date.tm_mon;
    zinfo.tmz_date.tm_year = info.tmu_date.tm_year;
    zinfo.dosDate = info.dosDate;
    // The zip64 flag is set only when the content reaches 4 GiB.
    if (zipOpenNewFileInZip64(out.get(), entry.c_str(), &zinfo, nullptr, 0, nullptr, 0, nullptr,
                              Z_DEFLATED, Z_DEFAULT_COMPRESSION,
                              content.size() >= 0xffffffffu) != ZIP_OK ||
        zipWriteInFileInZip(out.get(), content.data(), static_cast<unsigned>(content.size())) !=
            ZIP_OK ||
        zipCloseFileInZip(out.get()) != ZIP_OK)
      throw std::runtime_error("the workbook package cannot be written");
  }
  // Released first so the deleter cannot close it a second time, and so the status of the final
  // close can be checked.
  void* z = out.release();
  if (zipClose(z, nullptr) != ZIP_OK)
    throw std::runtime_error("the workbook package cannot be written");
}

}  // namespace korvex::exporting::detail
