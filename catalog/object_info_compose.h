// What form 112 shows of the loaded object: field texts, rating, the two
// bars, the symbol and the small sky view, drawn from the object information's
// state and the services the program's start binds.
#pragma once

struct ObjectRecord;

// Fills the fields of form 112 and draws its bars, symbol and sky view.
void ComposeObjectInfo(const ObjectRecord& rec);
// Help of the information fields (codes 0..18; above 18 nothing).
void ShowFieldHelp(int code, const ObjectRecord& rec);
void FreeInfoStarField();
