// A behaviour that writes each callback it receives into a shared journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace test {

class Recorder : public engine::Behaviour {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label;
  bool recordFixed = false;  // fixed steps fall between frames unevenly; most tests leave them out
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onStart;
  std::function<void(Recorder&)> onDestroy;

  void Note(const char* what) {
    if (journal) journal->push_back(label + ":" + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void FixedUpdate() override {
    if (recordFixed) Note("FixedUpdate");
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy(*this);
  }
};

// Adds a recorder; its Awake lands in the journal as it is added.
inline Recorder* AddRecorder(engine::GameObject* o, std::vector<std::string>& journal, std::string label) {
  // Added off the journal first so that the label is set before Awake runs.
  auto owned = std::make_unique<Recorder>();
  owned->journal = &journal;
  owned->label = std::move(label);
  return static_cast<Recorder*>(o->AddComponent(std::move(owned)));
}

}  // namespace test
