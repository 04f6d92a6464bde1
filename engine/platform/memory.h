// How the process's allocator hands memory back to the system.
#pragma once

namespace engine::Memory {

// Large blocks (a decoded picture, a scene file's text) get pages of their own, handed back
// to the system the moment they are freed. The desktop allocator otherwise raises that
// size each time such a block is freed, so that after a few scene changes every picture
// comes from the shared heap, whose freed middle stays resident (a fifth of the game's
// memory over title -> garage -> workshop -> harbour -> garage). Safe to call more than once; nothing on systems whose
// allocator returns large blocks by itself.
void KeepLargeBlocksApart();

}  // namespace engine::Memory
