/*
 * Keeps one copy of the installed services, which InfoServices returns by reference.
 */
#include "catalog/object_info_services.h"

namespace {
ObjectInfoServices installedServices;
}  // namespace

void SetObjectInfoServices(const ObjectInfoServices& s) { installedServices = s; }
const ObjectInfoServices& InfoServices() { return installedServices; }
