// The observer log's current record.
#pragma once

// Frees the record; safe when none is held. Nothing holds one yet.
void FreeObsLogRecord();
