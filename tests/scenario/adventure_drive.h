// What the adventures' scenarios share: reading a run's dumps (objects by path, a component's
// fields, the car) and the scripts of a child's finger held right of the car, lifted now and
// then, with what the props did by each dump.
#pragma once

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace test {

// Every object of a dump by its path.
inline std::map<std::string, const nlohmann::json*> ByPath(const nlohmann::json& dump) {
  std::map<std::string, const nlohmann::json*> out;
  for (const auto& scene : dump["scenes"])
    for (const auto& o : scene["objects"]) out[o["path"]] = &o;
  return out;
}

// The fields of an object's first component of `type`, or null.
inline const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
  for (const auto& c : object["components"])
    if (c["type"] == type) return &c["fields"];
  return nullptr;
}

inline const nlohmann::json* TheCar(const std::map<std::string, const nlohmann::json*>& objects) {
  for (const auto& [path, o] : objects)
    if (Component(*o, "Car")) return o;
  return nullptr;
}

// Particles alive in a firework and its bursts.
inline int Sparks(const std::map<std::string, const nlohmann::json*>& objects, const std::string& firework) {
  int sparks = 0;
  for (const auto& [path, o] : objects)
    if (path.rfind(firework + "/", 0) == 0)
      if (const nlohmann::json* p = Component(*o, "ParticleSystem")) sparks += (*p)["particleCount"].get<int>();
  return sparks;
}

// Where the props under `root` that the car moves or eats rest before it reaches them: coins,
// boxes and tethered parts.
inline std::map<std::string, std::vector<double>> RestingProps(const nlohmann::json& dump,
                                                               const std::string& root = "Props/") {
  std::map<std::string, std::vector<double>> rest;
  for (const auto& [path, o] : ByPath(dump)) {
    const bool tethered = (*o)["tag"] == "Tether";
    if (path.rfind(root, 0) == 0 && (Component(*o, "Coin") || Component(*o, "Box") || tethered))
      rest[path] = {(*o)["position"][0].get<double>(), (*o)["position"][1].get<double>()};
  }
  return rest;
}

// The props that have answered the car by the moment of a dump: eaten coins, knocked boxes,
// swinging tethered parts (all of `rest`), flying dandelions and sparkling fireworks under `root`.
inline std::set<std::string> Answered(const std::map<std::string, const nlohmann::json*>& objects,
                                      const std::map<std::string, std::vector<double>>& rest,
                                      const std::string& root = "Props/") {
  std::set<std::string> out;
  for (const auto& [path, at] : rest) {
    auto it = objects.find(path);
    if (it == objects.end()) {
      out.insert(path);  // eaten
      continue;
    }
    const nlohmann::json& o = *it->second;
    if (std::hypot(o["position"][0].get<double>() - at[0], o["position"][1].get<double>() - at[1]) > 0.2)
      out.insert(path);
  }
  for (const auto& [path, o] : objects) {
    if (path.rfind(root, 0) != 0) continue;
    if (const nlohmann::json* d = Component(*o, "Dandelion"); d && !(*d)["m_CanFly"].get<bool>()) out.insert(path);
    if (Component(*o, "Firework") && Sparks(objects, path) > 0) out.insert(path);
  }
  return out;
}

// The way a child plays: the finger goes down right of the car, is lifted every `liftEvery`
// seconds and put down again; the scene is dumped every second (t1.json, t2.json, ...).
inline std::string ChildsDrive(int seconds, int liftEvery = 6) {
  std::string script = "wait-until @Car 5\nwait 1.5\ndown 0.95 0.5\n";
  for (int s = 1; s <= seconds; ++s) {
    script += s % liftEvery == 0 ? "up\nwait 0.3\ndown 0.95 0.5\nwait 0.7\n" : "wait 1\n";
    script += "dump t" + std::to_string(s) + ".json\n";
  }
  return script + "wait-scene newcar 30\nup\nquit\n";
}

// A finger that first lifts after `first` seconds, then every `every` seconds for a moment.
struct Rhythm {
  int body;
  double first, every;
};

// The script of that finger for about `seconds` of driving, ending in the garage.
inline std::string FingerAtRhythm(const Rhythm& r, double seconds = 45) {
  std::string script = "wait-until @Car 5\nwait 1.5\ndown 0.95 0.5\nwait " + std::to_string(r.first) + "\n";
  for (double t = r.first; t < seconds; t += r.every + 0.3)
    script += "up\nwait 0.3\ndown 0.95 0.5\nwait " + std::to_string(r.every) + "\n";
  return script + "wait-scene newcar 60\nup\nquit\n";
}

}  // namespace test
