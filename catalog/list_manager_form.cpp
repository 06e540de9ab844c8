#include "catalog/list_manager_form.h"

int32_t ListManagerMode = 0;

void SetListManagerMode(int mode) { ListManagerMode = mode == 1 ? 1 : 0; }
