#pragma once

namespace sn::app {

class Finger;

// Takes the day's sign-in for a bot when its panel is open over the home: turns one card, then
// takes its coins as they are ("Receive").
class SignInTaker {
  public:
    // True while the panel is open: the bot's tap, if any, went to it and nothing else is tapped.
    bool Take(Finger& finger);
    // A new visit of the home: its panel gets a card turned.
    void Reset() { turnedCard_ = false; }

  private:
    bool turnedCard_ = false;
};

}  // namespace sn::app
