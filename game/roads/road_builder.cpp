/*
 * Lets the child lay pieces from a tray on a row of places, scroll the row and drive off on it.
 * The store's current road, a list of piece names, is what counts: Put and Take edit that list,
 * and Show rebuilds the objects on screen from it. A piece let go comes in through Dropped, which
 * finds its place with PlaceAt. The road is saved on the level's before-load event, on a pause and
 * on quitting, not after each edit.
 */
#include "game/roads/road_builder.h"

#include "engine/core/registry.h"
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/colliders.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_tweener.h"
#include "game/core/flow_scenes.h"
#include "game/core/hint_hand.h"
#include "game/core/managers.h"
#include "game/core/mgr_audio.h"
#include "game/core/mgr_level.h"
#include "game/records/mgr_data.h"
#include "game/roads/road_catalogue.h"
#include "game/roads/road_piece.h"

namespace game {

namespace {

constexpr float kTrayPictureUnits = 1.5f;  // a tray picture is 150 px a place
constexpr int kPlacedOrder = 10;
constexpr float kPieceHintDelay = 4;
constexpr float kFlagHintDelay = 5;
constexpr float kStartAtTheStart = 1000;  // a scroll that shows the road from its first place

// Null when there is no data manager, so callers check the result before using it.
RoadStore* Store() {
  MgrData* data = Mgr::Data();
  return data ? &data->roads_ : nullptr;
}

}  // namespace

void RoadBuilder::Start() {
  // Must come before Show, which draws the store's current road. The store reads only once a run,
  // so a later visit finds the road as it was left.
  if (RoadStore* store = Store()) store->Load(RoadPieceExists);
  Show();
  // A positive shift moves the road right; Scroll cuts 1000 down to the limit where the road's
  // left end meets the screen's edge.
  Scroll(kStartAtTheStart);
  AddHints();
  if (MgrLevel* level = Mgr::Level()) {
    // A weak reference, so that the callback does nothing if the builder is already gone.
    engine::WeakRef<RoadBuilder> self = this;
    m_BeforeLoadToken = level->Event_BeforeLoad.Subscribe([self](const std::string&) {
      if (RoadBuilder* builder = self.Get()) builder->OnBeforeLoad();
    });
    m_Subscribed = true;
  }
  if (MgrAudio* audio = Mgr::Audio())
    if (engine::AudioSource* music = audio->Play("kids_good_time_2loop", true, 1, 1)) {
      music->volume = 0.2f;
      music->music = true;
    }
}

void RoadBuilder::AddHints() {
  engine::WeakRef<RoadBuilder> self = this;
  // Shows a drag from the first piece in the tray to the first place. There is no aim once the
  // road holds a piece or the builder is leaving.
  HintHand::Create("Piece Hint", HintHand::Gesture::Drag, kPieceHintDelay, [self](HintAim& aim) {
    RoadBuilder* builder = self.Get();
    RoadStore* store = Store();
    engine::GameObject* tray = builder ? builder->tray_.Get() : nullptr;
    if (!builder || builder->m_Leaving || !store || !store->road_.Empty() || !tray || builder->places_.empty()) return false;
    engine::GameObject* first = nullptr;
    // The tray may have children that are not pieces, so the first live one with a RoadPiece is
    // taken.
    for (auto& child : tray->children())
      if (child->IsAlive() && child->GetComponent<RoadPiece>()) {
        first = child.get();
        break;
      }
    const engine::GameObject* place = builder->places_.front().Get();
    if (!first || !place) return false;
    aim.target = first;
    aim.box = HintHand::BoxOf(first);
    aim.to = place->transform().position();
    return true;
  });
  // Needs a road with at least one piece, the opposite of the piece hint, so the two never have an
  // aim at the same time.
  HintHand::Create("Flag Hint", HintHand::Gesture::Tap, kFlagHintDelay, [self](HintAim& aim) {
    RoadBuilder* builder = self.Get();
    RoadStore* store = Store();
    engine::GameObject* flag = builder ? builder->flag_.Get() : nullptr;
    if (!builder || builder->m_Leaving || !store || store->road_.Empty() || !flag) return false;
    aim.target = flag;
    aim.box = HintHand::BoxOf(flag);
    return true;
  });
}

void RoadBuilder::OnDestroy() {
  // The token means something only after a subscription, and the level manager may be gone before
  // the builder.
  if (m_Subscribed)
    if (MgrLevel* level = Mgr::Level()) level->Event_BeforeLoad.Unsubscribe(m_BeforeLoadToken);
  m_Subscribed = false;
}

void RoadBuilder::OnBeforeLoad() {
  m_Leaving = true;
  SaveRoad();
}

// A phone may close a backgrounded app without warning: keep the road as leaving would.
void RoadBuilder::OnApplicationPause(bool paused) {
  if (paused) SaveRoad();
}

void RoadBuilder::OnApplicationQuit() { SaveRoad(); }

void RoadBuilder::SaveRoad() {
  RoadStore* store = Store();
  // Before the store has loaded, its list is empty, and a save could replace the stored roads with
  // this one alone.
  if (!store || !store->loaded()) return;
  store->SaveCurrent(RoadPicture());
  // Counts attempts: the result of the save is not looked at, so a refused one counts too.
  ++m_Saves;
}

// With places 2 wide, a point matches up to 1 to either side and 1.5 above or below. On the border
// between two places the earlier one wins; -1 means off the road.
int RoadBuilder::PlaceAt(engine::Vec3 world) const {
  for (size_t i = 0; i < places_.size(); ++i) {
    const engine::GameObject* place = places_[i].Get();
    if (!place) continue;
    const engine::Vec3 p = place->transform().position();
    if (std::fabs(world.x - p.x) <= placeWidth_ * 0.5f && std::fabs(world.y - p.y) <= placeWidth_ * 0.75f)
      return static_cast<int>(i);
  }
  return -1;
}

bool RoadBuilder::Put(int place, const std::string& piece) {
  RoadStore* store = Store();
  const int places = RoadPiecePlaces(piece);
  const int count = static_cast<int>(places_.size());
  // Refuses an unknown piece (0 places), a place off the road and a piece longer than the whole
  // road, which would make the start below negative.
  if (!store || places == 0 || place < 0 || place >= count || places > count) return false;
  std::vector<std::string>& road = store->road_.places_;
  // The stored road may have fewer or more places than the scene; after this each index below
  // count is valid.
  road.resize(static_cast<size_t>(count));
  // A piece two places long dropped on the last of 8 places (7) starts at 6, so that it does not
  // stick out.
  place = std::min(place, count - places);
  // Clears each place the piece will cover. If a long piece lies on 2 and 3, putting a short one
  // on 3 removes the long one whole.
  for (int i = place; i < place + places; ++i) Take(i);
  road[static_cast<size_t>(place)] = piece;
  Show();
  // Show has just rebuilt the objects, so this is the new one for the piece.
  if (engine::GameObject* shown = m_Shown[static_cast<size_t>(place)].Get()) {
    // The bounce: it lands a little large and settles.
    const engine::Vec3 s = shown->transform().localScale();
    shown->transform().SetLocalScale({s.x * 1.25f, s.y * 1.25f, s.z});
    engine::TweenScale::Begin(shown, 0.3f, s);
  }
  if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("sticker_pulloff", 1, 1);
  return true;
}

// Changes only the list of names; the caller must call Show for the screen to follow.
void RoadBuilder::Take(int place) {
  RoadStore* store = Store();
  if (!store || place < 0) return;
  std::vector<std::string>& road = store->road_.places_;
  if (static_cast<size_t>(place) >= road.size()) return;
  // The place may be the second half of a long piece that begins one place before.
  if (road[static_cast<size_t>(place)].empty() && place > 0 &&
      RoadPiecePlaces(road[static_cast<size_t>(place - 1)]) == 2)
    --place;
  // For a long piece beginning at 2, taking 3 steps back and clears 2, where its name is kept.
  road[static_cast<size_t>(place)].clear();
}

// The place the piece came from is negative when it was not on the road. One let go off the road
// is removed from it, and one let go on another place moves there.
void RoadBuilder::Dropped(const std::string& piece, int from, engine::Vec3 world) {
  const int to = PlaceAt(world);
  // Nothing to change when it lands where it was; -1 on both sides, a piece that was never on the
  // road and missed it, ends here too.
  if (to == from) return;
  if (from >= 0) {
    // Taken out before it is put down again, or the piece would lie on the road twice.
    Take(from);
    if (to < 0) {
      Show();
      if (MgrAudio* audio = Mgr::Audio()) audio->MultPlay("card_flip", 1, 1);
      return;
    }
  }
  if (to >= 0) Put(to, piece);
}

void RoadBuilder::Scroll(float dx) {
  engine::GameObject* road = road_.Get();
  if (!road || places_.empty()) return;
  const engine::GameObject* first = places_.front().Get();
  const engine::GameObject* last = places_.back().Get();
  if (!first || !last) return;
  // The road's ends, a place's width of road beyond its first and last places, may come to
  // the screen's edges, no further; a screen wide enough for the whole road keeps it centred.
  const engine::Camera* cam = engine::Camera::main();
  // Half the visible width in world units: a camera size of 5 on a 1600 by 800 screen gives 10.
  // The lower bound of 1 keeps a zero height from dividing.
  const float halfWidth = cam ? cam->orthographicSize * static_cast<float>(std::max(1, engine::Screen::width())) /
                                    static_cast<float>(std::max(1, engine::Screen::height()))
                              : 10.24f;
  const float left = first->transform().localPosition().x - placeWidth_;
  const float right = last->transform().localPosition().x + placeWidth_;
  // With ends at -9 and 9 and a half width of 6, the road may move from -3 to 3. With a half width
  // of 12 both limits become 0, which holds it in the middle.
  const float most = std::max(0.0f, -halfWidth - left);   // furthest right the road may go
  const float least = std::min(0.0f, halfWidth - right);  // furthest left
  engine::Vec3 p = road->transform().localPosition();
  // The shift is added to the present position before clamping, so a drag past an end stops
  // exactly at the limit.
  p.x = std::clamp(p.x + dx, std::min(least, most), std::max(least, most));
  road->transform().SetLocalPosition(p);
}

void RoadBuilder::Drive() {
  if (m_Leaving) return;
  // Keeps a second tap from starting a second load. The road is not saved here but in
  // OnBeforeLoad.
  m_Leaving = true;
  if (MgrAudio* audio = Mgr::Audio()) audio->Play("touch_blinking", false, 1, 1);
  if (MgrLevel* level = Mgr::Level()) level->Load(kRoadDriveScene, 0.5f, LoadType::LoadingCacheStreamFadeAsync);
}

void RoadBuilder::Show() {
  // At the end of the frame: the piece let go that asks for this is still handling its drag.
  for (auto& ref : m_Shown)
    if (engine::GameObject* shown = ref.Get()) engine::Destroy(shown);
  // One slot a place, empty where no piece begins, so that Put can look a piece up by its place.
  m_Shown.assign(places_.size(), {});
  RoadStore* store = Store();
  if (!store) return;
  const std::vector<std::string>& road = store->road_.places_;
  // A place's own finger area (a drag there scrolls the road) gives way to the piece on it,
  // so that a finger never meets two areas at once.
  std::vector<bool> covered(places_.size(), false);
  for (size_t i = 0; i < places_.size() && i < road.size(); ++i) {
    engine::GameObject* place = places_[i].Get();
    const int length = RoadPiecePlaces(road[i]);
    // A piece two places long at 3 covers 3 and 4, though the name stands only at 3.
    for (size_t k = i; k < i + static_cast<size_t>(length) && k < covered.size(); ++k) covered[k] = true;
    if (!place || length == 0) continue;
    engine::GameObject* shown = engine::GameObject::Create(road[i], place);
    const float scale = placeWidth_ / kTrayPictureUnits;
    // Moves the picture from the middle of its first place to the middle of all it covers: with
    // places 3 wide, a long piece shifts by 1.5 and a short one by 0.
    shown->transform().SetLocalPosition({placeWidth_ * 0.5f * static_cast<float>(length - 1), 0, 0});
    shown->transform().SetLocalScale({scale, scale, 1});
    auto* sprite = shown->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Resources::Load<engine::Sprite>(RoadTrayPicture(road[i]));
    sprite->sortingOrder = kPlacedOrder;
    auto* box = shown->AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    // Given in unscaled tray units, as the object's scale applies to it: at scale 2 a long piece's
    // 3 by 1.5 becomes 6 by 3.
    box->SetSize({kTrayPictureUnits * static_cast<float>(length), kTrayPictureUnits});
    auto* piece = shown->AddComponent<RoadPiece>();
    piece->piece_ = road[i];
    piece->placedAt_ = static_cast<int>(i);
    m_Shown[i] = shown;
  }
  // Goes over all the places, so that one whose piece has left gets its finger area back.
  for (size_t i = 0; i < places_.size(); ++i)
    if (engine::GameObject* place = places_[i].Get())
      if (auto* area = place->GetComponent<engine::BoxCollider2D>()) area->SetEnabled(!covered[i]);
}

// Draws the small picture from the piece names alone, without the screen: 8 places give 128 by 24
// pixels, sky above and ground below.
engine::Image RoadBuilder::RoadPicture() const {
  constexpr int kPlacePixels = 16, kHeight = 24, kGround = 14;
  const RoadStore* store = Store();
  const size_t count = store ? store->road_.places_.size() : 0;
  engine::Image image{static_cast<int>(count) * kPlacePixels, kHeight, {}};
  // The fill also sets the alpha of each pixel to opaque; paint writes only the three colours.
  image.rgba.assign(static_cast<size_t>(image.width * image.height * 4), 255);
  const auto paint = [&](int x, int y, uint32_t rgb) {
    uint8_t* p = &image.rgba[static_cast<size_t>((y * image.width + x) * 4)];
    p[0] = static_cast<uint8_t>(rgb >> 16);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb);
  };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < image.width; ++x) paint(x, y, y < kGround ? 0xCDEFFC : 0x8BC34A);
  // Each piece a tile of its own colour on the road, so that two roads look apart.
  for (size_t i = 0; i < count; ++i) {
    const std::string& piece = store->road_.places_[i];
    if (piece.empty()) continue;
    // The two masks share no bit: the hash fills the others, and 0x40 is set in each channel, so
    // no channel is darker than that. std::hash may differ between standard libraries, and the
    // colours with it.
    const uint32_t rgb = 0x404040 | static_cast<uint32_t>(std::hash<std::string>{}(piece) & 0xBFBFBF);
    // A name with no known length still gets a tile one place long.
    const int length = std::max(1, RoadPiecePlaces(piece));
    // A tile leaves a pixel free at each side, so a long one fills columns 1 to 30 of its 32; the
    // width check cuts it at the picture's edge.
    for (int y = 4; y < kGround; ++y)
      for (int x = 1; x < length * kPlacePixels - 1 && static_cast<int>(i) * kPlacePixels + x < image.width; ++x)
        paint(static_cast<int>(i) * kPlacePixels + x, y, rgb);
  }
  return image;
}

void RegisterRoadBuilder(engine::Registry& r) {
  // The objects named by the first four fields may be missing or destroyed, so the code above
  // checks each for null before using it.
  r.Register<RoadBuilder, MgrScene>("RoadBuilder")
      .Field("_Places", &RoadBuilder::places_)
      .Field("_Flag", &RoadBuilder::flag_)
      .Field("_Road", &RoadBuilder::road_)
      .Field("_Tray", &RoadBuilder::tray_)
      .Field("_PlaceWidth", &RoadBuilder::placeWidth_)
      .State("m_Saves", &RoadBuilder::m_Saves)
      .State("m_Leaving", &RoadBuilder::m_Leaving);
}

}  // namespace game
