/*
 * Counts how often set-up ran and logs a line each time.
 */
#include "engine/pubsdk/LoggingPublisherServices.h"

#include "engine/core/Log.h"

namespace sn {

void LoggingPublisherServices::SetUp() {
    ++setUps_;
    LogInfo("publisher services set up (no publisher SDK in this build)");
}

}  // namespace sn
