/*
 * Leaves the given services as they are and installs nothing.
 */
#include "runtime/services.h"

namespace rt {

void InstallDefaultServices(Services& services) {}

}  // namespace rt
