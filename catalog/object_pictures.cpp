#include "catalog/object_pictures.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/info.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/bitmaps.h"
#include "shell/color_scheme.h"
#include "shell/compat.h"
#include "shell/draw_primitives.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "catalog/catalog_forms.h"
#include "catalog/object_tables.h"
#include "catalog/selection_list.h"
#include "platform/dialog.h"
#include "resources/ids.h"
#include "shell/display_scale.h"
#include "shell/fonts.h"
#include "shell/key_repeat.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/modal_dialogs.h"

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
  // A picture name is at most 31 characters, up to its first ','.
  std::string file(name);
  file = file.substr(0, file.find(',')).substr(0, kPictureNameMax);
  if (file.empty()) return {};
  file += ".jpg";
  if (!plat::IsSafeFileName(file)) return {};
  return dir + file;
}

// The picture last shown or stepped to: its file name and folder, and the
// picture itself, read before it is drawn: a paint never reads a file, so a
// box about a file that is no picture never comes up inside a paint.
struct CurrentPicture {
  std::string file;  // "name.jpg"
  int folder = kPictureImg;
  OffscreenWindow* picture = nullptr;  // file read; null when it could not be
  plat::WindowId previousForm = 0;     // the form under the viewer
} current;

void ForgetPicture() {
  if (current.picture) DeleteOffscreen(current.picture);
  current.picture = nullptr;
}

// Reads current.file of current.folder; false after the reader's message.
bool ReadCurrentPicture() {
  ForgetPicture();
  const char* dir = FolderOf(current.folder);
  if (!dir || current.file.empty()) return false;
  current.picture = LoadImageFileOffscreen((std::string(dir) + current.file).c_str(), 16);
  return current.picture != nullptr;
}

// The picture files of a folder, listed once for a search over the list's
// rows: a row whose file is not listed is passed without a look at the
// disk; one that is must still open (ImageExists).
std::vector<std::string> PictureFilesIn(int folder) {
  const char* dir = FolderOf(folder);
  return dir ? plat::ListFolder(plat::MapPath(dir), "*.jpg") : std::vector<std::string>{};
}

bool HasListPicture(int row, int folder, const std::vector<std::string>& listed) {
  const std::string name = ListRowPictureName(row);
  const std::string relative = name.empty() ? name : PictureRelativePath(name.c_str(), folder);
  if (relative.empty()) return false;
  const std::string file = relative.substr(std::strlen(FolderOf(folder)));
  return std::binary_search(listed.begin(), listed.end(), file) && ImageExists(name.c_str(), folder);
}

}  // namespace

int32_t pictureIndex = -1;

std::string PictureFilePath(const char* name, int folder) {
  const std::string relative = PictureRelativePath(name, folder);
  return relative.empty() ? relative : plat::MapPath(relative);
}

int ImageExists(const char* name, int folder) {
  if (!FolderOf(folder)) {
    ShowInfo("Unknown image folder", "");
    return 0;
  }
  const std::string path = PictureFilePath(name, folder);
  std::FILE* f = path.empty() ? nullptr : plat::OpenFileForReading(path);
  if (!f) return 0;
  std::fclose(f);
  return 1;
}

int ShowImage(const char* name, int x, int y, int width, int height, int modal, int folder) {
  if (!name) return 0;
  std::string cut(name);
  cut = cut.substr(0, cut.find(','));
  current.folder = folder;
  if (!ImageExists(cut.c_str(), folder)) return 0;
  current.file = cut.substr(0, kPictureNameMax) + ".jpg";
  // A file that is no picture is said before any viewer opens.
  if (!ReadCurrentPicture()) return 0;
  if (!modal) {
    FlushPenEvents();
    DrawPictureFile(x, y, width, height, 0);
    ForgetPicture();
    return 1;
  }
  SaveFormOffscreen();
  RunModalForm(static_cast<int>(kFormImageViewer), ImageViewerFormProc);
  ForgetPicture();
  RestoreFormOffscreen(0);
  return 1;
}

int DrawPictureFile(int x, int y, int width, int height, int framed) {
  const char* dir = FolderOf(current.folder);
  if (!dir) {
    ShowInfo("Unknown image folder", "");
    return 0;
  }
  const Rect box{x, y, width, height};
  if (framed) {
    DrawColoursScope colours(plat::kWhite, plat::kBlack);
    FillRectangle(&box, 0);
  }
  if (current.picture) DrawOffscreenFit(current.picture, x, y, width, height);
  if (framed && !current.file.empty()) {
    const int oldFont = GetCurrentFont();
    if (width < 160) FontSet(2);
    // White as the picture is filtered: red at night.
    DrawColoursScope colours(NightFilterColor(plat::kWhite, NightLevel()), plat::kBlack);
    DrawChars(current.file.c_str(), static_cast<int>(current.file.size()), x, y);
    FontSet(oldFont);
  }
  return 0;
}

std::string ListRowPictureName(int row) {
  if (row < 0 || row >= SelectionList.shownCount || row >= static_cast<int>(SelectionList.shownEntries.size()))
    return {};
  const SelectionEntry* entry = SelectionList.shownEntries[row];
  if (!entry) return {};
  if (entry->ListCodeValue() == 3) {
    const int code = entry->CatalogCode();
    const char* prefix = code >= 0 && code < kCatalogCodes ? CatalogCodeTable[code].Prefix : "";
    char name[48];
    std::snprintf(name, sizeof name, "%s%d", prefix, static_cast<int>(entry->ObjectNumber()));
    return name;
  }
  return std::string(entry->Name(), strnlen(entry->Name(), 15));
}

int FirstRowWithPicture(int from, int folder) {
  const std::vector<std::string> listed = PictureFilesIn(folder);
  for (int row = from < 0 ? 0 : from; row < SelectionList.shownCount; ++row)
    if (HasListPicture(row, folder, listed)) return row;
  return -1;
}

bool BrowseListPictures() {
  const int shown = SelectionList.shownCount;
  if (shown < 1) return false;
  int start = SelectionList.currentRow;
  if (start < 0 || start >= shown) start = 0;
  const int row = FirstRowWithPicture(start, kPictureImg);
  if (row < 0) return false;
  pictureIndex = row + 1;
  ShowImage(ListRowPictureName(row).c_str(), 0, 0, 160, 160, 1, kPictureImg);
  return true;
}

void ShowNextListPicture() {
  const int shown = SelectionList.shownCount;
  if (pictureIndex >= shown) return;
  int width = 0, height = 0;
  GetScreenSize(&width, &height);
  const std::vector<std::string> listed = PictureFilesIn(current.folder);
  for (int row = pictureIndex < 0 ? 0 : pictureIndex; row < shown; ++row) {
    pictureIndex = row + 1;
    if (!HasListPicture(row, current.folder, listed)) continue;
    const std::string name = ListRowPictureName(row);
    current.file = name.substr(0, name.find(',')).substr(0, kPictureNameMax) + ".jpg";
    // One that is no picture: its message, then the frame with its name.
    ReadCurrentPicture();
    DrawPictureFile(0, 0, width, height, 1);
    return;
  }
}

int PictureViewerKey(int key) {
  bool next;
  switch (key) {
    case 33: case 39: case 40: next = true; break;
    case 34: case 37: case 38: next = false; break;
    default: return 1;
  }
  const int folder = current.folder;
  const std::vector<std::string> listed = PictureFilesIn(folder);
  const PictureStep step = StepListPicture(
      pictureIndex, SelectionList.shownCount, next,
      [folder, &listed](int row) { return HasListPicture(row, folder, listed); }, [] { return ArrowKeyDown() != 0; });
  if (step.shownRow >= 0) {
    pictureIndex = step.shownRow;
    ShowNextListPicture();
  }
  pictureIndex = step.pictureIndex;
  return 1;
}

intptr_t ImageViewerFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      InitFormDialog(dialog);
      current.previousForm = GetActiveForm();
      SetActiveForm(dialog);
      plat::SetFocus(dialog);
      return 1;
    case msg::kEraseBackground:
      return 1;
    case msg::kPaint: {
      plat::BeginPaint(dialog);
      SetDrawWindow(dialog, plat::GetDC(dialog));
      int width = 0, height = 0;
      GetScreenSize(&width, &height);
      DrawPictureFile(0, 0, width, height, 1);
      plat::EndPaint(dialog);
      FlushPenEvents();
      return 1;
    }
    case msg::kKeyDown: {
      const int key = static_cast<int>(wparam);
      if (key != 33 && key != 34 && (key < 37 || key > 40)) return 0;
      // A picture a step, held at the one held-key pace.
      KeyRepeat repeat(key);
      do {
        SetDrawWindow(dialog, plat::GetDC(dialog));
        PictureViewerKey(key);
      } while (plat::IsWindow(dialog) && repeat.Again());
      return 1;
    }
    case msg::kLButtonUp:
      plat::PostMessage(dialog, msg::kCommand, plat::MakeCommandParam(plat::kIdOk, 0), 0);
      return 1;
    case msg::kCommand:
      if (plat::CommandId(wparam) == plat::kIdOk || plat::CommandId(wparam) == plat::kIdCancel) {
        if (plat::IsWindow(current.previousForm)) SetActiveForm(current.previousForm);
        plat::EndDialog(dialog, 1);
        return 1;
      }
      return 0;
  }
  return 0;
}
