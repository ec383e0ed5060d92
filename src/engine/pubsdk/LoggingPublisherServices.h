#pragma once
#include "engine/pubsdk/PublisherServices.h"

namespace sn {

// Stands in where no publisher SDK ships (desktop, web, tests): the set-up only says it ran.
class LoggingPublisherServices : public PublisherServices {
  public:
    void SetUp() override;
    int SetUpCount() const { return setUps_; }

  private:
    int setUps_ = 0;
};

}  // namespace sn
