// Background downloads over the network (promotion list and pictures, packages from a web
// address): http and https only; local files are read through the file layer instead.
// Transfers run on worker threads; results reach the game only on the main thread,
// through Poll(), which the frame loop calls once per frame.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

inline constexpr size_t kDefaultMaxDownloadBytes = 8u << 20;

struct DownloadResult {
  uint64_t id = 0;
  std::string url;
  bool ok = false;
  long httpStatus = 0;   // 0 for transport failures
  std::string error;     // empty when ok
  std::vector<uint8_t> body;  // empty when the request wrote to a file
  std::string Text() const { return std::string(body.begin(), body.end()); }
};

struct DownloadRequest {
  std::string url;             // http:// or https:// only
  int priority = 0;            // higher starts first; equal ones in order of request
  std::chrono::milliseconds timeout{30000};  // the whole transfer
  size_t maxBytes = kDefaultMaxDownloadBytes;  // longer bodies fail, announced or not
  bool headOnly = false;       // ask without the body (reachability)
  // When set, the body goes to this file as it arrives instead of into memory, under the same
  // limit; the file appears whole (temporary file, flush, rename) only when the request succeeds,
  // otherwise an older file there stays as it was. A file of the caller's own: when the request
  // is dropped (Cancel, or the downloader ends) after its body arrived, the file is removed.
  std::filesystem::path toFile;
  std::function<void(const DownloadResult&)> done;
  std::function<void(uint64_t received, uint64_t total)> progress;  // total 0 if unknown
};

// True for http:// and https:// addresses (scheme case ignored).
bool IsAllowedDownloadUrl(std::string_view url);

class WebDownloader final {
 public:
  explicit WebDownloader(int workers = 2);
  ~WebDownloader();  // stops transfers in flight; undelivered results are dropped
  WebDownloader(const WebDownloader&) = delete;
  WebDownloader& operator=(const WebDownloader&) = delete;

  // Queues a request; its `done` runs exactly once from a later Poll() (also for refused
  // addresses), unless cancelled. Returns the id for Cancel(). A transfer begun on https
  // follows redirects on https only; one begun on http may go on to http or https.
  uint64_t Get(DownloadRequest request);
  // Drops a request: it stops if running and its callbacks are not called.
  void Cancel(uint64_t id);
  // Main thread: delivers progress and finished requests to their callbacks; failures
  // are also logged as warnings.
  void Poll();
  // Certificates to trust instead of the system's for the requests queued after this call
  // (a private server's own authority; the tests' local https server). Empty: the system's.
  void SetTrustedCertificates(std::filesystem::path file) { m_caFile = std::move(file); }

  // Requests not yet delivered.
  size_t Outstanding() const { return m_jobs.size(); }

  // Whether the server answers at all, any HTTP status counting as reachable.
  uint64_t CheckReachable(std::string url, std::chrono::milliseconds timeout,
                          std::function<void(bool reachable)> done);

  struct Job;

 private:
  void WorkerLoop();

  std::vector<std::thread> m_workers;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stopping = false;                       // guarded by m_mutex
  std::vector<std::shared_ptr<Job>> m_queue;     // guarded by m_mutex
  std::vector<std::shared_ptr<Job>> m_finished;  // guarded by m_mutex
  std::map<uint64_t, std::shared_ptr<Job>> m_jobs;  // main thread only
  uint64_t m_nextId = 0;                         // main thread only
  std::filesystem::path m_caFile;                // main thread only
  uint64_t m_nextSequence = 0;                   // guarded by m_mutex
};

}  // namespace engine
