// The limiting magnitudes of the selection criteria.
#pragma once

// Copies CurrentDateTime into the selection criteria and recomputes their
// naked-eye and telescope limits; returns the telescope limit.
float UpdateLimitingMagnitudes();
