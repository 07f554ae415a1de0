#pragma once
// RecordingDialogs: a UserDialogs for tests. Records every message with its
// kind and answers questions from a script (Yes when the script is empty),
// so no modal box ever blocks a test.
#include <deque>
#include <string>
#include <vector>

#include "korvex/project/user_dialogs.h"

namespace korvex::ui::test {

class RecordingDialogs final : public project::UserDialogs {
 public:
  void Information(const std::string& text) override { Record(text, "information"); }
  void Warning(const std::string& text) override { Record(text, "warning"); }
  void Error(const std::string& text) override { Record(text, "error"); }
  bool WarningYesNo(const std::string& text) override {
    Record(text, "warning-question");
    return Next() == project::Answer::kYes;
  }
  bool YesNo(const std::string& text) override {
    questions.push_back(text);
    return Next() == project::Answer::kYes;
  }
  project::Answer YesNoCancel(const std::string& text) override {
    questions.push_back(text);
    return Next();
  }

  std::vector<std::string> messages;
  // The kind of each message: "information", "warning", "error" or
  // "warning-question"
  // (a warning that offers something; it takes the next scripted answer).
  std::vector<std::string> kinds;
  std::vector<std::string> questions;
  std::deque<project::Answer> answers;

 private:
  void Record(const std::string& text, const char* kind) {
    messages.push_back(text);
    kinds.emplace_back(kind);
  }
  project::Answer Next() {
    if (answers.empty()) return project::Answer::kYes;
    const auto a = answers.front();
    answers.pop_front();
    return a;
  }
};

}  // namespace korvex::ui::test
