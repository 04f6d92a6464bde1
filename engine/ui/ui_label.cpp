/*
 * Keeps the drawn text as a texture; size and mainTexture both call Refresh first, so they agree
 * with the current fields.
 */
#include "engine/ui/ui_label.h"

#include "engine/ui/font_library.h"

namespace engine {

void UILabel::Refresh() const {
  if (m_drawn && m_drawnText == text && m_drawnFont == font && m_drawnSize == fontSize && m_drawnWrap == maxWidth)
    return;
  // Marked before rendering, so a null texture is kept as well, with size zero, until an input
  // changes.
  m_drawn = true;
  m_drawnText = text;
  m_drawnFont = font;
  m_drawnSize = fontSize;
  m_drawnWrap = maxWidth;
  m_texture = Fonts::Render(text, font, fontSize, maxWidth);
}

Vec2 UILabel::size() const {
  Refresh();
  if (!m_texture) return {0, 0};
  return {static_cast<float>(m_texture->width()), static_cast<float>(m_texture->height())};
}

std::shared_ptr<Texture> UILabel::mainTexture() const {
  Refresh();
  return m_texture;
}

}  // namespace engine
