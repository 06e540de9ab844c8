// The program running headless for the settings forms: popups chosen, fields
// typed through the text entry, the modal date form driven from inside its loop.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "platform/window.h"
#include "tests/support/program_fixture.h"

// Six values of a date and time.
struct DateMoment {
  int year, month, day, hour, minute, second;
  bool operator==(const DateMoment&) const = default;
};
std::ostream& operator<<(std::ostream& out, const DateMoment& m);

class SettingsTest : public ProgramTest {
 protected:
  void SetUp() override;
  // Starts with no catalogue files at all (an empty program folder).
  void StartBare(plat::HarnessOptions options = {});
  void OpenForm(uint32_t formId);
  // The row chosen in a popup of the open form, as a tap on it would.
  void Choose(int trigger, int list, int row);
  // The text typed into a field through its text entry and confirmed.
  void Type(int fieldId, const std::string& text);
  std::string FieldText(int id) const;
  int ListMark(int listId) const;

  using Moment = DateMoment;
  // SelectDateTime over the open form: `act` runs once the date form has
  // painted (with the form's dialog), then `finish` (a button id) is pressed.
  // A text entry opened meanwhile gets `entryText` typed and confirmed.
  Moment Select(Moment in, const std::function<void(plat::WindowId)>& act, int finish);
  std::string entryText;
  // Posts a command to a dialog as its control would.
  static void Post(plat::WindowId dialog, int id, int code = 0);
  // A popup row chosen on a dialog (the modal date form).
  static void PostChoice(plat::WindowId dialog, int trigger, int list, int row);
};
