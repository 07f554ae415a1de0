#pragma once
// The one exception type of the engine: something ends the run early.
#include <stdexcept>
#include <string>

namespace korvex::engine {

enum class StopKind {
  // Input the engine cannot use: the message goes to the report, followed by
  // "END OF ANALYSIS" and the last result block of the plot file.
  InputError,
  // A stop of the soil-mechanics stage: its messages are already written
  // (console and report); nothing more is written and files are closed.
  SoilStop,
};

class RunStop : public std::runtime_error {
 public:
  RunStop(StopKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  // A stop of the data-file reader, which knows the record and the line.
  RunStop(StopKind kind, const std::string& message, std::string record, int line)
      : std::runtime_error(message), kind_(kind), record_(std::move(record)), line_(line) {}
  StopKind kind() const noexcept { return kind_; }
  const std::string& record() const noexcept { return record_; }
  int line() const noexcept { return line_; }  // -1 when not known

 private:
  StopKind kind_;
  std::string record_;
  int line_ = -1;
};

}  // namespace korvex::engine
