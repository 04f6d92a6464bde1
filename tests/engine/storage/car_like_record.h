// A record shaped like the game's saved car (ints, a picture name, three lists of
// decorations with floats), for tests, fuzzing and benchmarks of the save package.
#pragma once

#include <string>
#include <vector>

#include "engine/storage/serializer.h"

namespace testrec {

// Takes 36 bytes when written: two 4-byte integers and seven 4-byte floats.
struct Decoration {
  int32_t id = 0;
  float pos[3] = {};
  float rot[4] = {0, 0, 0, 1};
  int32_t order = 0;
  bool operator==(const Decoration&) const = default;
};

struct Car {
  int32_t id = 0;
  std::string bodyName;
  int32_t leftWheel = 0;
  int32_t rightWheel = 0;
  int32_t topLight = -1;
  std::vector<Decoration> rockets;
  std::vector<Decoration> smokes;
  std::vector<Decoration> props;
  bool operator==(const Car&) const = default;
};

// Write and Read must visit the fields in the same order, because the data carries no tags; a
// swapped pair would load without an error but with wrong values.
class DecorationSerializer final : public engine::Serializer<Decoration> {
 public:
  void Write(engine::Writer& w, const Decoration& d) const override {
    w.I32(d.id);
    for (float v : d.pos) w.F32(v);
    for (float v : d.rot) w.F32(v);
    w.I32(d.order);
  }
  std::optional<Decoration> Read(engine::Reader& r) const override {
    Decoration d;
    d.id = r.I32();
    for (float& v : d.pos) v = r.F32();
    for (float& v : d.rot) v = r.F32();
    d.order = r.I32();
    // One check after the last field is enough: a failed Reader stays failed and returns zeros, so
    // an earlier failure still shows here.
    if (!r.Ok()) return std::nullopt;
    return d;
  }
};

class CarSerializer final : public engine::Serializer<Car> {
 public:
  void Write(engine::Writer& w, const Car& c) const override {
    w.I32(c.id);
    w.Text(c.bodyName);
    w.I32(c.leftWheel);
    w.I32(c.rightWheel);
    w.I32(c.topLight);
    engine::WriteList(w, c.rockets, m_decoration);
    engine::WriteList(w, c.smokes, m_decoration);
    engine::WriteList(w, c.props, m_decoration);
  }
  std::optional<Car> Read(engine::Reader& r) const override {
    Car c;
    c.id = r.I32();
    // A name has to fit this limit of 256 to load again; Write does not check it.
    c.bodyName = r.Text(256);
    c.leftWheel = r.I32();
    c.rightWheel = r.I32();
    c.topLight = r.I32();
    auto rockets = engine::ReadList(r, m_decoration);
    auto smokes = engine::ReadList(r, m_decoration);
    auto props = engine::ReadList(r, m_decoration);
    // The lists are moved into the car after all three have loaded, so a damaged record gives
    // nothing at all and not a car with some lists missing.
    if (!r.Ok() || !rockets || !smokes || !props) return std::nullopt;
    c.rockets = std::move(*rockets);
    c.smokes = std::move(*smokes);
    c.props = std::move(*props);
    return c;
  }

 private:
  DecorationSerializer m_decoration;
};

// `count` cars, each with `decorations` decorations spread over the three lists; every
// value depends on `seed`, so two lists made from different seeds differ everywhere.
inline std::vector<Car> MakeCars(int count, int decorations, int seed) {
  std::vector<Car> cars;
  for (int i = 0; i < count; ++i) {
    Car c;
    // The seed can be recovered as id / 1000 while i stays below 1000: seed 2 gives 2000, 2001 and
    // so on. The crash test reads the generation of a stored list this way.
    c.id = seed * 1000 + i;
    // 1000 + i % 9000 has four digits for any i from 0 up, so the names keep one length; car 0
    // gets 1000, car 8999 gets 9999, and car 9000 starts again at 1000.
    c.bodyName = "Body2024010112" + std::to_string(1000 + i % 9000).substr(0, 4) + ".png";
    c.leftWheel = i % 7;
    c.rightWheel = (i + seed) % 7;
    c.topLight = i % 3 == 0 ? -1 : i % 5;
    // k % 3 picks the list: 20 decorations give 7 rockets, 7 smokes and 6 props.
    for (int k = 0; k < decorations; ++k) {
      Decoration d;
      d.id = k + seed;
      d.pos[0] = 0.25f * k + seed;
      d.pos[1] = -0.5f * i;
      d.pos[2] = 0.01f * k;
      d.rot[2] = 0.7071f;
      d.rot[3] = 0.7071f;
      d.order = 10 + k;
      (k % 3 == 0 ? c.rockets : k % 3 == 1 ? c.smokes : c.props).push_back(d);
    }
    cars.push_back(std::move(c));
  }
  return cars;
}

}  // namespace testrec
