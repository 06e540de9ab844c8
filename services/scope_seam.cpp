#include "services/scope_seam.h"

ScopeSeamRecord ScopeSeam{};
