/*
 * Ties the UI component types to string names in the registry, along with their base types, their
 * fields and some read-out state. Code that knows only a name, such as a fade looking for "color",
 * reaches the members through these entries. A changed string therefore breaks such lookups
 * without a compile error. Base types are registered ahead of the types derived from them here, as
 * UIWidget is before UISprite.
 */
#include "engine/ui/register.h"

#include "engine/core/registry.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_event_listener.h"
#include "engine/ui/ui_grid.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/ui_tweener.h"

namespace engine {

namespace {
// The numbers stand for the values of UITweener::style and must stay in step with them.
const std::vector<std::pair<std::string, int>> kStyles = {{"Once", 0}, {"Loop", 1}, {"PingPong", 2}};
}

void RegisterUIComponents() {
  RegisterUIAtlasKind();
  Registry& r = Registry::Instance();
  r.Register<UIRoot, Behaviour>("UIRoot").Field("manualHeight", &UIRoot::manualHeight).Field("cameraDepth", &UIRoot::cameraDepth);
  // Sprites, textures and labels name this type as their base and do not repeat its fields.
  // Tweens::Fade finds its colour under the name "color", so that string must stay. "depth" is the
  // outside name of sortingOrder; the two differ on purpose of lookup by name only.
  r.Register<UIWidget, Renderer>("UIWidget")
      .Field("color", &UIWidget::color)
      .Field("width", &UIWidget::width)
      .Field("height", &UIWidget::height)
      .Field("pivot", &UIWidget::pivot)
      .Field<int>("depth", &UIWidget::sortingOrder);
  r.Register<UISprite, UIWidget>("UISprite")
      .Field("atlas", &UISprite::atlas)
      .Field("spriteName", &UISprite::spriteName)
      .Field("sprite", &UISprite::sprite);
  r.Register<UITexture, UIWidget>("UITexture").Field("texture", &UITexture::texture);
  r.Register<UILabel, UIWidget>("UILabel")
      .Field("text", &UILabel::text)
      .Field("fontSize", &UILabel::fontSize)
      .Field("font", &UILabel::font)
      .Field("maxWidth", &UILabel::maxWidth);
  // The panel's opacity is a plain number called "alpha", which is not the name Tweens::Fade looks
  // for.
  r.Register<UIPanel, Behaviour>("UIPanel")
      .Field("alpha", &UIPanel::alpha)
      .Field("clipping", &UIPanel::clipping)
      .Field("clipCenter", &UIPanel::clipCenter)
      .Field("clipSize", &UIPanel::clipSize);
  // No fields are listed for this type, so the entry adds just its name and base.
  r.Register<UIButton, Behaviour>("UIButton");
  r.Register<UIEventListener, Behaviour>("UIEventListener");
  // The timing fields are given once here for the four tween types below. The factor is registered
  // as state, apart from the fields.
  r.Register<UITweener, Behaviour>("UITweener")
      .Field("duration", &UITweener::duration)
      .Field("delay", &UITweener::delay)
      .Enum("style", &UITweener::style, kStyles)
      .Field("method", &UITweener::method)
      .Field("ignoreTimeScale", &UITweener::ignoreTimeScale)
      .State("tweenFactor", &UITweener::tweenFactor);
  // The end points belong to each concrete tween type; UITweener itself registers neither "from"
  // nor "to".
  r.Register<TweenPosition, UITweener>("TweenPosition")
      .Field("from", &TweenPosition::from)
      .Field("to", &TweenPosition::to)
      .Field("worldSpace", &TweenPosition::worldSpace);
  r.Register<TweenScale, UITweener>("TweenScale").Field("from", &TweenScale::from).Field("to", &TweenScale::to);
  r.Register<TweenRotation, UITweener>("TweenRotation").Field("from", &TweenRotation::from).Field("to", &TweenRotation::to);
  r.Register<TweenAlpha, UITweener>("TweenAlpha").Field("from", &TweenAlpha::from).Field("to", &TweenAlpha::to);
  r.Register<UIGrid, Behaviour>("UIGrid")
      .Enum("arrangement", &UIGrid::arrangement, {{"Horizontal", 0}, {"Vertical", 1}})
      .Field("cellWidth", &UIGrid::cellWidth)
      .Field("cellHeight", &UIGrid::cellHeight)
      .Field("maxPerLine", &UIGrid::maxPerLine)
      .Field("hideInactive", &UIGrid::hideInactive)
      .Field("sorted", &UIGrid::sorted)
      .Field("centered", &UIGrid::centered);
  // The numbers must match the values of the movement enum. The current page is registered as
  // state, while the page size and threshold are fields.
  r.Register<UIScrollView, Behaviour>("UIScrollView")
      .Enum("movement", &UIScrollView::movement, {{"Horizontal", 0}, {"Vertical", 1}, {"Unrestricted", 2}})
      .Field("momentumAmount", &UIScrollView::momentumAmount)
      .Field("dampen", &UIScrollView::dampen)
      .Field("springStrength", &UIScrollView::springStrength)
      .Field("restrictWithinPanel", &UIScrollView::restrictWithinPanel)
      .Field("pageSize", &UIScrollView::pageSize)
      .Field("pageThreshold", &UIScrollView::pageThreshold)
      .State("currentPage", &UIScrollView::currentPage);
  r.Register<UIDragScrollView, Behaviour>("UIDragScrollView");
}

}  // namespace engine
