// The shared part of the paged assistants' templates: places in design
// pixels (240 x 320) turned to dialog units, the title, page popup and help
// button along the top, the back button at the bottom's left.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/dialog.h"

struct PagedTemplateBuilder {
  std::vector<plat::DialogItem> items;
  void Add(std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx, int cy);
  // An item placed in dialog units already.
  void AddUnits(std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y, int cx, int cy);
  void Text(std::string_view text, int id, int x, int y, int cx, uint32_t extra = 0);
  void Button(std::string_view text, int id, int x, int y, int cx, uint32_t extra = 0);
  // A trigger with its hidden list below it (listWidth 0: the trigger's).
  void Popup(int trigger, int list, int x, int y, int cx, int listHeight, uint32_t extra = 0, uint32_t listExtra = 0,
             int listWidth = 0);
  // The title (titleWidth wide), the page popup at pageX and the help
  // button with its text at the right.
  void Top(int title, int titleWidth, int page, int pageList, int pageX, int pageWidth, int pageListHeight, int help,
           std::string_view helpText);
  // The back button at the bottom's left.
  void Back(int id);
};

// A full-screen template of the builder's items, which it keeps.
struct PagedTemplate {
  std::vector<plat::DialogItem> items;
  plat::DialogTemplate t;
};
PagedTemplate MakePagedTemplate(PagedTemplateBuilder&& builder, int formId, std::string_view title);
