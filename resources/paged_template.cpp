/*
 * Collects dialog items in a builder and turns them into a template. Text, Button and Popup all
 * end in Add, which converts design pixels to dialog units, and Top and Back use them to place the
 * shared controls. MakePagedTemplate comes last, because it moves the items out of the builder.
 */
#include "resources/paged_template.h"

#include <utility>

#include "resources/design_units.h"

namespace ctl = plat::ctl;

void PagedTemplateBuilder::Add(std::string_view cls, std::string_view text, int id, uint32_t style, int x, int y,
                               int cx, int cy) {
  items.push_back({cls, text, id, style, DesignUnitsX(x), DesignUnitsY(y), DesignUnitsX(cx), DesignUnitsY(cy)});
}

void PagedTemplateBuilder::AddUnits(std::string_view cls, std::string_view text, int id, uint32_t style, int x,
                                    int y, int cx, int cy) {
  // Stores the numbers as given; sending them through Add would convert them a second time.
  items.push_back({cls, text, id, style, x, y, cx, cy});
}

void PagedTemplateBuilder::Text(std::string_view text, int id, int x, int y, int cx, uint32_t extra) {
  Add(plat::kStaticClass, text, id, ctl::kNoWrap | extra, x, y, cx, 16);
}

void PagedTemplateBuilder::Button(std::string_view text, int id, int x, int y, int cx, uint32_t extra) {
  Add(plat::kButtonClass, text, id, ctl::kPushButton | extra, x, y, cx, 18);
}

void PagedTemplateBuilder::Popup(int trigger, int list, int x, int y, int cx, int listHeight, uint32_t extra,
                                 uint32_t listExtra, int listWidth) {
  Text("", trigger, x, y, cx, extra);
  // The list starts at y + 16, the height Text gives the trigger, so it hangs right under it: a
  // trigger at y 3 has its list at y 19.
  Add(plat::kListViewClass, "", list, ctl::kHidden | ctl::kBorder | listExtra, x, y + 16, listWidth ? listWidth : cx,
      listHeight);
}

void PagedTemplateBuilder::Top(int title, int titleWidth, int page, int pageList, int pageX, int pageWidth,
                               int pageListHeight, int help, std::string_view helpText) {
  Text("", title, 0, 0, titleWidth);
  Popup(page, pageList, pageX, 3, pageWidth, pageListHeight);
  Button(helpText, help, 218, 2, 20);
}

void PagedTemplateBuilder::Back(int id) { Button("", id, 4, 300, 18); }

PagedTemplate MakePagedTemplate(PagedTemplateBuilder&& builder, int formId, std::string_view title) {
  PagedTemplate d;
  // The move must come first: t is made from d.items, which is empty until then.
  d.items = std::move(builder.items);
  d.t = {formId, title, plat::dlg::kFullScreen, 0, 0, 138, 180, d.items};
  return d;
}
