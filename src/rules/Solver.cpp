#include "rules/Solver.h"

#include <algorithm>
#include <array>
#include <bit>

#include <fmt/format.h>

namespace sn::rules {

namespace {

// A floor packed into four-bit slots, bottom piece lowest; a slot holds colour + 1,
// so 0 is an empty slot and an empty floor is 0.
using Code = uint32_t;

constexpr uint32_t Low(int slots) {
    return static_cast<uint32_t>((uint64_t{1} << (4 * slots)) - 1);
}
constexpr uint32_t Repeat(uint32_t slot, int count) {
    return (slot * 0x11111111u) & Low(count);
}

// Set bits of a colour mask; written out because a plain popcount is a library call
// on the baseline x86-64 target.
int Bits(uint32_t v) {
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    return static_cast<int>((((v + (v >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

int Pieces(Code c) {
    return c == 0 ? 0 : (35 - std::countl_zero(c)) >> 2;
}
uint32_t TopSlot(Code c, int n) {
    return (c >> (4 * (n - 1))) & 15u;
}

int Runs(Code c, int n) {
    if (n == 0) return 0;
    uint32_t d = (c ^ (c >> 4)) & Low(n - 1);
    d = (d | d >> 1 | d >> 2 | d >> 3) & 0x11111111u;  // one bit per slot where the colour changes
    return 1 + static_cast<int>((d * 0x11111111u) >> 28);
}

int TopRun(Code c, int n) {
    uint32_t x = (c ^ Repeat(TopSlot(c, n), n)) & Low(n);
    if (x == 0) return n;
    return n - 1 - ((31 - std::countl_zero(x)) >> 2);
}

Code Encode(const std::vector<int>& pieces) {
    Code c = 0;
    for (size_t i = 0; i < pieces.size(); ++i) c |= static_cast<Code>(pieces[i] + 1) << (4 * i);
    return c;
}

uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

// The board as the search sees it: the non-empty floors that have not merged,
// sorted (descending, so the order of floors does not matter), and how many empty
// floors there are.
struct State {
    std::array<Code, kMaxFloors> floors{};
    int n = 0;
    int empties = 0;

    void Sort() {
        for (int i = 1; i < n; ++i) {
            Code v = floors[static_cast<size_t>(i)];
            int j = i - 1;
            while (j >= 0 && floors[static_cast<size_t>(j)] < v) {
                floors[static_cast<size_t>(j + 1)] = floors[static_cast<size_t>(j)];
                --j;
            }
            floors[static_cast<size_t>(j + 1)] = v;
        }
        while (n > 0 && floors[static_cast<size_t>(n - 1)] == 0) --n;
    }
};

struct FloorInfo {
    int count = 0;
    uint32_t top = 0;  // slot value of the top piece
    int run = 0;       // length of the top run
};

// The terms of the lower bound: runs on the board, colours still present, and the
// colours with a piece at the bottom of some floor.
struct BoundTerms {
    int runs = 0;
    uint32_t present = 0;
    std::array<uint8_t, 16> bottoms{};
    uint32_t bottomMask = 0;

    int Value() const { return runs - Bits(present) + Bits(present & ~bottomMask); }
};

// Why the bound holds: every colour sits in at least one run, and one run per colour
// survives until it merges, so runs - colours moves are needed to join the runs; a
// colour with no piece at the bottom of any floor must also, once, be moved onto an
// empty floor to found the floor it merges on. A move joins at most one run to another
// (a merge removes a run and a colour together), and only a move onto an empty floor
// gives a colour a new bottom, which it pays for by adding a run. So no move lowers the
// bound by more than one, and the bound is 0 exactly when the board is cleared.
BoundTerms Terms(const State& s) {
    BoundTerms t;
    for (int i = 0; i < s.n; ++i) {
        Code c = s.floors[static_cast<size_t>(i)];
        t.runs += Runs(c, Pieces(c));
        for (Code x = c; x != 0; x >>= 4) t.present |= 1u << (x & 15u);
        ++t.bottoms[c & 15u];
        t.bottomMask |= 1u << (c & 15u);
    }
    return t;
}

}  // namespace

struct Solver::Tables {
    std::vector<uint64_t> keys;
    std::vector<uint32_t> parent;
    std::vector<uint16_t> depth;                           // g; the top bit marks an expanded state
    std::vector<uint64_t> slots;                           // hash tag << 32 | state index + 1; 0 is free
    std::vector<std::vector<std::vector<uint32_t>>> open;  // [f][g], last in first out
    std::vector<int> openTop;                              // highest g that may be non-empty, per f
    uint64_t openEntries = 0;
    uint64_t openPeak = 0;
};

namespace {

constexpr uint16_t kExpanded = 0x8000;

template <int W>
class Search {
  public:
    using Key = std::array<uint64_t, W>;

    Search(Solver::Tables& t, int capacity, int floorCount, int totalPieces, uint64_t maxStates)
        : t_(t),
          capacity_(capacity),
          floorCount_(floorCount),
          totalPieces_(totalPieces),
          slotBits_(4 * capacity),
          maxStates_(maxStates) {}

    Key Pack(const State& s) const {
        Key key{};
        for (int i = 0; i < s.n; ++i) {
            int bit = i * slotBits_;
            uint64_t c = s.floors[static_cast<size_t>(i)];
            key[static_cast<size_t>(bit >> 6)] |= c << (bit & 63);
            if ((bit & 63) + slotBits_ > 64)
                key[static_cast<size_t>((bit >> 6) + 1)] |= c >> (64 - (bit & 63));
        }
        return key;
    }

    State Unpack(uint32_t index) const {
        const uint64_t* key = &t_.keys[static_cast<size_t>(index) * W];
        State s;
        int pieces = 0;
        uint64_t mask = (uint64_t{1} << slotBits_) - 1;
        for (int i = 0; i < floorCount_; ++i) {
            int bit = i * slotBits_;
            uint64_t c = key[bit >> 6] >> (bit & 63);
            if ((bit & 63) + slotBits_ > 64) c |= key[(bit >> 6) + 1] << (64 - (bit & 63));
            c &= mask;
            if (c == 0) break;
            s.floors[static_cast<size_t>(i)] = static_cast<Code>(c);
            pieces += Pieces(static_cast<Code>(c));
            s.n = i + 1;
        }
        int merged = (totalPieces_ - pieces) / capacity_;
        s.empties = floorCount_ - merged - s.n;
        return s;
    }

    static uint64_t Hash(const Key& key) {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (uint64_t w : key) h = Mix(h ^ w);
        return h;
    }

    bool Equal(uint32_t index, const Key& key) const {
        const uint64_t* stored = &t_.keys[static_cast<size_t>(index) * W];
        for (int i = 0; i < W; ++i) {
            if (stored[i] != key[static_cast<size_t>(i)]) return false;
        }
        return true;
    }

    void Grow() {
        std::vector<uint64_t> old;
        old.swap(t_.slots);
        t_.slots.assign(old.size() * 2, 0);
        uint64_t mask = t_.slots.size() - 1;
        for (uint64_t slot : old) {
            if (slot == 0) continue;
            uint32_t index = static_cast<uint32_t>(slot) - 1;
            Key key;
            std::copy_n(&t_.keys[static_cast<size_t>(index) * W], W, key.begin());
            for (uint64_t pos = Hash(key) & mask;; pos = (pos + 1) & mask) {
                if (t_.slots[pos] == 0) {
                    t_.slots[pos] = slot;
                    break;
                }
            }
        }
    }

    // Index of the state with this key, adding it when new; `added` tells which.
    uint32_t Find(const Key& key, bool& added) {
        if ((count_ + 1) * 2 > t_.slots.size()) Grow();
        uint64_t h = Hash(key);
        uint64_t tag = h >> 32;
        uint64_t mask = t_.slots.size() - 1;
        for (uint64_t pos = h & mask;; pos = (pos + 1) & mask) {
            uint64_t slot = t_.slots[pos];
            if (slot == 0) {
                uint32_t index = count_++;
                t_.slots[pos] = tag << 32 | (uint64_t{index} + 1);
                t_.keys.insert(t_.keys.end(), key.begin(), key.end());
                t_.parent.push_back(0);
                t_.depth.push_back(0);
                added = true;
                return index;
            }
            if ((slot >> 32) == tag && Equal(static_cast<uint32_t>(slot) - 1, key)) {
                added = false;
                return static_cast<uint32_t>(slot) - 1;
            }
        }
    }

    void Push(uint32_t index, int f, int g) {
        auto& open = t_.open;
        if (open.size() <= static_cast<size_t>(f)) {
            open.resize(static_cast<size_t>(f) + 1);
            t_.openTop.resize(static_cast<size_t>(f) + 1, -1);
        }
        auto& layer = open[static_cast<size_t>(f)];
        if (layer.size() <= static_cast<size_t>(g)) layer.resize(static_cast<size_t>(g) + 1);
        layer[static_cast<size_t>(g)].push_back(index);
        t_.openTop[static_cast<size_t>(f)] = std::max(t_.openTop[static_cast<size_t>(f)], g);
        t_.openPeak = std::max(t_.openPeak, ++t_.openEntries);
    }

    // A* from `start`, deepest first among equal f; returns the index of the cleared
    // board, or -1 with the outcome set.
    int64_t Run(const State& start, SolveResult& result) {
        bool added = false;
        uint32_t root = Find(Pack(start), added);
        t_.parent[root] = root;
        if (start.n == 0) return root;
        Push(root, Terms(start).Value(), 0);

        for (size_t f = 0; f < t_.open.size(); ++f) {
            for (;;) {
                int g = t_.openTop[f];
                auto& layer = t_.open[f];
                while (g >= 0 && layer[static_cast<size_t>(g)].empty()) --g;
                t_.openTop[f] = g;
                if (g < 0) break;
                uint32_t index = layer[static_cast<size_t>(g)].back();
                layer[static_cast<size_t>(g)].pop_back();
                --t_.openEntries;
                if (t_.depth[index] != g) continue;  // expanded already, or reached by a shorter way since
                t_.depth[index] |= kExpanded;
                ++result.statesExplored;
                int64_t goal = Expand(index, g);
                if (goal >= 0) return goal;
                if (count_ >= maxStates_) {
                    result.outcome = SolveOutcome::LimitReached;
                    return -1;
                }
            }
        }
        result.outcome = SolveOutcome::Unsolvable;
        return -1;
    }

    // Offers one successor; returns true when it is the cleared board.
    bool Offer(const State& child, int h, uint32_t parent, int g, int64_t& goal) {
        bool added = false;
        uint32_t index = Find(Pack(child), added);
        if (!added && (t_.depth[index] & kExpanded || t_.depth[index] <= g)) return false;
        t_.parent[index] = parent;
        t_.depth[index] = static_cast<uint16_t>(g);
        // The bound never drops by more than one a move, so the first cleared board
        // generated lies on the current f layer and is optimal.
        if (child.n == 0) {
            goal = index;
            return true;
        }
        Push(index, g + h, g);
        return false;
    }

    // A colour is confined when its pieces lie only on floors of that colour alone and
    // in the top run of at most one other floor. Pouring them together then costs one
    // move per place they occupy but one, and no solution spends fewer moves on them;
    // meanwhile the other colours can never use those floors, and once the colour has
    // merged the board offers them at least as much room as before. So an optimal
    // solution may start by pouring, and the search takes the first pour as the only
    // move. (A move that completes a merge is the simplest case.)
    bool FindForced(const State& s, const std::array<FloorInfo, kMaxFloors>& info, int& from, int& to) const {
        uint32_t blocked = 0;               // colours found below another colour
        std::array<int8_t, 16> mixedTop{};  // floor whose top run lies over other colours, +1; -1: several
        std::array<int8_t, 16> single{};    // a floor holding only the colour, +1
        for (int i = 0; i < s.n; ++i) {
            const FloorInfo& fi = info[static_cast<size_t>(i)];
            if (fi.run == fi.count) {
                if (single[fi.top] == 0) single[fi.top] = static_cast<int8_t>(i + 1);
                continue;
            }
            for (Code x = s.floors[static_cast<size_t>(i)] & Low(fi.count - fi.run); x != 0; x >>= 4) {
                blocked |= 1u << (x & 15u);
            }
            mixedTop[fi.top] = mixedTop[fi.top] == 0 ? static_cast<int8_t>(i + 1) : int8_t{-1};
        }
        for (uint32_t colour = 1; colour < 16; ++colour) {
            if (single[colour] == 0 || (blocked >> colour & 1u) || mixedTop[colour] < 0) continue;
            const int target = single[colour] - 1;
            if (mixedTop[colour] > 0) {
                from = mixedTop[colour] - 1;
                to = target;
                return true;
            }
            for (int i = target + 1; i < s.n; ++i) {
                const FloorInfo& fi = info[static_cast<size_t>(i)];
                if (fi.top == colour && fi.run == fi.count) {
                    from = i;
                    to = target;
                    return true;
                }
            }
        }
        return false;
    }

    // The move of floor i's top run onto floor j, whose top has the same colour.
    bool Join(const State& s, const std::array<FloorInfo, kMaxFloors>& info, const BoundTerms& terms, int i,
              int j, uint32_t parent, int g, int64_t& goal) {
        const FloorInfo& from = info[static_cast<size_t>(i)];
        const FloorInfo& to = info[static_cast<size_t>(j)];
        const Code src = s.floors[static_cast<size_t>(i)];
        const int moved = std::min(from.run, capacity_ - to.count);
        const Code newSrc = src & Low(from.count - moved);
        Code newDst = s.floors[static_cast<size_t>(j)] | Repeat(from.top, moved) << (4 * to.count);

        // Landing on a top of its colour adds no run to the destination.
        BoundTerms ct = terms;
        State child = s;
        if (newSrc == 0) {
            ct.runs -= 1;
            ++child.empties;
            if (--ct.bottoms[src & 15u] == 0) ct.bottomMask &= ~(1u << (src & 15u));
        } else if (moved == from.run) {
            ct.runs -= 1;
        }
        if (to.count + moved == capacity_ && newDst == Repeat(from.top, capacity_)) {
            ct.runs -= 1;  // the merged floor's single run leaves with its colour
            ct.present &= ~(1u << from.top);
            newDst = 0;
        }
        child.floors[static_cast<size_t>(i)] = newSrc;
        child.floors[static_cast<size_t>(j)] = newDst;
        child.Sort();
        return Offer(child, ct.Value(), parent, g, goal);
    }

    // The move of floor i's top run onto an empty floor.
    bool Split(const State& s, const std::array<FloorInfo, kMaxFloors>& info, const BoundTerms& terms, int i,
               uint32_t parent, int g, int64_t& goal) {
        const FloorInfo& from = info[static_cast<size_t>(i)];
        // The run leaves its floor and becomes the new floor's only run.
        BoundTerms ct = terms;
        if (ct.bottoms[from.top]++ == 0) ct.bottomMask |= 1u << from.top;
        State child = s;
        child.floors[static_cast<size_t>(i)] &= Low(from.count - from.run);
        child.floors[static_cast<size_t>(s.n)] = Repeat(from.top, from.run);
        ++child.n;
        --child.empties;
        child.Sort();
        return Offer(child, ct.Value(), parent, g, goal);
    }

    int64_t Expand(uint32_t index, int g) {
        const State s = Unpack(index);
        const BoundTerms terms = Terms(s);
        std::array<FloorInfo, kMaxFloors> info;
        std::array<uint32_t, 16> openTops{};  // floors with room, by top colour
        for (int i = 0; i < s.n; ++i) {
            const Code c = s.floors[static_cast<size_t>(i)];
            FloorInfo& fi = info[static_cast<size_t>(i)];
            fi.count = Pieces(c);
            fi.top = TopSlot(c, fi.count);
            fi.run = TopRun(c, fi.count);
            if (fi.count < capacity_) openTops[fi.top] |= 1u << i;
        }
        int64_t goal = -1;
        if (int from = 0, to = 0; FindForced(s, info, from, to)) {
            Join(s, info, terms, from, to, index, g + 1, goal);
            return goal;
        }
        for (int i = 0; i < s.n; ++i) {
            const Code src = s.floors[static_cast<size_t>(i)];
            if (i > 0 && src == s.floors[static_cast<size_t>(i - 1)]) continue;  // the same floor again
            const FloorInfo& fi = info[static_cast<size_t>(i)];
            for (uint32_t dsts = openTops[fi.top] & ~(1u << i); dsts != 0; dsts &= dsts - 1) {
                const int j = std::countr_zero(dsts);
                if (j > 0 && j - 1 != i &&
                    s.floors[static_cast<size_t>(j)] == s.floors[static_cast<size_t>(j - 1)]) {
                    continue;
                }
                if (Join(s, info, terms, i, j, index, g + 1, goal)) return goal;
            }
            // Moving a floor's only run onto an empty floor changes nothing.
            if (s.empties > 0 && fi.run < fi.count) {
                if (Split(s, info, terms, i, index, g + 1, goal)) return goal;
            }
        }
        return -1;
    }

    uint32_t StateCount() const { return count_; }
    const uint64_t* KeyOf(uint32_t index) const { return &t_.keys[static_cast<size_t>(index) * W]; }

  private:
    Solver::Tables& t_;
    int capacity_;
    int floorCount_;
    int totalPieces_;
    int slotBits_;
    uint64_t maxStates_;
    uint32_t count_ = 0;
};

// The real board during the replay: floors in board order, kGone for a merged one.
constexpr Code kGone = ~Code{0};

State StateOf(const std::vector<Code>& floors) {
    State s;
    for (Code c : floors) {
        if (c == kGone) continue;
        if (c == 0) {
            ++s.empties;
        } else {
            s.floors[static_cast<size_t>(s.n++)] = c;
        }
    }
    s.Sort();
    return s;
}

// Applies the move rule to the real board; false when the move is not allowed.
bool Apply(std::vector<Code>& floors, int capacity, int from, int to) {
    const Code src = floors[static_cast<size_t>(from)];
    const Code dst = floors[static_cast<size_t>(to)];
    if (from == to || src == kGone || dst == kGone || src == 0) return false;
    const int srcCount = Pieces(src);
    const int dstCount = Pieces(dst);
    const uint32_t top = TopSlot(src, srcCount);
    if (dstCount >= capacity || (dstCount > 0 && TopSlot(dst, dstCount) != top)) return false;
    const int moved = std::min(TopRun(src, srcCount), capacity - dstCount);
    const Code newDst = dst | Repeat(top, moved) << (4 * dstCount);
    floors[static_cast<size_t>(from)] = src & Low(srcCount - moved);
    floors[static_cast<size_t>(to)] = newDst == Repeat(top, capacity) ? kGone : newDst;
    return true;
}

template <int W>
void SolveWith(Solver::Tables& t, const Deal& deal, uint64_t maxStates, SolveResult& result) {
    std::vector<Code> board;
    int pieces = 0;
    for (const auto& floor : deal.floors) {
        board.push_back(Encode(floor));
        pieces += static_cast<int>(floor.size());
    }
    Search<W> search(t, deal.capacity, static_cast<int>(deal.floors.size()), pieces, maxStates);
    int64_t goal = search.Run(StateOf(board), result);
    result.statesStored = search.StateCount();
    if (goal < 0) return;

    std::vector<uint32_t> path;
    for (auto index = static_cast<uint32_t>(goal); t.parent[index] != index; index = t.parent[index]) {
        path.push_back(index);
    }
    std::reverse(path.begin(), path.end());
    // The search forgot which floor is which; replay the path on the real board to
    // name the floors of each move.
    const int floorCount = static_cast<int>(board.size());
    for (uint32_t index : path) {
        const uint64_t* want = search.KeyOf(index);
        bool found = false;
        for (int from = 0; from < floorCount && !found; ++from) {
            for (int to = 0; to < floorCount && !found; ++to) {
                std::vector<Code> next = board;
                if (!Apply(next, deal.capacity, from, to)) continue;
                auto key = search.Pack(StateOf(next));
                if (std::equal(key.begin(), key.end(), want)) {
                    result.moves.push_back({from, to});
                    board.swap(next);
                    found = true;
                }
            }
        }
        if (!found) {
            result.outcome = SolveOutcome::BadDeal;
            result.error = "internal: a step of the solution could not be replayed";
            return;
        }
    }
    result.outcome = SolveOutcome::Solved;
}

}  // namespace

Solver::Solver(SolveLimits limits) : limits_(limits), tables_(std::make_unique<Tables>()) {}

Solver::~Solver() = default;

int Solver::LowerBound(const Deal& deal) {
    if (!CheckDeal(deal).Ok()) return 0;
    std::vector<Code> board;
    for (const auto& floor : deal.floors) board.push_back(Encode(floor));
    return Terms(StateOf(board)).Value();
}

SolveResult Solver::Solve(const Deal& deal) {
    SolveResult result;
    if (Status status = CheckDeal(deal); !status.Ok()) {
        result.error = status.Error();
        return result;
    }
    const size_t bits = deal.floors.size() * static_cast<size_t>(4 * deal.capacity);
    const size_t words = (bits + 63) / 64;

    Tables& t = *tables_;
    t.keys.clear();
    t.parent.clear();
    t.depth.clear();
    t.slots.assign(4096, 0);
    for (auto& layer : t.open) {
        for (auto& bucket : layer) bucket.clear();
    }
    std::fill(t.openTop.begin(), t.openTop.end(), -1);
    t.openEntries = 0;
    t.openPeak = 0;

    switch (words) {
        case 1:
            SolveWith<1>(t, deal, limits_.maxStoredStates, result);
            break;
        case 2:
            SolveWith<2>(t, deal, limits_.maxStoredStates, result);
            break;
        case 3:
            SolveWith<3>(t, deal, limits_.maxStoredStates, result);
            break;
        case 4:
            SolveWith<4>(t, deal, limits_.maxStoredStates, result);
            break;
        case 5:
            SolveWith<5>(t, deal, limits_.maxStoredStates, result);
            break;
        case 6:
            SolveWith<6>(t, deal, limits_.maxStoredStates, result);
            break;
        case 7:
            SolveWith<7>(t, deal, limits_.maxStoredStates, result);
            break;
        case 8:
            SolveWith<8>(t, deal, limits_.maxStoredStates, result);
            break;
        default:
            result.error =
                fmt::format("{} floors of {} are more than the solver packs (floors x capacity <= 128)",
                            deal.floors.size(), deal.capacity);
            return result;
    }
    const uint64_t perState = words * sizeof(uint64_t) + sizeof(uint32_t) + sizeof(uint16_t);
    result.peakBytes =
        result.statesStored * perState + t.slots.size() * sizeof(uint64_t) + t.openPeak * sizeof(uint32_t);
    return result;
}

}  // namespace sn::rules
