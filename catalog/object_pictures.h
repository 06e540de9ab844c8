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

// The file of a picture: its name cut at the first ',' with ".jpg", in the
// folder. Empty for a folder code that is no folder or a name that is no
// plain file name.
std::string PictureFilePath(const char* name, int folder);
// 1 when the picture can be opened for reading. A folder code that is no
// folder shows "Unkown image folder" and answers 0.
int ImageExists(const char* name, int folder);
// 0 when the picture does not exist; else draws it: modal over the whole
// active form, framed in black (the box is not used) until a tap or a key,
// otherwise into the box.
int ShowImage(const char* name, int x, int y, int width, int height, int modal, int folder);
