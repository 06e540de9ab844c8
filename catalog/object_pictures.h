// Object pictures: the "%s.jpg" files of the picture folders, found by an
// object's name. For now the existence test and a plain drawing of the
// picture over the screen; the picture form and its stepping come later.
#pragma once

#include <string>

// Folder codes; 2 and codes above 6 are no folder.
enum PictureFolder : int {
  kPictureImg = 0,
  kPictureShots = 1,
  kPictureMars = 3,
  kPictureMoon = 4,
  kPictureSmallMoon = 5,
  kPictureMaps = 6,
};

// Characters of a picture name that count; longer names are cut.
inline constexpr size_t kPictureNameMax = 31;

// The file of a picture: its name cut at the first ',' with ".jpg", in the
// folder. Empty for a folder code that is no folder or a name that is no
// plain file name.
std::string PictureFilePath(const char* name, int folder);
// 1 when the picture can be opened for reading. A folder code that is no
// folder shows "Unknown image folder" and answers 0.
int ImageExists(const char* name, int folder);
// The first shown row of tonight's list from `from` on whose picture is in
// the folder, -1 when none: the folder is listed once, and only a row whose
// file it lists is opened (ImageExists).
int FirstRowWithPicture(int from, int folder);
// 0 when the picture does not exist; else draws it: modal over the whole
// active form, framed in black (the box is not used) until a tap or a key,
// otherwise into the box.
int ShowImage(const char* name, int x, int y, int width, int height, int modal, int folder);

// Stepping through the pictures of the shown rows of tonight's list.
// `pictureIndex` is one past the row whose picture is shown (-1 at start).
// Next searches up from pictureIndex (at least row 1), previous down from
// the row before the shown one; a row that has a picture is shown and
// pictureIndex ends one past it. After more than 10 rows without a picture
// the search stops when `held` says an arrow key is down. shownRow is the row
// to show, -1 for none.
struct PictureStep {
  int pictureIndex;
  int shownRow;
};
template <typename HasPicture, typename Held>
PictureStep StepListPicture(int pictureIndex, int shownCount, bool next, HasPicture hasPicture, Held held) {
  int misses = 0;
  if (next) {
    PictureStep step{pictureIndex, -1};
    for (int row = pictureIndex < 1 ? 1 : pictureIndex; row < shownCount; ++row) {
      if (hasPicture(row)) {
        step = {row + 1, row};
        break;
      }
      if (++misses > 10 && held()) break;
    }
    if (step.pictureIndex >= shownCount && step.pictureIndex > 0) --step.pictureIndex;
    return step;
  }
  int row = pictureIndex - 2 < 0 ? 0 : pictureIndex - 2;
  for (; row >= 0 && row < shownCount; --row) {
    if (hasPicture(row)) return {row + 1, row};
    if (++misses > 10 && held()) break;
  }
  return {row < 0 ? 0 : row, -1};
}

// The picture name of a shown row: "%s%ld" of prefix and number for a
// Caldwell entry, else the entry's name.
std::string ListRowPictureName(int row);
// The viewer: the picture of the first shown row from the selection list's
// current row that has one, shown modally (stepping with the keys); false
// when no row from there on has a picture.
bool BrowseListPictures();
// Draws the picture of the first shown row from pictureIndex on that has one
// over the whole draw target and moves pictureIndex past it.
void ShowNextListPicture();
// Keys of the viewer: Page Up, Right, Down next; Page Down, Left, Up
// previous; returns 1.
int PictureViewerKey(int key);
// Draws the current picture file into the box; framed: black box and the
// file name in white at its top-left corner.
int DrawPictureFile(int x, int y, int width, int height, int framed);
extern int32_t pictureIndex;
