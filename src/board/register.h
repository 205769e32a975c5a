#pragma once
// The board module's start-up.
namespace pondara {

// Registers the board's script commands ("swap", "settle") and its "board" dump section. Safe to
// call more than once.
void RegisterBoard();

}  // namespace pondara
