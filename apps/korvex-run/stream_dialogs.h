#pragma once
// StreamDialogs: the project code's messages for a command-line command.
// Messages go to the error stream; questions are answered No (Cancel where
// there are three answers).
#include <ostream>
#include <string>

#include "korvex/project/user_dialogs.h"

namespace korvex::run {

class StreamDialogs final : public project::UserDialogs {
 public:
  explicit StreamDialogs(std::ostream& err) : err_(err) {}
  void Information(const std::string& text) override { err_ << text << '\n'; }
  void Warning(const std::string& text) override { err_ << text << '\n'; }
  bool YesNo(const std::string&) override { return false; }
  project::Answer YesNoCancel(const std::string&) override { return project::Answer::kCancel; }

 private:
  std::ostream& err_;
};

}  // namespace korvex::run
