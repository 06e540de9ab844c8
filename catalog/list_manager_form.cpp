#include "catalog/list_manager_form.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_forms.h"
#include "catalog/list_files.h"
#include "catalog/object_selection.h"
#include "catalog/selection_list.h"
#include "compute/number_text.h"
#include "platform/core/files.h"
#include "platform/core/info.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "records/selection_criteria.h"
#include "resources/ids.h"
#include "resources/list_manager_template.h"
#include "shell/color_scheme.h"
#include "shell/control_blocks.h"
#include "shell/device_utils.h"
#include "shell/display_scale.h"
#include "shell/draw_target.h"
#include "shell/fields.h"
#include "shell/fonts.h"
#include "shell/form_state.h"
#include "shell/forms.h"
#include "shell/icon_buttons.h"
#include "shell/messages.h"
#include "shell/modal_dialogs.h"
#include "shell/popups.h"
#include "shell/title.h"

int32_t ListManagerMode = 0;
NameArray ListFileNames;

void SetListManagerMode(int mode) { ListManagerMode = mode == 1 ? 1 : 0; }

namespace {

constexpr char kListManagerTitle[] = "ListManager";
constexpr plat::Color kListManagerHelpKey = plat::Rgb(0, 255, 0);
constexpr plat::Color kListManagerBlackKey = plat::Rgb(0, 0, 0);
constexpr const char* kModeRows[] = {"Lists", "User Catalogs"};
constexpr int kListModeControls[] = {kCtlListManagerNameLabel, kCtlListManagerNameColon, kCtlListManagerName,
                                     kCtlListManagerDateLabel, kCtlListManagerDateColon, kCtlListManagerDate,
                                     kCtlListManagerTime,      kCtlListManagerSave,      kCtlListManagerDelete};
constexpr int kListManagerFreedControls[] = {
    kCtlListManagerTitle,    kCtlListManagerHelp,     kCtlListManagerMode,      kCtlListManagerNameLabel,
    kCtlListManagerNameColon, kCtlListManagerName,    kCtlListManagerDateLabel, kCtlListManagerDateColon,
    kCtlListManagerDate,     kCtlListManagerTime,     kCtlListManagerFiles,
    kCtlListManagerBack,     kCtlListManagerLoad,     kCtlListManagerSave,      kCtlListManagerDelete};

plat::WindowId formDialog = 0;
int justOpened = 1;
int laidOut = 0;  // the first paint's relayout is done
ShellActivationRecord activation;
// The whole names behind ListFileNames' rows: a name cut to 63 characters
// could name another file.
std::vector<std::string> fullNames;

int ListFolderFiles(const char* folderName, std::string_view pattern) {
  if (ListFileNames.capacity == 0) InitNameArray(ListFileNames, 10);
  ListFileNames.count = 0;
  fullNames.clear();
  const std::string folder = plat::UserFolderPath() + folderName;
  plat::CreateFolder(folder);
  for (std::string& name : plat::ListFolder(folder, pattern)) {
    // Only names the loader accepts are offered.
    if (name == "." || name == ".." || !plat::IsSafeFileName(name)) continue;
    std::snprintf(NameArrayAt(ListFileNames, ListFileNames.count), kNameSlotBytes, "%.63s",
                  NarrowFileText(name).c_str());
    fullNames.push_back(std::move(name));
  }
  return 1;
}

void DrawFileRow(int16_t row, Rect* bounds, int /*selected*/) {
  if (!bounds || row < 0 || row >= ListFileNames.count) return;
  const char* name = NameArrayAt(ListFileNames, row);
  DrawNameRow(name, static_cast<int>(strnlen(name, kNameSlotBytes)), bounds);
}

int ChosenRow() {
  const int row = GetListSelection(kCtlListManagerFiles);
  return row >= 0 && row < static_cast<int>(fullNames.size()) ? row : -1;
}

// The Name field as a tapped row filled it ("name, count") and that row's
// file: a Save while the field still shows it writes that file again, not
// one named after the count.
struct ShownListInfo {
  std::string field, file;
} shownInfo;

void ShowChosenFileInfo() {
  if (ListManagerMode != 0) return;
  const int row = ChosenRow();
  if (row < 0) return;
  ListFileInfo info;
  if (!ShowListFileInfo(fullNames[size_t(row)].c_str(), &info)) return;
  shownInfo = {info.name, fullNames[size_t(row)]};
  SetField(kCtlListManagerName, info.name.c_str());
  SetField(kCtlListManagerDate, info.date.c_str());
  SetField(kCtlListManagerTime, info.time.c_str());
}

// Load: the list file replaces tonight's list, or the file becomes the user
// catalogue and the list is built from it; then the NightTripper shows it in
// place of this form. A file that could not be used keeps the form open.
void LoadChosenFile() {
  const int row = ChosenRow();
  if (row < 0) return;
  const char* name = fullNames[size_t(row)].c_str();
  if (ListManagerMode == 0) {
    const ListLoad loaded = LoadListFile(name);
    if (loaded == ListLoad::Missing) RefreshListManager();  // gone since it was listed
    if (loaded != ListLoad::Loaded) return;
  } else {
    if (!LoadUserCatalog(name)) return;
    SelectChartObjects(0, kCatUser, 0);
  }
  PopFormHistory();
  GotoForm(kFormNightTripper);
}

void SaveTypedList() {
  // The list is saved whole, whatever rows its filter shows.
  if (SelectionList.entryCount <= 0) {
    ShowInfo("Please select at least one object", "");
    return;
  }
  char name[kListNameMax + 1] = "";
  GetField(kCtlListManagerName, name, sizeof name);
  const std::string& file = shownInfo.file;
  // The tapped row's file names the list as the program writes names.
  const std::string fileStem = file.size() > 4 ? NarrowFileText(file.substr(0, file.size() - 4)) : std::string();
  if (!shownInfo.field.empty() && shownInfo.field.compare(0, kListNameMax, name) == 0 && !fileStem.empty() &&
      fileStem.size() <= kListNameMax)
    std::snprintf(name, sizeof name, "%s", fileStem.c_str());
  if (name[0] == '\0' || std::strcmp(name, kNewListName) == 0) {
    ShowInfo("Please type a name for the list.", "");
    return;
  }
  if (!plat::IsSafeFileName(name)) {
    ShowInfo("A list name is a plain file name:", name);
    return;
  }
  // The list cut from this very file would replace its longer self.
  int32_t stored = 0;
  const std::string fileName = WidenText(name) + ".lst";
  if (ListWasCutFrom(fileName.c_str(), &stored)) {
    char question[128];
    std::snprintf(question, sizeof question, "%s.lst holds %d entries, the list only %d. Replace it?", name,
                  static_cast<int>(stored), static_cast<int>(SelectionList.entryCount));
    if (AskYesNo(question, "") != 0) return;
  }
  SaveUserList(name);
  RefreshListManager();
}

void DeleteChosenFile() {
  if (ListManagerMode != 0) return;
  const int row = ChosenRow();
  if (row < 0) return;
  DeleteUserList(fullNames[size_t(row)].c_str());
  RefreshListManager();
}

void ShowHelp() {
  ShowInfo(
      "\x95 Fill the name of your current list then press Save button to keep it.\n"
      "\x95 To remove an old list use Del button.",
      "\x95 To Reuse a previous one, select it then press Load button.");
}

// A command's drawing goes to the form; its picture is kept afterwards.
void ListManagerCommandOnForm(void (*action)()) {
  if (!formDialog) return;
  const plat::WindowId dialog = formDialog;
  SetDrawWindow(dialog, plat::GetDC(dialog));
  action();
  if (formDialog != dialog) return;
  SetDrawWindow(dialog, plat::GetDC(dialog));
  SaveFormOffscreen();
}

// The name and date rows and the save and delete buttons, or the hint.
void ShowModeControls(plat::WindowId dialog) {
  const bool lists = ListManagerMode == 0;
  ShowControl(dialog, kCtlListManagerHint, !lists);
  for (int id : kListModeControls) ShowControl(dialog, id, lists);
}

// Another mode shows other controls: the form is drawn afresh, as at its
// opening, so that nothing of the hidden ones stays on it.
void ChooseMode() {
  SetListManagerMode(GetListSelection(kCtlListManagerModeList));
  if (!formDialog) return;
  // Hidden before the form is filled, which leaves out visible controls.
  ShowModeControls(formDialog);
  justOpened = 1;
  plat::InvalidateRect(formDialog, nullptr, true);
}

void ListManagerOpen() {
  PushFormHistory(kFormListManager);
  if (SelectionCriteria.Year == 0) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    GetLocalDateTime(&year, &month, &day, &hour, &minute, &second);
    SelectionCriteria.Year = static_cast<int16_t>(year);
    SelectionCriteria.Month = static_cast<int16_t>(month);
    SelectionCriteria.Day = static_cast<int16_t>(day);
    SelectionCriteria.Hour = static_cast<int16_t>(hour);
    SelectionCriteria.Minute = static_cast<int16_t>(minute);
  }
  SetPopupList(kCtlListManagerMode, kCtlListManagerModeList, ListManagerMode);
  RefreshListManager();
}

// The help button keeps to the right edge, the buttons to the bottom (delete
// to the bottom right) and the list takes the extra room.
void ListManagerRelayout(plat::WindowId dialog, int width, int height) {
  int dx = 0, dy = 0;
  if (LayoutOffset(dialog, width, height, &dx, &dy)) {
    MoveControlBy(dialog, kCtlListManagerHelp, dx, 0, 0, 0);
    for (int id : {kCtlListManagerBack, kCtlListManagerLoad, kCtlListManagerSave})
      MoveControlBy(dialog, id, 0, dy, 0, 0);
    MoveControlBy(dialog, kCtlListManagerDelete, dx, dy, 0, 0);
    MoveControlBy(dialog, kCtlListManagerFiles, 0, 0, dx, dy);
  }
  for (int id : {kCtlListManagerFiles, kCtlListManagerBack, kCtlListManagerLoad})
    ShowControl(dialog, id, 1);
  ShowModeControls(dialog);
}

void ListManagerClose(plat::WindowId dialog) {
  for (int id : kListManagerFreedControls) FreeControl(dialog, id);
  justOpened = 1;
  laidOut = 0;
  if (formDialog == dialog) formDialog = 0;
}

void ListManagerInit(plat::WindowId dialog) {
  InitFormDialog(dialog);
  plat::SetWindowText(dialog, kListManagerTitle);
  InitTitle(dialog, kCtlListManagerTitle, kListManagerTitle);
  formDialog = dialog;
  InitButtonIcon(dialog, kCtlListManagerHelp, kBmpInfo, 1, kListManagerHelpKey);
  // Rows are inserted at the top: the last first.
  for (int i = static_cast<int>(std::size(kModeRows)) - 1; i >= 0; --i)
    AddListItem(dialog, kCtlListManagerModeList, kModeRows[i]);
  InitPopup(dialog, kCtlListManagerMode, kCtlListManagerModeList, -1, -1, 0);
  // The hint stays a plain static: it wraps over two lines.
  for (int id : {kCtlListManagerNameLabel, kCtlListManagerNameColon, kCtlListManagerDateLabel,
                 kCtlListManagerDateColon})
    InitLabel(dialog, id);
  for (int id : {kCtlListManagerName, kCtlListManagerDate, kCtlListManagerTime}) InitField(dialog, id, 0);
  InitList(dialog, kCtlListManagerFiles, 0, -1, 1);
  laidOut = 0;
  InitButtonIcon(dialog, kCtlListManagerBack, kBmpListManagerBack, 1, kListManagerBlackKey);
  InitButtonIcon(dialog, kCtlListManagerLoad, kBmpListManagerLoad, 1, kListManagerBlackKey);
  InitButtonIcon(dialog, kCtlListManagerSave, kBmpListManagerSave, 1, kListManagerBlackKey);
  InitButtonIcon(dialog, kCtlListManagerDelete, kBmpListManagerDelete, 1, kListManagerBlackKey);
  justOpened = 1;
}

void ListManagerCommand(int id) {
  switch (id) {
    case kCtlListManagerHelp: ShowHelp(); break;
    case kCtlListManagerBack: ReturnToPreviousForm(); break;
    case kCtlListManagerFiles: ListManagerCommandOnForm(ShowChosenFileInfo); break;
    case kCtlListManagerLoad: LoadChosenFile(); break;
    case kCtlListManagerSave: ListManagerCommandOnForm(SaveTypedList); break;
    case kCtlListManagerDelete: ListManagerCommandOnForm(DeleteChosenFile); break;
  }
}

}  // namespace

const char* ListedFileName(int row) {
  return row >= 0 && row < static_cast<int>(fullNames.size()) ? fullNames[size_t(row)].c_str() : nullptr;
}

int ListUserListFiles() { return ListFolderFiles("userlists", "*.lst"); }

int ListUserCatalogFiles() { return ListFolderFiles("usercatalogs", "*"); }

void RefreshListManager() {
  const bool lists = ListManagerMode == 0;
  if (lists)
    ListUserListFiles();
  else
    ListUserCatalogFiles();
  if (!formDialog) return;
  ShowModeControls(formDialog);
  if (lists) {
    SetField(kCtlListManagerName, kNewListName);
    char text[32];
    DateToStr(text, SelectionCriteria.Day, SelectionCriteria.Month, SelectionCriteria.Year, sizeof text);
    SetField(kCtlListManagerDate, text);
    std::snprintf(text, sizeof text, "%02d:%02d", SelectionCriteria.Hour, SelectionCriteria.Minute);
    SetField(kCtlListManagerTime, text);
  }
  // Emptied first, so that no row stays chosen.
  const plat::WindowId list = plat::GetDialogItem(formDialog, kCtlListManagerFiles);
  SetListItemCount(list, 0);
  SetListItemCount(list, ListFileNames.count);
}

intptr_t ListManagerFormProc(plat::WindowId dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  namespace msg = plat::msg;
  switch (message) {
    case msg::kInitDialog:
      ListManagerInit(dialog);
      return 1;
    case msg::kPaint:
      if (!laidOut) {
        const plat::Rect client = plat::GetClientRect(dialog);
        ListManagerRelayout(dialog, client.width(), client.height());
        laidOut = 1;
      }
      PaintForm(dialog, ListManagerOpen, &justOpened, ScaledY(22), 1);
      return 1;
    case msg::kEraseBackground:
      return 1;
    case msg::kActivate:
      HandleFormActivate(dialog, wparam, lparam, &activation, justOpened);
      return 0;
    case msg::kDrawItem: {
      auto* record = reinterpret_cast<plat::DrawItemRecord*>(lparam);
      if (!record || record->controlId != kCtlListManagerFiles) return 0;
      DrawListItem(dialog, record, DrawFileRow);
      return 1;
    }
    case msg::kNotify:
      return AnswerRowName(lparam, kCtlListManagerFiles, [](int row) { return NameArrayName(ListFileNames, row); });
    case kMsgFieldTapped:
      // Only the name is typed; the date and time show the chosen list's.
      if (static_cast<int>(wparam) == kCtlListManagerName) {
        // The prompt is not part of the name: the entry starts empty.
        char text[64] = "";
        GetField(kCtlListManagerName, text, sizeof text);
        if (std::strcmp(text, kNewListName) == 0) SetField(kCtlListManagerName, "");
        EditFieldDialog(dialog, kCtlListManagerName, "Name", kListNameMax + 1);
      }
      return 1;
    case msg::kCommand: {
      const int id = plat::CommandId(wparam);
      if (id == kCmdCloseForm) {
        ListManagerClose(dialog);
        CloseForm(static_cast<int>(kFormListManager));
        return 1;
      }
      if (id == kCtlListManagerMode && plat::CommandCode(wparam) == kCtlListManagerModeList) {
        ChooseMode();
        return 1;
      }
      ListManagerCommand(id == plat::kIdOk ? kCtlListManagerBack : id);
      return 1;
    }
    case msg::kClose:
      ListManagerClose(dialog);
      return 0;
    case msg::kDestroy:
      if (formDialog == dialog) formDialog = 0;
      return 0;
  }
  return 0;
}
