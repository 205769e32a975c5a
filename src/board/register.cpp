/*
 * Passes the board module's start-up on to its extensions' registration.
 */
#include "board/register.h"

#include "board/board_extensions.h"

namespace pondara {

void RegisterBoard() { RegisterBoardExtensions(); }

}  // namespace pondara
