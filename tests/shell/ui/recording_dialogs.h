#pragma once
// RecordingDialogs: a UserDialogs for tests. Records every message and
// answers questions from a script (Yes when the script is empty), so no
// modal box ever blocks a test.
#include <deque>
#include <string>
#include <vector>

#include "korvex/project/user_dialogs.h"

namespace korvex::ui::test {

class RecordingDialogs final : public project::UserDialogs {
 public:
  void Information(const std::string& text) override { messages.push_back(text); }
  void Warning(const std::string& text) override { messages.push_back(text); }
  bool YesNo(const std::string& text) override {
    questions.push_back(text);
    return Next() == project::Answer::kYes;
  }
  project::Answer YesNoCancel(const std::string& text) override {
    questions.push_back(text);
    return Next();
  }

  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::deque<project::Answer> answers;

 private:
  project::Answer Next() {
    if (answers.empty()) return project::Answer::kYes;
    const auto a = answers.front();
    answers.pop_front();
    return a;
  }
};

}  // namespace korvex::ui::test
