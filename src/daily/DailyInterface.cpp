/*
 * Defines the shared interface pointer, null until a home interface sets it.
 */
#include "daily/DailyInterface.h"

namespace sn {

DailyInterface* DailyInterface::instance = nullptr;

}  // namespace sn
