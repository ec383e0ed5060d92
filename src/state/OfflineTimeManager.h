#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "state/Clock.h"
#include "state/TimeType.h"

namespace sn {

// Records when the game leaves the foreground ("LastTime") and measures how long it was away.
// The span is taken between two instants, so a time-zone or daylight-saving change while away adds
// or removes nothing.
class OfflineTimeManager : public Behaviour {
  public:
    explicit OfflineTimeManager(Clock clock = Clock::System());

    // The registered instance; the first call finds the one in the loaded scenes.
    static OfflineTimeManager* Instance(Engine& engine);

    // Whole seconds away, as measured at the last return to the foreground (or at creation).
    int times = 0;

    // The measurement runs here too: the platform sends no resume at start-up.
    void OnCreated() override;
    void OnPause(bool paused) override;
    void OnQuit() override;
    void OnDestroyed() override;

    int GetOfflineTimeToInt(TimeType type);
    double GetOfflineTimeToDouble(TimeType type);

    // "LastTime"'s form: the instant in ticks with bit 63 set (a local date-time), in decimal.
    static std::string EncodeLastTime(std::int64_t utcTicks);
    // The instant of a stored "LastTime"; nothing when it cannot be read.
    static std::optional<std::int64_t> DecodeLastTime(std::string_view text, const Clock& clock);

    Clock clock;

  private:
    void WriteNow();
    static OfflineTimeManager* _instance;
};

}  // namespace sn
