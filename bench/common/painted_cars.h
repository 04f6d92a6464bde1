// A garage full of painted cars in a benchmark's data folder, as a child leaves it after
// many adventures: every body, wheels, a roof light, decorations, and a body picture
// painted over in stripes of colour (a picture that compresses as a child's does, not a
// blank one).
#pragma once

namespace bench {

// Empties `dataDir` and saves `count` painted cars into it (content from `contentRoot`).
// Runs an engine of its own, gone again when it returns.
void SavePaintedCars(const char* contentRoot, const char* dataDir, int count);

}  // namespace bench
