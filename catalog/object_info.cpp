#include "catalog/object_info.h"

ObjectInfoStateRecord ObjectInfoState;
