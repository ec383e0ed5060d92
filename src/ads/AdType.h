#pragma once
#include <cstdint>

namespace sn {

// The purpose of a rewarded ad: which feature pays when it is watched to the end.
enum class AdType : int32_t {
    Sign = 0,      // the doubled sign-in reward
    Skip = 1,      // a daily task skipped
    Discount = 2,  // furniture at half price
    Prop = 3,      // a spare floor on the board
    Win = 4,       // the doubled level reward
};

}  // namespace sn
