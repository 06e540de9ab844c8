#include "catalog/observer_log.h"

void FreeObsLogRecord() {}
