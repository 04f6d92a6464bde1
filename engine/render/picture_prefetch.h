// Pictures and templates of the next scene, made ready while the old scene fades out.
//
// PrefetchScene(name) walks the scene file and the templates it names for picture names;
// pictures already in memory are held so that the clean-up between scenes does not free
// them, the others are read (on the main thread, through the content sources) and handed
// to a few worker threads that only turn PNG bytes into pixels in a texture's row order,
// so that the main thread takes a finished picture without copying it. The texture loader
// takes a finished picture instead of decoding it again; a picture no worker has started is
// decoded where it is needed, one a worker is decoding is waited for. A change that loads
// its scene at once (no fade to hide behind) thus has its pictures decoded side by side
// with the main thread's own work on them. Once every picture is
// decoded, the templates are loaded and held, a few each frame, so that the scene's own
// load finds them ready instead of building them all in its one frame.
//
// Only plain bytes and pixels cross the threads: a worker touches no engine object and
// no content source. Reading, walking and template loads run on the main thread within a
// small budget per frame; what is left over is dropped a second after the scene arrived.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/image/image.h"
#include "engine/render/texture.h"

namespace engine {

class PicturePrefetch final : public Subsystem {
 public:
  // The current engine's, added on first use.
  static PicturePrefetch& Get();
  // The current engine's when it has one; null otherwise (no engine, or never used).
  static PicturePrefetch* Find();
  PicturePrefetch();
  ~PicturePrefetch() override;

  // Starts on the pictures of scenes/<name>.json; forgets what an earlier call left,
  // unless that call was for the same scene from the same scene on screen (a scene that
  // prepares the next one early, and then loads it), which goes on where it is.
  void PrefetchScene(const std::string& name);
  // The texture of a prefetched picture, or null when the caller must load it itself.
  std::shared_ptr<Texture> Take(const std::string& textureName);

  // What is known and not yet taken: pictures held from memory, decoded, still to come.
  int heldCount() const { return static_cast<int>(m_held.size()); }
  int heldTemplateCount() const { return static_cast<int>(m_heldTemplates.size()); }
  int decodedCount();
  bool idle();  // nothing left to read, decode or load

  void BeginFrame() override;

 private:
  struct Job {
    std::string name;
    std::vector<uint8_t> png;
  };
  enum class State { Queued, Decoding, Done };
  struct Slot {
    State state = State::Queued;
    // Rows from the bottom, as the texture keeps them; empty when Done and the bytes
    // were no usable picture.
    int width = 0, height = 0;
    std::vector<Color32> pixels;
  };

  void Work();
  // Decodes the largest waiting picture (or the one named `only`) with `lock` released
  // meanwhile; false when none waits.
  bool DecodeNext(std::unique_lock<std::mutex>& lock, const std::string& only);
  void Forget();
  struct Read {
    std::string file;
    std::string picture;  // the texture name of a PNG file; empty for a JSON file to walk
    std::string templateName;  // the template a walked file holds; empty for the scene
  };
  void Visit(const std::string& text);  // names in one JSON file: templates to walk, pictures to fetch
  void Consider(const std::string& name);
  void Queue(std::string name, const std::string& bytes);
  bool Decoded();  // every queued picture is done

  // Main thread only.
  std::string m_scene;
  const Scene* m_sceneBefore = nullptr;   // on screen when the prefetch began
  std::deque<Read> m_toRead;
  std::set<std::string> m_seen;           // names already considered
  std::map<std::string, std::shared_ptr<Texture>> m_held;
  std::deque<std::string> m_templates;     // walked, to be loaded once the pictures are decoded
  std::vector<std::shared_ptr<Asset>> m_heldTemplates;
  int m_framesSinceArrival = -1;

  // Shared with the worker, under m_mutex.
  std::mutex m_mutex;
  std::condition_variable m_wake, m_finished;
  std::deque<Job> m_jobs;
  std::map<std::string, Slot> m_slots;
  bool m_stop = false;
  std::vector<std::thread> m_workers;
};

}  // namespace engine
