// The start-up brand splash: the maker's jingle in five sounds, the logo drops away,
// then the logo scene.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"

namespace engine {
class Registry;
}

namespace game {

class SplashScreen final : public engine::Behaviour {
 public:
  engine::WeakRef<engine::GameObject> BrandLogo;

  void Start() override;

 private:
  engine::Sequence IE_Splash();
};

void RegisterSplashScreen(engine::Registry& r);

}  // namespace game
