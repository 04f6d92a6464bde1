/*
 * Runs HTTP transfers on worker threads with libcurl and delivers their results on the thread that
 * calls Poll. Get records a Job in m_jobs and queues it; a worker takes it, Perform fills in its
 * result, and the job moves to m_finished, where Poll collects it. m_mutex guards the queue, the
 * finished list and the stop flag, while m_jobs is used without a lock and so belongs to the main
 * thread. During a transfer, progress and cancellation cross threads through the job's atomics. A
 * finished job whose id has left m_jobs was cancelled and is dropped.
 */
#include "engine/net/web_download.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>

#include "engine/core/log.h"
#include "engine/storage/atomic_writer.h"

namespace engine {

// Held by shared_ptr, so a worker can go on using a job after Cancel has erased it from m_jobs.
struct WebDownloader::Job {
  uint64_t id = 0;
  uint64_t sequence = 0;
  DownloadRequest request;
  std::string caFile;     // certificates to trust instead of the system's
  DownloadResult result;  // written by the worker, read by Poll after it is finished
  std::atomic<bool> cancelled{false};
  std::atomic<uint64_t> received{0};
  std::atomic<uint64_t> total{0};
  uint64_t reportedReceived = 0;  // main thread only
  bool tooLarge = false;          // worker only
  uint64_t bodyBytes = 0;         // worker only
  std::unique_ptr<AtomicFileWriter> file;  // worker only: the body's file, when asked for
};

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Called by curl for each piece of the body; returning anything but n makes curl abort. The limit
// is tested before storing, so with a limit of 100 and 80 bytes held, a piece of 30 is refused
// whole. This also catches bodies whose length was not announced.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<WebDownloader::Job*>(user);
  const size_t n = size * count;
  if (job->bodyBytes + n > job->request.maxBytes) {
    job->tooLarge = true;
    return 0;  // aborts the transfer
  }
  if (job->file) {
    if (!job->file->Write({reinterpret_cast<const uint8_t*>(data), n})) return 0;
  } else {
    job->result.body.insert(job->result.body.end(), data, data + n);
  }
  job->bodyBytes += n;
  job->received.store(job->bodyBytes);
  return n;
}

// A non-zero return makes curl abort, which is how Cancel and the destructor stop a running
// transfer. A total of 0 means the length is not known yet and is not stored.
int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
  auto* job = static_cast<WebDownloader::Job*>(user);
  if (total > 0) job->total.store(static_cast<uint64_t>(total));
  return job->cancelled.load() ? 1 : 0;
}

// Runs one job to its end on the worker's reused handle. The reset clears the previous job's
// options but keeps open connections for reuse. Success is defined by result.error still being
// empty at the end.
void Perform(CURL* curl, WebDownloader::Job& job) {
  const DownloadRequest& request = job.request;
  DownloadResult& result = job.result;
  char errors[CURL_ERROR_SIZE] = {};
  curl_easy_reset(curl);
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A server may move a plain transfer on to https, never a secure one back to http, and
  // nothing ever onto a file or another scheme.
  const bool secure = StartsWithNoCase(request.url, "https://");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  if (!job.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, job.caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // Without this, curl may use signals for timeouts, which does not work reliably in a program
  // with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  // Connecting gets at most 10 seconds of the whole allowance: a timeout of 30000 ms gives 10000
  // here, one of 4000 gives 4000.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(std::min<int64_t>(request.timeout.count(), 10000)));
  // Refuses a body whose announced length is too large before it is transferred; OnBody enforces
  // the same limit on what really arrives.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &job);
  // Progress calls are off by default; without this line OnProgress would not run and cancelling
  // could not interrupt a transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &job);
  if (request.headOnly) curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  if (!request.toFile.empty() && !request.headOnly) {
    job.file = std::make_unique<AtomicFileWriter>(request.toFile);
    // Opened before the transfer, so a target that cannot be written fails without any network
    // traffic.
    if (!job.file->Open()) {
      result.error = job.file->error();
      job.file.reset();
      return;
    }
  }

  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.httpStatus);

  const std::string detail = errors[0] != '\0' ? errors : curl_easy_strerror(code);
  // The specific causes come before the general code: when OnBody refuses a piece, curl reports
  // just a write error, and tooLarge or the file's own error tells why.
  if (job.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.error = "response larger than " + std::to_string(request.maxBytes) + " bytes";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    result.error = "timed out after " + std::to_string(request.timeout.count()) + " ms";
  } else if (code == CURLE_COULDNT_CONNECT) {
    result.error = "could not connect: " + detail;
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    // The address itself was checked before: only a redirect gets here.
    result.error = secure ? "refused redirect (a transfer begun on https stays on https): " + detail
                          : "refused redirect (only to http or https): " + detail;
  } else if (job.file && !job.file->error().empty()) {
    result.error = job.file->error();
  } else if (code != CURLE_OK) {
    result.error = detail;
  } else if (result.httpStatus >= 400 && !request.headOnly) {
    // A HEAD request skips this test, so a 404 still counts as reachable for CheckReachable.
    result.error = "HTTP " + std::to_string(result.httpStatus);
  }
  // Committed only when nothing failed, including the HTTP status, so the page sent with a 404
  // does not replace an older file.
  if (result.error.empty() && job.file && !job.file->Commit()) result.error = job.file->error();
  if (job.file) job.file->Abandon();  // after a failure the older file stays
  job.file.reset();
  result.ok = result.error.empty();
  if (!result.ok) result.body.clear();
}

// A body that went to a file but is never delivered (the request was dropped after it had
// arrived) is removed again: nobody would ever take it.
void DropFile(WebDownloader::Job& job) {
  // A failed request left no new file to remove. Clearing ok below makes a second call do nothing.
  if (!job.result.ok || job.request.toFile.empty()) return;
  std::error_code ec;
  std::filesystem::remove(job.request.toFile, ec);
  job.result.ok = false;
}

}  // namespace

bool IsAllowedDownloadUrl(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

// curl's global setup must run once before any handle is made, however many downloaders exist. The
// threads start in the body, when all members that WorkerLoop uses are initialised; at least one
// is started even for 0 workers.
WebDownloader::WebDownloader(int workers) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  for (int i = 0; i < std::max(1, workers); ++i) m_workers.emplace_back([this] { WorkerLoop(); });
}

WebDownloader::~WebDownloader() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set under the mutex so that a worker about to sleep cannot miss it.
    m_stopping = true;
  }
  for (auto& [id, job] : m_jobs) job->cancelled.store(true);
  m_wake.notify_all();
  for (std::thread& worker : m_workers) worker.join();
  // The workers have been joined, so m_finished can be read without the lock.
  for (const auto& job : m_finished) DropFile(*job);
}

uint64_t WebDownloader::Get(DownloadRequest request) {
  auto job = std::make_shared<Job>();
  job->id = ++m_nextId;
  job->result.id = job->id;
  job->result.url = request.url;
  job->request = std::move(request);
  job->caFile = m_caFile.string();
  m_jobs[job->id] = job;

  std::lock_guard<std::mutex> lock(m_mutex);
  if (!IsAllowedDownloadUrl(job->request.url)) {
    job->result.error = "refused address (only http and https are downloaded): " + job->request.url;
    // A refused address takes the normal way through Poll, so the caller has the id before its
    // callback runs.
    m_finished.push_back(job);
    return job->id;
  }
  job->sequence = ++m_nextSequence;
  m_queue.push_back(job);
  m_wake.notify_one();
  return job->id;
}

uint64_t WebDownloader::CheckReachable(std::string url, std::chrono::milliseconds timeout,
                                       std::function<void(bool)> done) {
  DownloadRequest request;
  request.url = std::move(url);
  request.timeout = timeout;
  request.headOnly = true;
  request.priority = 1000;  // small and usually asked for before anything else
  request.done = [done = std::move(done)](const DownloadResult& result) {
    if (done) done(result.ok);
  };
  return Get(std::move(request));
}

// Covers each stage a job can be in: a queued one is removed below, a running one sees the flag in
// OnProgress, and a finished one is dropped by Poll because its id is gone. An unknown or already
// delivered id does nothing.
void WebDownloader::Cancel(uint64_t id) {
  auto it = m_jobs.find(id);
  if (it == m_jobs.end()) return;
  it->second->cancelled.store(true);
  m_jobs.erase(it);
  std::lock_guard<std::mutex> lock(m_mutex);
  std::erase_if(m_queue, [id](const auto& job) { return job->id == id; });
}

void WebDownloader::WorkerLoop() {
  // One handle per worker, because a curl handle must not be used by two threads at once. If it
  // cannot be made, the worker still takes jobs and fails them, so their callbacks run.
  CURL* curl = curl_easy_init();
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
      if (m_stopping) break;
      // The smallest element is the one to start first: higher priority, then lower sequence. A
      // reachability check at 1000 overtakes waiting downloads at 0. The wait above guarantees a
      // non-empty queue.
      auto best = std::min_element(m_queue.begin(), m_queue.end(), [](const auto& a, const auto& b) {
        if (a->request.priority != b->request.priority)
          return a->request.priority > b->request.priority;
        return a->sequence < b->sequence;
      });
      job = *best;
      m_queue.erase(best);
    }
    if (!job->cancelled.load()) {
      if (curl == nullptr)
        job->result.error = "could not start a transfer";
      else
        Perform(curl, *job);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Cancelled jobs are passed on too; Poll sorts them out.
    m_finished.push_back(std::move(job));
  }
  if (curl != nullptr) curl_easy_cleanup(curl);
}

void WebDownloader::Poll() {
  std::vector<std::shared_ptr<Job>> finished;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Taken out under the lock and handled without it: callbacks may call Get or Cancel, which
    // lock the same mutex and would deadlock. Swapping before the progress pass also lets a
    // finished job report its last bytes before its done callback.
    finished.swap(m_finished);
  }
  // Progress first, from a snapshot: callbacks may add or cancel requests.
  std::vector<std::shared_ptr<Job>> running;
  for (auto& [id, job] : m_jobs) running.push_back(job);
  for (const auto& job : running) {
    const uint64_t received = job->received.load();
    // Reports only when the count has changed. The flag is tested again because an earlier
    // callback in this loop may have cancelled this job.
    if (received != job->reportedReceived && job->request.progress && !job->cancelled.load()) {
      job->reportedReceived = received;
      job->request.progress(received, job->total.load());
    }
  }
  for (const auto& job : finished) {
    auto it = m_jobs.find(job->id);
    if (it == m_jobs.end() || job->cancelled.load()) {  // cancelled meanwhile
      DropFile(*job);
      continue;
    }
    // Erased before the callback, so inside done the request no longer counts as outstanding and
    // cancelling its id has no effect.
    m_jobs.erase(it);
    if (!job->result.ok)
      Log::Warning("Download failed: " + job->request.url + ": " + job->result.error);
    if (job->request.done) job->request.done(job->result);
  }
}

}  // namespace engine
