// Registers the drawing components (renderers, cameras, mesh colliders) with their
// fields, and the drawing asset kinds with Resources.
#pragma once

namespace engine {
void RegisterRenderComponents();
}
