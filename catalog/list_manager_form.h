// The list manager form 1050: saved object lists (mode 0) and user
// catalogues (mode 1).
#pragma once

#include <cstdint>

#include "catalog/memo.h"
#include "platform/messages.h"

// 0 lists, 1 user catalogues; kept between visits. Callers set it, then open
// form 1050.
extern int32_t ListManagerMode;
void SetListManagerMode(int mode);

// The file names the form lists, as shown: at most 63 characters each.
extern NameArray ListFileNames;
// The whole name of a listed file (the one loads, saves and deletes act
// on); null outside the listing.
const char* ListedFileName(int row);
// Refill ListFileNames with the plain names of the regular files of
// userlists/ matching "*.lst", or of every regular file of usercatalogs/
// (the folder is created when missing; the order is by name). 1.
int ListUserListFiles();
int ListUserCatalogFiles();
// Lists the files of the mode and shows that mode's controls on the open
// form 1050, no row chosen.
void RefreshListManager();

// The name field's text until a name is typed or a file chosen.
inline constexpr char kNewListName[] = "<New list name>";
// Typed list names keep at most this many characters.
inline constexpr int kListNameMax = 34;
