// The program headless for the polar, camera and CCD forms: a form opened by
// id, fields typed through the text entry, screenshots into the build folder.
#pragma once

#include <string>

#include "tests/support/program_fixture.h"

class ScopeFormTest : public ProgramTest {
 protected:
  void OpenForm(uint32_t formId);
  // The text typed into a field through its text entry and confirmed.
  void Type(int fieldId, const std::string& text);
  // A popup row chosen, as a tap on it would.
  void Choose(int trigger, int list, int row);
  std::string FieldText(int id) const;
  void Shot(const std::string& name);
};
