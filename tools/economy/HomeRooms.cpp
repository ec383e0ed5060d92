/*
 * Keeps pieces, offers and countdowns per room and applies the rules that change them. A piece
 * moves between pool and offer until it is bought and goes to placed; a room is built once pool
 * and offer are both empty. The countdowns move by one per call, so the caller sets the pace.
 */
#include "economy/HomeRooms.h"

#include <algorithm>

namespace sn::economy {
namespace {
int UniformBelow(int n, HomeRooms::Rng& rng) {
    // Needs n of at least 1; an empty range is undefined for the distribution.
    return std::uniform_int_distribution<int>(0, n - 1)(rng);
}
}  // namespace

HomeRooms::HomeRooms(const rules::SaveStart& start)
    : timer(start.timer),
      times(start.times),
      isBuild(start.isBuild),
      isIncome(start.isIncome),
      income(start.income),
      pool(start.pool),
      offer(start.offer),
      placed(start.placed) {}

void HomeRooms::MakeUpTimeAway(int k, long long seconds) {
    for (int i = 0; i <= k; ++i) {
        // The countdown may go far below zero, yet the next step fires once, because it is then
        // set to a full period: long absence brings one draw and one income, not several.
        if (!isBuild[i]) timer[i] -= static_cast<float>(seconds);
        if (!isIncome[i]) times[i] -= static_cast<float>(seconds);
    }
}

void HomeRooms::Refresh(Rng& rng) {
    for (int r = 0; r < rules::kRoomCount; ++r) {
        if (!isBuild[r]) Draw(r, rng);
    }
}

void HomeRooms::BuildRoom(int k, Rng& rng) {
    for (int i = 0; i <= k; ++i) {
        if (isBuild[i]) continue;
        timer[i] -= 1;
        if (timer[i] <= 0) {
            Draw(i, rng);
            timer[i] = rules::kOfferPeriod;
        }
    }
}

void HomeRooms::BuildIncome(int k) {
    for (int i = 0; i <= k; ++i) {
        // A waiting income freezes this room and every room above it.
        if (isIncome[i]) return;
        times[i] -= 1;
        if (times[i] <= 0) {
            times[i] = rules::kIncomePeriod;
            isIncome[i] = true;
        }
    }
}

int HomeRooms::CollectIncome(int k) {
    int coins = 0;
    for (int i = 0; i <= k; ++i) {
        if (!isIncome[i]) continue;
        isIncome[i] = false;
        // The amount is read at collection, so pieces placed while the income was waiting count
        // too.
        coins += income[i];
    }
    return coins;
}

void HomeRooms::Draw(int room, Rng& rng) {
    std::vector<int>& p = pool[room];
    std::vector<int>& o = offer[room];
    // Unsold pieces go back first and may be drawn again. A pool of 3 and an offer of 2 make 5
    // candidates, of which 2 are drawn without repetition and 3 stay.
    p.insert(p.end(), o.begin(), o.end());
    o.clear();
    const int length = static_cast<int>(p.size());
    if (length == 0) return;
    const int n = length == 1 ? 1 : 2;
    for (int i = 0; i < n; ++i) {
        const int a = UniformBelow(length - i, rng);
        o.push_back(p[a]);
        p.erase(p.begin() + a);
    }
}

bool HomeRooms::Buy(int room, int index, Rng& rng) {
    std::vector<int>& p = pool[room];
    std::vector<int>& o = offer[room];
    const int f = o[index];
    income[room] += kIncomePerPiece;
    placed[room].push_back(f);
    // With the pool empty the offer shrinks, and buying its last piece completes the room.
    if (p.empty()) {
        o.erase(std::find(o.begin(), o.end(), f));
        if (!o.empty()) return false;
        isBuild[room] = true;
        return true;
    }
    // Only the bought position is refilled, from the pool alone.
    const int a = UniformBelow(static_cast<int>(p.size()), rng);
    o[index] = p[a];
    p.erase(p.begin() + a);
    return false;
}

}  // namespace sn::economy
