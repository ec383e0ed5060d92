/*
 * Gives the shared home interface pointer its storage, null at start-up.
 */
#include "services/HomeInterface.h"

namespace sn {

HomeInterface* HomeInterface::instance = nullptr;

}  // namespace sn
