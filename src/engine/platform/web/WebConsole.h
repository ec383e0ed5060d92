#pragma once

namespace sn {

// Sends the engine's log lines to the browser's console at their level (info, warn, error), where
// stderr would make every line a warning.
void RouteLogToConsole();

}  // namespace sn
