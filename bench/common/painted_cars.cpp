/*
 * Recolours each body's texture by arithmetic on pixel position and car number, with no
 * randomness, then saves the picture with its car through the game's own data record.
 */
#include "bench/common/painted_cars.h"

#include <memory>
#include <string>
#include <typeinfo>

#include "bench/common/game_start.h"
#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "game/core/managers.h"
#include "game/records/car_data.h"
#include "game/records/mgr_data.h"
#include "game/workshop/body_picture.h"

namespace bench {

void SavePaintedCars(const char* contentRoot, const char* dataDir, int count) {
  auto engine = StartGame(contentRoot, dataDir);
  game::MgrData* data = game::Mgr::Data();
  engine->Frame(1.0f / 60.0f);  // the store reads its (empty) list
  for (int i = 0; i < count; ++i) {
    const int body = i % 4;
    std::string error;
    auto blank = std::dynamic_pointer_cast<engine::Texture>(
        engine::Resources::Load(typeid(engine::Texture), "Textures/car/body" + std::to_string(body), error));
    // A body whose texture does not load yields no car.
    if (!blank) continue;
    engine::Image picture = game::TextureToImage(*blank);
    // Stripes of the child's colours over the body, where the body has paint.
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
        if (p[3] == 0) continue;
        // Bands 23 pixels wide, slanting one pixel left every three rows: x 100, y 30, car 1 gives
        // 127 / 23 = 5, so stripe 0.
        const int stripe = (x + y / 3 + 17 * i) / 23 % 5;
        // The cast wraps sums past 255: red 255 in stripe 4 gives 212 + 160 = 372, stored as 116.
        p[0] = static_cast<uint8_t>(p[0] * (stripe + 1) / 6 + 40 * stripe);
        p[1] = static_cast<uint8_t>(p[1] / (stripe + 1) + 7 * i);
        p[2] = static_cast<uint8_t>((p[2] + 50 * stripe + (x ^ y) % 7) & 0xFF);
      }
    auto car = std::make_shared<game::CarData>(body);
    // The two wheels always differ: car 5 gets 2 and 0.
    car->leftWheelID_ = i % 3;
    car->rightWheelID_ = (i + 1) % 3;
    car->topLightID_ = i % 2;
    car->rockets_.push_back({0, {0.6f, 0.3f, 0}, {}, 5});
    car->props_.push_back({i % 2, {-0.4f, 0.5f, 0}, {}, 4});
    data->car_ = car;
    data->SaveCar(picture);
  }
  engine.reset();
  engine::Resources::Reset();
}

}  // namespace bench
