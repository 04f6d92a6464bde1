// Small component types that the content tests place from JSON.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/loader.h"
#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace test {

// Two behaviours with defaulted fields, and a function that binds those fields to string keys in
// the shared registry. The bindings exist only once RegisterTestComponents has run, so it must
// come before any lookup that relies on them.
struct TestWheel final : engine::Behaviour {
  float speed_ = 1;
  int m_Turns = 0;
};

struct TestCarModel final : engine::Behaviour {
  // Values run from 0 by position and the table in RegisterTestComponents repeats them by hand, so
  // "prop" is 2 in both; reordering one means changing the other.
  enum class Kind { Rocket, Smoke, prop, Toplight };
  int id_ = 0;
  std::string name_;
  bool roof_ = false;
  Kind type_ = Kind::Rocket;
  engine::Vec2 gCenter_;
  engine::Color tint_;
  engine::WeakRef<engine::GameObject> leftWheel_;
  engine::WeakRef<TestWheel> rightWheel_;
  std::vector<engine::WeakRef<engine::GameObject>> slots_;
  engine::WeakRef<engine::GameObject> self_;
  std::shared_ptr<engine::Prefab> spare_;
  int mask_ = 0;
  // Has no registered key; Awake adds one per call, so 1 means it ran exactly once.
  int awakeCount = 0;
  void Awake() override { ++awakeCount; }
};

inline void RegisterTestComponents() {
  using engine::Registry;
  // Keys are separate from member names: renaming speed_ can leave "_Speed" unchanged.
  Registry::Instance().Register<TestWheel>("TestWheel").Field("_Speed", &TestWheel::speed_).State("m_Turns", &TestWheel::m_Turns);
  Registry::Instance()
      .Register<TestCarModel>("TestCarModel")
      .Field("_ID", &TestCarModel::id_)
      .Field("_Name", &TestCarModel::name_)
      .Field("_Roof", &TestCarModel::roof_)
      .Enum("_Type", &TestCarModel::type_, {{"Rocket", 0}, {"Smoke", 1}, {"prop", 2}, {"Toplight", 3}})
      .Field("_GCenter", &TestCarModel::gCenter_)
      .Field("_Tint", &TestCarModel::tint_)
      .Field("_LeftWheel", &TestCarModel::leftWheel_)
      .Field("_RightWheel", &TestCarModel::rightWheel_)
      .Field("_Slots", &TestCarModel::slots_)
      .Field("_Self", &TestCarModel::self_)
      .Field("_Spare", &TestCarModel::spare_)
      .LayerMask("_Mask", &TestCarModel::mask_);
}

}  // namespace test
