#pragma once

namespace sn {

class Engine;
class Node;

// A won level is paid and moved on from in two steps a second apart (the reward is seen to land
// before the next board loads), and the move on touches both stores. So the payout is stored with
// a record of the win ("WonLevel", the template won, and "WonTitle", the level count it was won
// at) in one transaction, the move on clears the record last, and a start that finds the record
// finishes the move then: a stop at any instant pays the level once and loses neither the coins
// nor the move to the next level.
namespace LevelWin {

// The template after played: 1 to 4 play once, then 5 to 55 in a loop.
int NextTemplate(int played);

// Adds coins to "Coin" (held at the largest int) with the record of the win of template played.
void Pay(Engine& engine, int coins, int played);

// The move on: "Level" counts on, then "Levels" counts the win of the day and "nowLevel" names the
// next template, with the record cleared. Without a record (nothing paid) it moves on from played.
void Advance(Engine& engine, int played, Node* redPoint);

// Finishes a move on a stop cut short (one log line); nothing without a record.
void Settle(Engine& engine);

}  // namespace LevelWin
}  // namespace sn
