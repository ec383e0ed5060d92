#pragma once

namespace sn {

// The publisher's services SDK as the game uses it: one set-up call when the loading screen is
// created. Nothing it returns is used.
class PublisherServices {
  public:
    virtual ~PublisherServices() = default;
    virtual void SetUp() = 0;
};

}  // namespace sn
