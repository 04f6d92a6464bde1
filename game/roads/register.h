#pragma once

namespace game {

// The child's own road: the builder, its pieces and flag, and the road laid at a drive.
void RegisterRoadsComponents();

}  // namespace game
