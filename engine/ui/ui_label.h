// A label widget: text drawn with the shipped fonts (Chinese picks the CJK font by
// itself), white glyphs tinted by `color`. Its size is the drawn text's, unless
// `maxWidth` wraps it. The picture is made again only when text, font or size change.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/ui_widget.h"

namespace engine {

class UILabel final : public UIWidget {
 public:
  std::string text;
  int fontSize = 48;     // pixels (UI units) from line to line
  std::string font;      // "" picks by the text; else a font file under resources/
  int maxWidth = 0;      // > 0: wrap lines at this width

  Vec2 size() const override;
  std::shared_ptr<Texture> mainTexture() const override;
  // Makes the picture now when something changed (drawing does it anyway).
  void Refresh() const;

 private:
  mutable std::shared_ptr<Texture> m_texture;
  mutable std::string m_drawnText, m_drawnFont;
  mutable int m_drawnSize = 0, m_drawnWrap = 0;
  mutable bool m_drawn = false;
};

}  // namespace engine
