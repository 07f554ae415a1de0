#pragma once
// UserDialogs: the message boxes the project code shows. The desktop shell
// implements them with its dialogs; tests answer from a script; the
// command-line runner prints them.
#include <string>

namespace korvex::project {

enum class Answer { kYes, kNo, kCancel };

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  // An information box with a single OK button.
  virtual void Information(const std::string& text) = 0;
  // A warning box with a single OK button: something was refused or needs
  // the user's attention, and nothing was lost.
  virtual void Warning(const std::string& text) = 0;
  // An error box with a single OK button: a command failed (a file could not
  // be read or written, the engine could not be loaded or run). Where no
  // error box exists it is shown as a warning.
  virtual void Error(const std::string& text) { Warning(text); }
  // A warning box that offers something: Yes and No buttons, true for Yes.
  // Where nobody can answer (a printed message) the warning is shown and the
  // answer is No.
  virtual bool WarningYesNo(const std::string& text) {
    Warning(text);
    return false;
  }
  // A confirmation box: true for Yes.
  virtual bool YesNo(const std::string& text) = 0;
  virtual Answer YesNoCancel(const std::string& text) = 0;
};

}  // namespace korvex::project
