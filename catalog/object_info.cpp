#include "catalog/object_info.h"

ObjectInfoStateRecord ObjectInfoState;

void SetObjectInfoTarget(const ObjectRecord* rec, int32_t) {
  if (!rec) return;
  ObjectInfoState.infoObject = *rec;
  ObjectInfoState.objectValid = 1;
}
