/*
 * Builds one full-screen template with no items on first use and hands that same object to every
 * caller.
 */
#include "resources/picture_viewer_template.h"

#include "resources/ids.h"

const plat::DialogTemplate& PictureViewerTemplate() {
  static const plat::DialogTemplate t{static_cast<int>(kFormImageViewer), "", plat::dlg::kFullScreen, 0, 0, 138, 180,
                                      {}};
  return t;
}

void RegisterPictureViewerTemplate() { plat::RegisterDialogTemplate(PictureViewerTemplate()); }
