#pragma once
#include <glm/glm.hpp>

namespace sn {

// One vertex of a trail: where it is now and the game-clock moment it was dropped.
struct Point {
    Point(const glm::vec3& position, float timeCreated) : Position(position), _timeCreated(timeCreated) {}

    glm::vec3 Position;

    float TimeAlive(double gameClock) const { return float(gameClock) - _timeCreated; }

  private:
    float _timeCreated;
};

}  // namespace sn
