/*
 * Keeps the size in two globals; a zero or negative dimension leaves its old value standing.
 */
#include "engine/platform/screen.h"

namespace engine::Screen {

namespace {
int g_width = 1280;
int g_height = 720;
}  // namespace

int width() { return g_width; }
int height() { return g_height; }
void SetSize(int w, int h) {
  if (w > 0) g_width = w;
  if (h > 0) g_height = h;
}

}  // namespace engine::Screen
