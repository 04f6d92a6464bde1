/*
 * Keeps a picture in up to three places: the pixels in memory, a source that can produce them
 * again, and an SDL texture for drawing. Readers first bring dropped pixels back from the source,
 * while edits also forget the source, because it no longer matches. Painting reaches an existing
 * GPU copy through Apply(), whereas replacing the whole picture with SetImage or AdoptPixels sets
 * m_dirty, and the next GpuTexture call uploads it. A successful upload of a static texture with a
 * source frees the memory copy, which starts the cycle again.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"
#include "engine/image/png.h"

namespace engine {

// The pixel count uses the clamped members, not the arguments, so m_width and m_height must stay
// declared before m_pixels.
Texture::Texture(int width, int height, bool streaming)
    : m_width(std::clamp(width, 1, kMaxSide)),
      m_height(std::clamp(height, 1, kMaxSide)),
      m_streaming(streaming),
      m_pixels(static_cast<size_t>(m_width) * m_height) {}

Texture::~Texture() { ReleaseGpu(); }

// SDL frees a renderer's textures together with the renderer, so once the context has lost its
// renderer the pointer is only forgotten; destroying it then would be a second free.
void Texture::ReleaseGpu() {
  if (m_gpu && m_context && m_context->renderer) SDL_DestroyTexture(m_gpu);
  m_gpu = nullptr;
  m_context.reset();
}

// Reads nothing and keeps the current pixels; they are dropped only after the next successful
// upload of a static texture.
void Texture::SetPixelSource(PixelSource source) { m_source = std::move(source); }

// Callable from const readers because m_pixels is mutable. It may replace the vector, so take
// pointers into the pixels after this call.
void Texture::RestorePixels() const {
  if (!m_pixels.empty()) return;
  std::optional<Image> image = m_source ? m_source() : std::nullopt;
  // A picture of another size is refused, since pixel indexing and the GPU copy both rely on
  // m_width and m_height.
  if (image && image->width == m_width && image->height == m_height) {
    m_pixels = RowsFromBottom(*image);
    if (!m_pixels.empty()) return;
  }
  Log::Warning("Texture \"" + name + "\": its picture could not be read again; it reads as transparent");
  // Filling the vector keeps indexing within bounds and lets later calls return at the first check
  // while these pixels are held.
  m_pixels.assign(static_cast<size_t>(m_width) * m_height, Color32{});
}

// The order matters: the source must be read before it is forgotten, or dropped pixels would be
// lost.
void Texture::OwnPixels() {
  RestorePixels();
  m_source = nullptr;
}

std::span<const Color32> Texture::GetPixels32() const {
  RestorePixels();
  return m_pixels;
}

// Writes through the span cannot be noticed here, so the source is given up at once, even if the
// caller changes nothing. The GPU copy sees the changes after Apply().
std::span<Color32> Texture::pixels() {
  OwnPixels();
  return m_pixels;
}

Color32 Texture::GetPixel32(int x, int y) const {
  RestorePixels();
  x = std::clamp(x, 0, m_width - 1);
  y = std::clamp(y, 0, m_height - 1);
  return m_pixels[static_cast<size_t>(y) * m_width + x];
}

void Texture::SetPixel32(int x, int y, Color32 color) {
  // Writes outside are ignored rather than clamped as reads are, and the early return leaves the
  // source in place.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  OwnPixels();
  m_pixels[static_cast<size_t>(y) * m_width + x] = color;
}

Color Texture::GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }
void Texture::SetPixel(int x, int y, Color color) { SetPixel32(x, y, ToColor32(color)); }

bool Texture::SetPixels32(std::span<const Color32> pixels) {
  if (pixels.size() != static_cast<size_t>(m_width) * m_height) {
    Log::Warning("Texture \"" + name + "\": SetPixels32 got " + std::to_string(pixels.size()) + " pixels for " +
                 std::to_string(m_width) + "x" + std::to_string(m_height));
    return false;
  }
  // Every pixel is overwritten, so dropped ones need not be read back first.
  m_source = nullptr;
  m_pixels.assign(pixels.begin(), pixels.end());
  return true;
}

bool Texture::SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> pixels) {
  if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > m_width ||
      y + blockHeight > m_height || pixels.size() != static_cast<size_t>(blockWidth) * blockHeight) {
    Log::Warning("Texture \"" + name + "\": SetPixels32 block lies outside the texture or has the wrong size");
    return false;
  }
  // Pixels outside the block must survive, so the whole picture has to be in memory before the
  // copy.
  OwnPixels();
  for (int row = 0; row < blockHeight; ++row)
    std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(row) * blockWidth, blockWidth,
                m_pixels.begin() + static_cast<ptrdiff_t>(y + row) * m_width + x);
  return true;
}

bool Texture::LoadRawTextureData(std::span<const uint8_t> data) {
  if (data.size() != static_cast<size_t>(m_width) * m_height * 4) {
    Log::Warning("Texture \"" + name + "\": raw data of " + std::to_string(data.size()) + " bytes does not fit " +
                 std::to_string(m_width) + "x" + std::to_string(m_height) + " RGBA");
    return false;
  }
  m_source = nullptr;
  // The vector may be empty after an upload, so it needs its full size before the raw copy.
  m_pixels.resize(static_cast<size_t>(m_width) * m_height);
  std::memcpy(m_pixels.data(), data.data(), data.size());
  return true;
}

// Needs an existing m_gpu. On failure m_dirty is left as it was and the pixels stay in memory, so
// an upload that was owed is tried again at the next draw.
bool Texture::Upload() {
  RestorePixels();  // a new GPU copy of a texture that dropped its pixels
  // Memory and GPU rows run the same way: one copy, straight from the pixels.
  if (SDL_UpdateTexture(m_gpu, nullptr, m_pixels.data(), m_width * 4) != 0) {
    Log::Warning("Texture \"" + name + "\" could not be uploaded: " + SDL_GetError());
    return false;
  }
  m_dirty = false;
  // The GPU copy holds the picture now, and the source can give it again.
  if (!m_streaming && m_source) std::vector<Color32>().swap(m_pixels);
  return true;
}

void Texture::Apply() {
  // Without a GPU copy there is nothing to do: a new one starts dirty and takes the current pixels
  // when it is made.
  if (m_gpu && m_context && m_context->renderer) Upload();
}

// Expects a block already clipped to the texture and an existing m_gpu.
bool Texture::UploadBlock(int x, int y, int blockWidth, int blockHeight) {
  RestorePixels();
  const SDL_Rect rect{x, y, blockWidth, blockHeight};
  // The pitch is that of a whole texture row, because the block's rows lie inside the full
  // picture. In a texture 10 wide, a block at (2, 3) starts at pixel 32.
  if (SDL_UpdateTexture(m_gpu, &rect, m_pixels.data() + static_cast<size_t>(y) * m_width + x, m_width * 4) != 0) {
    Log::Warning("Texture \"" + name + "\" could not be uploaded: " + SDL_GetError());
    return false;
  }
  return true;
}

void Texture::Apply(int x, int y, int blockWidth, int blockHeight) {
  if (!m_gpu || !m_context || !m_context->renderer) return;
  // A whole upload still owed (new copy, LoadImage) covers the block too.
  if (m_dirty) {
    Upload();
    return;
  }
  // Clipping moves the near edge without shifting the far one: x = -5 with width 20 becomes
  // columns 0 to 14.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + blockWidth, m_width), y1 = std::min(y + blockHeight, m_height);
  if (x0 >= x1 || y0 >= y1) return;
  UploadBlock(x0, y0, x1 - x0, y1 - y0);
}

SDL_Texture* Texture::GpuTexture(const std::shared_ptr<GpuContext>& context) {
  if (!context || !context->renderer) return nullptr;
  // A texture belongs to the renderer that made it, so another context, or one without its
  // renderer, means starting over.
  if (m_context != context || !m_context->renderer) ReleaseGpu();
  if (!m_gpu) {
    m_gpu = SDL_CreateTexture(context->renderer, SDL_PIXELFORMAT_RGBA32,
                              m_streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, m_width, m_height);
    if (!m_gpu) {
      Log::Warning("Texture \"" + name + "\" has no GPU copy: " + SDL_GetError());
      return nullptr;
    }
    // Holding the context lets ReleaseGpu check later whether the renderer still exists.
    m_context = context;
    SDL_SetTextureBlendMode(m_gpu, SDL_BLENDMODE_BLEND);
    // Records the mode set on the next line, so the comparison below touches SDL only when
    // filterMode differs.
    m_gpuFilter = FilterMode::Bilinear;
    SDL_SetTextureScaleMode(m_gpu, SDL_ScaleModeLinear);
    m_dirty = true;
  }
  if (m_gpuFilter != filterMode) {
    SDL_SetTextureScaleMode(m_gpu, filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    m_gpuFilter = filterMode;
  }
  // A new copy, or one whose picture was replaced by LoadImage; painting waits for Apply().
  if (m_dirty) Upload();
  return m_gpu;
}

std::optional<std::vector<uint8_t>> Texture::EncodeToPNG() const {
  RestorePixels();
  Image image;
  image.width = m_width;
  image.height = m_height;
  image.rgba.resize(m_pixels.size() * 4);
  const size_t rowBytes = static_cast<size_t>(m_width) * 4;
  // Turns the rows over: with a height of 4, memory row 0 becomes PNG row 3.
  for (int y = 0; y < m_height; ++y)
    std::memcpy(image.rgba.data() + static_cast<size_t>(m_height - 1 - y) * rowBytes,
                m_pixels.data() + static_cast<size_t>(y) * m_width, rowBytes);
  return EncodePng(image);
}

bool Texture::LoadImage(std::span<const uint8_t> png) {
  auto image = DecodePng(png, kMaxSide);
  // Nothing has been changed yet, so a failed decode leaves the texture and its source as they
  // were.
  if (!image) return false;
  return SetImage(*image);
}

bool Texture::AdoptPixels(int width, int height, std::vector<Color32>&& pixels) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
      pixels.size() != static_cast<size_t>(width) * height)
    return false;
  // A GPU copy has a fixed size, so it survives only when the size stays; it is then rewritten
  // because of m_dirty.
  if (width != m_width || height != m_height) ReleaseGpu();
  m_width = width;
  m_height = height;
  // Moved only after the checks, so on refusal the caller still has its pixels.
  m_pixels = std::move(pixels);
  m_source = nullptr;
  m_dirty = true;
  return true;
}

// Uses no texture state and returns an empty vector when the bytes do not match the size, which
// RestorePixels takes as a failed read.
std::vector<Color32> Texture::RowsFromBottom(const Image& image) {
  std::vector<Color32> pixels;
  if (image.width < 1 || image.height < 1 || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
    return pixels;
  pixels.resize(static_cast<size_t>(image.width) * image.height);
  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y)
    std::memcpy(pixels.data() + static_cast<size_t>(y) * image.width,
                image.rgba.data() + static_cast<size_t>(image.height - 1 - y) * rowBytes, rowBytes);
  return pixels;
}

bool Texture::SetImage(const Image& image) {
  if (image.width < 1 || image.height < 1 || image.width > kMaxSide || image.height > kMaxSide ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
    return false;
  // Compares with the old size, so it has to come before the members are overwritten.
  if (image.width != m_width || image.height != m_height) ReleaseGpu();
  m_width = image.width;
  m_height = image.height;
  m_source = nullptr;
  m_pixels.resize(static_cast<size_t>(m_width) * m_height);
  const size_t rowBytes = static_cast<size_t>(m_width) * 4;
  for (int y = 0; y < m_height; ++y)
    std::memcpy(m_pixels.data() + static_cast<size_t>(y) * m_width,
                image.rgba.data() + static_cast<size_t>(m_height - 1 - y) * rowBytes, rowBytes);
  // Makes the next GpuTexture call upload the new picture even if Apply() is not called.
  m_dirty = true;
  return true;
}

}  // namespace engine
