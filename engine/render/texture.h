// An RGBA8 picture that sprites and meshes draw with. Pixels live in memory, rows
// from the bottom (x, y as texture coordinates); Apply() sends them to the GPU copy.
// A static texture with a pixel source (a content picture, a saved body picture) drops
// its memory copy once the GPU copy holds the picture, as a phone must not keep both, and
// reads its pixels back from the source when something asks for them again.
// The GPU copy keeps the rows in that same order, so an upload is one straight copy
// with no row flip: drawing code uses texture coordinates as they are, v = 0 at the
// bottom row (see GpuV). A texture made in code is painted and applied often, so its
// GPU copy is a streaming texture; a texture loaded from content is static.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/image/image.h"

#include "engine/core/field_codec.h"
#include "engine/render/geometry.h"
#include "engine/render/gpu_context.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

// The GPU texture coordinate of texture coordinate v (0 = bottom row, 1 = top).
constexpr float GpuV(float v) { return v; }

class Texture final : public Asset {
 public:
  static constexpr int kMaxSide = 4096;

  // A transparent texture; sides are clamped to 1..kMaxSide.
  Texture(int width, int height, bool streaming = true);
  ~Texture() override;

  int width() const { return m_width; }
  int height() const { return m_height; }
  bool streaming() const { return m_streaming; }
  FilterMode filterMode = FilterMode::Bilinear;

  // Coordinates outside the texture are clamped to its edge.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  Color32 GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, Color32 color);
  // Every pixel, row by row from the bottom.
  std::span<const Color32> GetPixels32() const;
  std::span<Color32> pixels();
  // Whole texture (width*height pixels) or a block; false (logged) on a size mismatch.
  bool SetPixels32(std::span<const Color32> pixels);
  bool SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> pixels);
  // width*height*4 bytes of RGBA, rows from the bottom.
  bool LoadRawTextureData(std::span<const uint8_t> data);
  // Sends the pixels to the GPU copy, if one exists (it is made on first draw).
  void Apply();
  // Sends one block (clipped to the texture) to the GPU copy; the rest of the copy
  // keeps what it had. Painting changes a few spots per frame of a large picture.
  void Apply(int x, int y, int blockWidth, int blockHeight);

  // PNG of the picture (top row first, as PNG has it); nullopt with a warning on failure.
  std::optional<std::vector<uint8_t>> EncodeToPNG() const;
  // Replaces size and pixels from PNG bytes; sides above kMaxSide are refused
  // before pixel memory is allocated. False (logged) and unchanged on failure.
  bool LoadImage(std::span<const uint8_t> png);
  // Replaces size and pixels from a decoded picture (top row first, as PNG has it);
  // false and unchanged when the image's pixels do not match its size.
  bool SetImage(const Image& image);
  // Takes over pixels that are already in this texture's order (rows from the bottom), so
  // that a picture turned round on a worker thread costs the main thread no copy. False
  // and unchanged when the size is out of range or the pixels do not match it.
  bool AdoptPixels(int width, int height, std::vector<Color32>&& pixels);
  // A decoded picture (top row first) in a texture's order (rows from the bottom).
  static std::vector<Color32> RowsFromBottom(const Image& image);

  // The GPU copy for drawing, made or refreshed as needed; null when it cannot be made.
  SDL_Texture* GpuTexture(const std::shared_ptr<GpuContext>& context);

  // Where the picture can be read again: the same picture as the pixels held now, top row
  // first; nullopt when it cannot be read any more. Changing a pixel forgets the source,
  // since the texture then holds a picture of its own.
  using PixelSource = std::function<std::optional<Image>()>;
  void SetPixelSource(PixelSource source);
  bool hasPixelSource() const { return static_cast<bool>(m_source); }
  // Whether the memory copy is held (false once dropped after an upload, until read back).
  bool holdsPixels() const { return !m_pixels.empty(); }

 private:
  void ReleaseGpu();
  bool Upload();
  bool UploadBlock(int x, int y, int blockWidth, int blockHeight);

  // The memory copy again after it was dropped: from the source, or transparent (logged)
  // when the source cannot give it.
  void RestorePixels() const;
  // Before a change of the pixels: they are held, and the texture no longer has a source.
  void OwnPixels();

  int m_width = 1, m_height = 1;
  bool m_streaming = true;
  bool m_dirty = true;  // the GPU copy must be written at the next draw (new copy, LoadImage)
  // Empty only while dropped after an upload (a texture always has at least one pixel).
  mutable std::vector<Color32> m_pixels;
  PixelSource m_source;
  std::shared_ptr<GpuContext> m_context;
  SDL_Texture* m_gpu = nullptr;
  FilterMode m_gpuFilter = FilterMode::Bilinear;
};

}  // namespace engine
