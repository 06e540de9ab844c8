#include "catalog/object_pictures.h"

#include <cstdio>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/info.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/bitmaps.h"
#include "shell/compat.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/form_state.h"

namespace {

const char* FolderOf(int folder) {
  switch (folder) {
    case kPictureImg: return "img\\";
    case kPictureShots: return "shots\\";
    case kPictureMars: return "mars\\";
    case kPictureMoon: return "moon\\";
    case kPictureSmallMoon: return "small_moon\\";
    case kPictureMaps: return "maps\\";
  }
  return nullptr;
}

// "folder\\name.jpg", the name cut at its first ','; empty when refused.
std::string PictureRelativePath(const char* name, int folder) {
  const char* dir = FolderOf(folder);
  if (!dir || !name) return {};
  std::string file(name);
  file = file.substr(0, file.find(',')) + ".jpg";
  if (!plat::IsSafeFileName(file)) return {};
  return dir + file;
}

}  // namespace

std::string PictureFilePath(const char* name, int folder) {
  const std::string relative = PictureRelativePath(name, folder);
  return relative.empty() ? relative : plat::MapPath(relative);
}

int ImageExists(const char* name, int folder) {
  if (!FolderOf(folder)) {
    ShowInfo("Unkown image folder", "");
    return 0;
  }
  const std::string path = PictureFilePath(name, folder);
  std::FILE* f = path.empty() ? nullptr : plat::OpenFileForReading(path);
  if (!f) return 0;
  std::fclose(f);
  return 1;
}

int ShowImage(const char* name, int x, int y, int width, int height, int modal, int folder) {
  if (!ImageExists(name, folder)) return 0;
  const std::string relative = PictureRelativePath(name, folder);
  const plat::WindowId form = GetActiveForm();
  if (!form) return 0;
  FlushPenEvents();
  SetDrawWindow(form, plat::GetDC(form));
  std::vector<plat::WindowId> hidden;
  if (modal) {
    // Over the whole form: its controls step aside while the picture shows.
    for (plat::WindowId child : plat::GetChildren(form))
      if (plat::IsWindowVisible(child)) {
        plat::ShowWindow(child, false);
        hidden.push_back(child);
      }
    SetDrawWindow(form, plat::GetDC(form));
    const plat::Rect client = plat::GetClientRect(form);
    x = 0;
    y = 0;
    width = client.width();
    height = client.height();
    const Rect box{x, y, width, height};
    DrawColoursScope colours(0x00FFFFFF, 0);
    FillRectangle(&box, 0);
  }
  DrawImageFileFit(relative.c_str(), x, y, width, height);
  if (modal) {
    // Shown until a tap or a key; the caller then draws its form again.
    while (!plat::QuitPosted()) {
      PenEvent event;
      event.type = 0;
      GetNextEvent(&event);
      if (event.type == kPenEventUp || event.type == kPenEventKey || event.type == kPenEventCommand) break;
    }
    for (plat::WindowId child : hidden)
      if (plat::IsWindow(child)) plat::ShowWindow(child, true);
  }
  return 1;
}
