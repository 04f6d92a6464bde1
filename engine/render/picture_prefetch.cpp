#include "engine/render/picture_prefetch.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/image/png.h"

namespace engine {

namespace {

constexpr auto kReadBudget = std::chrono::milliseconds(2);  // of main-thread reading per frame
constexpr int kKeepFrames = 60;                              // leftovers kept after the scene arrived

// Keys whose values name no asset.
bool NamesNoAsset(const std::string& key) {
  return key == "name" || key == "tag" || key == "layer" || key == "type" || key == "scene";
}

void Strings(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    out.push_back(j.get<std::string>());
  } else if (j.is_array()) {
    for (const auto& e : j) Strings(e, out);
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!NamesNoAsset(it.key())) Strings(it.value(), out);
  }
}

}  // namespace

PicturePrefetch& PicturePrefetch::Get() {
  Engine& engine = Engine::Current();
  if (auto* existing = engine.GetSubsystem<PicturePrefetch>()) return *existing;
  return *engine.AddSubsystem(std::make_unique<PicturePrefetch>());
}

PicturePrefetch* PicturePrefetch::Find() {
  return Engine::HasCurrent() ? Engine::Current().GetSubsystem<PicturePrefetch>() : nullptr;
}

namespace {

// Decoders beside the main thread: a phone has four to eight cores, and the main thread
// and the sound mixer keep theirs.
int WorkerCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores >= 6 ? 3 : cores >= 4 ? 2 : 1;
}

}  // namespace

PicturePrefetch::PicturePrefetch() {
  for (int i = 0; i < WorkerCount(); ++i) m_workers.emplace_back([this] { Work(); });
}

PicturePrefetch::~PicturePrefetch() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  for (std::thread& worker : m_workers) worker.join();
}

bool PicturePrefetch::DecodeNext(std::unique_lock<std::mutex>& lock, const std::string& only) {
  // The largest picture first: it takes longest, and the small ones fill in beside it.
  auto next = m_jobs.end();
  for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it)
    if ((only.empty() || it->name == only) && (next == m_jobs.end() || it->png.size() > next->png.size())) next = it;
  if (next == m_jobs.end()) return false;
  Job job = std::move(*next);
  m_jobs.erase(next);
  auto slot = m_slots.find(job.name);
  if (slot == m_slots.end() || slot->second.state != State::Queued) return true;  // forgotten or taken
  slot->second.state = State::Decoding;
  lock.unlock();
  Slot done{State::Done};
  if (std::optional<Image> image = DecodePng(job.png, Texture::kMaxSide)) {
    done.pixels = Texture::RowsFromBottom(*image);
    if (!done.pixels.empty()) {
      done.width = image->width;
      done.height = image->height;
    }
  }
  lock.lock();
  // The slot may have been forgotten, or forgotten and asked for anew, meanwhile.
  slot = m_slots.find(job.name);
  if (slot != m_slots.end() && slot->second.state == State::Decoding) slot->second = std::move(done);
  m_finished.notify_all();
  return true;
}

void PicturePrefetch::Work() {
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [&] { return m_stop || !m_jobs.empty(); });
    if (m_stop) return;
    DecodeNext(lock, {});
  }
}

void PicturePrefetch::Forget() {
  m_scene.clear();
  m_toRead.clear();
  m_seen.clear();
  m_held.clear();
  m_templates.clear();
  m_heldTemplates.clear();
  m_framesSinceArrival = -1;
  std::lock_guard lock(m_mutex);
  m_jobs.clear();
  m_slots.clear();
}

void PicturePrefetch::PrefetchScene(const std::string& name) {
  // Asked again for the scene it is already preparing, from the same scene: it goes on.
  if (!m_scene.empty() && name == m_scene && m_sceneBefore == &Engine::Current().activeScene()) return;
  Forget();
  m_scene = name;
  m_sceneBefore = &Engine::Current().activeScene();
  m_toRead.push_back({"scenes/" + name + ".json", {}, {}});
}

void PicturePrefetch::Visit(const std::string& text) {
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return;  // the loader reports broken files; here they only fetch nothing
  std::vector<std::string> names;
  Strings(doc, names);
  for (const std::string& n : names) Consider(n);
}

void PicturePrefetch::Consider(const std::string& name) {
  if (!m_seen.insert(name).second) return;
  const std::string base = name.substr(0, name.find('#'));
  if (base.empty() || !Resources::IsSafeName(base)) return;
  // A template named by path ("Prefabs/Wheel0") or by the bare name templates are made by.
  for (const std::string& templateName : {base, "Prefabs/" + base}) {
    const std::string file = "resources/" + templateName + ".json";
    if (m_seen.insert(file).second && Resources::FileExists(file)) m_toRead.push_back({file, {}, templateName});
  }
  if (m_held.count(base) || !m_seen.insert("picture:" + base).second) return;
  if (auto cached = std::dynamic_pointer_cast<Texture>(Resources::Cached(typeid(Texture), base))) {
    m_held[base] = std::move(cached);  // in memory: kept through the clean-up, not decoded again
    return;
  }
  const std::string file = "resources/" + base + ".png";
  if (Resources::FileExists(file)) m_toRead.push_back({file, base, {}});
}

void PicturePrefetch::Queue(std::string name, const std::string& bytes) {
  {
    std::lock_guard lock(m_mutex);
    if (m_slots.count(name)) return;
    m_slots[name] = Slot{};
    m_jobs.push_back({std::move(name), std::vector<uint8_t>(bytes.begin(), bytes.end())});
  }
  m_wake.notify_one();
}

std::shared_ptr<Texture> PicturePrefetch::Take(const std::string& textureName) {
  if (auto held = m_held.find(textureName); held != m_held.end()) {
    auto texture = std::move(held->second);
    m_held.erase(held);
    return texture;
  }
  std::unique_lock lock(m_mutex);
  auto slot = m_slots.find(textureName);
  if (slot == m_slots.end()) return nullptr;
  // Not begun: decoded here, from the bytes already read. Begun: the main thread decodes
  // what no worker has started while it waits, as the scene needs those next.
  if (slot->second.state == State::Queued) DecodeNext(lock, textureName);
  for (;;) {
    slot = m_slots.find(textureName);
    if (slot == m_slots.end() || slot->second.state == State::Done) break;
    if (!DecodeNext(lock, {})) m_finished.wait(lock);
  }
  if (slot == m_slots.end()) return nullptr;
  Slot done = std::move(slot->second);
  m_slots.erase(slot);
  lock.unlock();
  if (done.pixels.empty()) return nullptr;  // the loader decodes it again and reports what is wrong
  auto texture = std::make_shared<Texture>(1, 1, /*streaming=*/false);
  texture->name = textureName;
  return texture->AdoptPixels(done.width, done.height, std::move(done.pixels)) ? texture : nullptr;
}

int PicturePrefetch::decodedCount() {
  std::lock_guard lock(m_mutex);
  int n = 0;
  for (auto& [name, slot] : m_slots) n += slot.state == State::Done ? 1 : 0;
  return n;
}

bool PicturePrefetch::Decoded() {
  std::lock_guard lock(m_mutex);
  for (auto& [name, slot] : m_slots)
    if (slot.state != State::Done) return false;
  return true;
}

bool PicturePrefetch::idle() {
  return m_toRead.empty() && m_templates.empty() && Decoded();
}

void PicturePrefetch::BeginFrame() {
  if (m_scene.empty()) return;
  Scene& active = Engine::Current().activeScene();
  if (&active != m_sceneBefore && active.name() == m_scene) {
    if (++m_framesSinceArrival >= kKeepFrames) {
      Forget();
      return;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  while (!m_toRead.empty() && std::chrono::steady_clock::now() - start < kReadBudget) {
    Read read = std::move(m_toRead.front());
    m_toRead.pop_front();
    // A picture loaded meanwhile (the scene came before its turn) is not read again.
    if (!read.picture.empty() && Resources::Cached(typeid(Texture), read.picture)) continue;
    auto text = Resources::ReadFile(read.file);
    if (!text) continue;
    if (read.picture.empty()) {
      Visit(*text);
      if (!read.templateName.empty()) m_templates.push_back(std::move(read.templateName));
    } else {
      Queue(std::move(read.picture), *text);
    }
  }
  // Templates take their pictures as they load: they wait until the worker is done.
  if (!m_toRead.empty() || m_templates.empty() || !Decoded()) return;
  while (!m_templates.empty() && std::chrono::steady_clock::now() - start < kReadBudget) {
    std::string error;
    if (auto prefab = Resources::Load(typeid(Prefab), m_templates.front(), error))
      m_heldTemplates.push_back(std::move(prefab));  // a broken one is reported when the scene loads it
    m_templates.pop_front();
  }
}

}  // namespace engine
