// The engine runs inside the desktop program's process, whose locale comes
// from the environment. Its files must not change with it: every bundled
// example gives byte-identical report, plot and monitor files under a
// decimal-comma locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_harness.h"

namespace korvex::test {
namespace {

namespace fs = std::filesystem;

// Sets the process's C locale for the scope (as QApplication does at start)
// and puts the previous one back.
class ProcessLocale {
 public:
  explicit ProcessLocale(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ProcessLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  ProcessLocale(const ProcessLocale&) = delete;
  ProcessLocale& operator=(const ProcessLocale&) = delete;
  bool ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_ = false;
};

std::vector<fs::path> Examples() {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(KORVEX_SOURCE_DIR) / "examples"))
    if (e.path().extension() == ".kv5d") files.push_back(e.path());
  return files;
}

TEST(DecimalCommaLocale, EveryExampleWritesTheSameFiles) {
  const auto examples = Examples();
  ASSERT_GE(examples.size(), 3U);
  for (const auto& file : examples) {
    SCOPED_TRACE(file.string());
    const std::string data = read_file(file);
    const EngineOutput plain = run_engine_on(data);
    ASSERT_EQ(plain.result, 0);
    EngineOutput comma;
    {
      ProcessLocale de("de_DE.UTF-8");
      ASSERT_TRUE(de.ok()) << "the locale de_DE.UTF-8 is not generated (make deps makes it)";
      // The locale is in force: the C library now reads "1,5" and stops at
      // the point of "1.5".
      ASSERT_EQ(std::strtod("1.5", nullptr), 1.0);
      comma = run_engine_on(data);
    }
    EXPECT_EQ(comma.result, 0);
    EXPECT_EQ(comma.report, plain.report);
    EXPECT_EQ(comma.plot, plain.plot);
    EXPECT_EQ(comma.monitor, plain.monitor);
  }
}

}  // namespace
}  // namespace korvex::test
