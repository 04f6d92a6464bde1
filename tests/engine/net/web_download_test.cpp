/*
 * Runs the downloader against a real local server, over http and https, and checks results, files
 * on disk, order and threads. A request handed to Get is carried out by a worker, but its
 * callbacks run only when the test's own thread calls Poll, so a test has to keep polling until
 * nothing is outstanding. One server is shared by the whole fixture suite, while each test or
 * Fetch call makes its own downloader. Failures are checked twice, in the result's error text and
 * in the captured log.
 */
#include "engine/net/web_download.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/engine/storage/log_capture.h"
#include "tests/engine/storage/temp_dir.h"
#include "tests/support/python_server.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// The test server script, started once for all the download tests (POSIX test host).
class TestServer final {
 public:
  TestServer() {
    char cert[1024] = {};
    // The script's first line carries the http port, the https port and the certificate path. The
    // width 1023 leaves room for the terminator in the buffer. If one of the three is missing,
    // both ports become 0, which SetUp turns into a failure.
    if (std::sscanf(m_server.firstLine().c_str(), "%d %d %1023s", &m_port, &m_securePort, cert) != 3)
      m_port = m_securePort = 0;
    // Without an https port the path stays empty, and the destructor then has nothing to remove.
    if (m_securePort != 0) m_cert = cert;
  }
  ~TestServer() {
    std::error_code ec;
    // The whole folder around the certificate goes, so the script must put it in a folder of its
    // own. The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!m_cert.empty()) std::filesystem::remove_all(m_cert.parent_path(), ec);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
  }
  // The same routes over TLS, with a certificate of its own (see Certificate()).
  std::string SecureUrl(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(m_securePort) + path;
  }
  int port() const { return m_port; }
  int securePort() const { return m_securePort; }
  const std::filesystem::path& Certificate() const { return m_cert; }

 private:
  test::PythonServer m_server{std::string(TOYCAR_TEST_DIR) + "/engine/net/test_server.py", {}};
  int m_port = 0;
  int m_securePort = 0;
  std::filesystem::path m_cert;
};

// A loopback port with nobody listening on it.
int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in addr is still 0, so the system picks a free one, and getsockname then reads which.
  // listen is never called, so connecting to that port is refused.
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

class WebDownloadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_server = new TestServer(); }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }
  // A failed assertion in SetUp keeps the test body from running, so no test builds addresses with
  // port 0.
  void SetUp() override { ASSERT_NE(s_server->port(), 0) << "test server did not start"; }

  // Polls like the frame loop until every request is delivered.
  void RunUntilIdle(WebDownloader& downloader, std::chrono::milliseconds limit = 15s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (downloader.Outstanding() > 0 && std::chrono::steady_clock::now() < end) {
      downloader.Poll();
      std::this_thread::sleep_for(2ms);
    }
    // An assertion in a helper leaves only the helper, so the caller goes on after a time-out with
    // the failure recorded.
    ASSERT_EQ(downloader.Outstanding(), 0u) << "downloads did not finish in time";
  }

  // Carries one request through to delivery and returns a copy of its result. The request is taken
  // by value, so a caller can change and reuse its own, and any done callback it had is replaced
  // here.
  DownloadResult Fetch(DownloadRequest request) {
    WebDownloader downloader;
    // The test server brings its own certificate, which the https cases need the downloader to
    // accept.
    downloader.SetTrustedCertificates(s_server->Certificate());
    DownloadResult got;
    int calls = 0;
    request.done = [&](const DownloadResult& r) {
      got = r;
      ++calls;
    };
    downloader.Get(std::move(request));
    RunUntilIdle(downloader);
    // Delivery must happen exactly once, for failures as well as successes.
    EXPECT_EQ(calls, 1);
    return got;
  }

  static TestServer* s_server;
  testrec::LogCapture log;
};

TestServer* WebDownloadTest::s_server = nullptr;

struct FetchCase {
  const char* name;
  std::string path;  // under the test server when it begins with '/', else a whole address
  std::chrono::milliseconds timeout;
  size_t maxBytes;
  bool ok;
  const char* bodyOrError;  // the body when ok, a piece of the error otherwise
};

TEST_F(WebDownloadTest, OutcomesAreReportedClearly) {
  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/text";
  // The limit is inclusive: 1000 bytes pass with a limit of 1000, and 1001 do not. An announced
  // size can be refused from the header, while an unannounced one has to be counted as it arrives,
  // so both ways are covered. 9000000 is just above the default of 8388608.
  const FetchCase cases[] = {
      {"success", "/text", 10s, kDefaultMaxDownloadBytes, true, "hello from the server"},
      {"not found", "/status/404", 10s, kDefaultMaxDownloadBytes, false, "HTTP 404"},
      {"server error", "/status/500", 10s, kDefaultMaxDownloadBytes, false, "HTTP 500"},
      {"timeout", "/slow?ms=3000", 300ms, kDefaultMaxDownloadBytes, false, "timed out after 300 ms"},
      {"oversize announced", "/big?n=9000000", 10s, kDefaultMaxDownloadBytes, false,
       "larger than 8388608 bytes"},
      {"oversize unannounced", "/stream?n=9000000", 10s, kDefaultMaxDownloadBytes, false,
       "larger than 8388608 bytes"},
      {"exactly at the limit", "/stream?n=1000", 10s, 1000, true, nullptr},
      {"one byte over a small limit", "/big?n=1001", 10s, 1000, false, "larger than 1000 bytes"},
      {"connection refused", refused, 10s, kDefaultMaxDownloadBytes, false, "could not connect"},
      {"scheme not allowed", "ftp://127.0.0.1/x", 10s, kDefaultMaxDownloadBytes, false,
       "refused address"},
      {"not an address", "127.0.0.1/x", 10s, kDefaultMaxDownloadBytes, false, "refused address"},
      {"redirect to http", "/redirect?to=/text", 10s, kDefaultMaxDownloadBytes, true,
       "hello from the server"},
      {"redirect to file", "/redirect?to=file:///etc/hostname", 10s, kDefaultMaxDownloadBytes,
       false, "refused redirect"},
  };
  for (const FetchCase& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear();
    DownloadRequest request;
    request.url = c.path.starts_with("/") ? s_server->Url(c.path) : c.path;
    request.timeout = c.timeout;
    request.maxBytes = c.maxBytes;
    DownloadResult result = Fetch(std::move(request));
    EXPECT_EQ(result.ok, c.ok) << result.error;
    if (c.ok) {
      EXPECT_TRUE(result.error.empty());
      if (c.bodyOrError != nullptr) {
        EXPECT_EQ(result.Text(), c.bodyOrError);
      } else {
        // Cases without an expected text check only the length, which must equal the limit itself.
        EXPECT_EQ(result.body.size(), c.maxBytes);
      }
      EXPECT_FALSE(log.Reported());
    } else {
      EXPECT_NE(result.error.find(c.bodyOrError), std::string::npos) << result.error;
      // A transfer that broke off hands over no partial data.
      EXPECT_TRUE(result.body.empty());
      EXPECT_TRUE(log.Reported("Download failed")) << log.All();
    }
  }
}

TEST_F(WebDownloadTest, LocalFilesAreNeverDownloaded) {
  // Local files go through the file layer; a file address here is refused before any transfer.
  const auto file = std::filesystem::temp_directory_path() / ("toycar-dl-" + std::to_string(getpid()));
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the first request. With real contents in it, a transfer that did get through would show
  // as a non-empty body.
  std::ofstream(file, std::ios::binary) << std::string(3000, 'f');
  // The scheme is tried in lower case, in upper case and without the two slashes, since each
  // spelling can name the same local file.
  for (const std::string& url : {"file://" + file.string(), "FILE://" + file.string(), "file:" + file.string()}) {
    SCOPED_TRACE(url);
    log.Clear();
    DownloadRequest request;
    request.url = url;
    DownloadResult refused = Fetch(request);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.body.empty());
    EXPECT_NE(refused.error.find("only http and https"), std::string::npos) << refused.error;
    EXPECT_TRUE(log.Reported("Download failed")) << log.All();
  }
  std::filesystem::remove(file);
}

TEST_F(WebDownloadTest, RedirectsKeepASecureTransferSecure) {
  if (s_server->securePort() == 0) GTEST_SKIP() << "no openssl tool to make the test server's certificate";
  const std::string plainText = s_server->Url("/text");
  const std::string secureText = s_server->SecureUrl("/text");
  // A transfer may move from http up to https but not back down. Paths beginning with '/' start on
  // the https server, so the one case that starts on http gives its whole address.
  const FetchCase cases[] = {
      {"https itself", secureText, 10s, kDefaultMaxDownloadBytes, true, "hello from the server"},
      {"https to https", "/redirect?to=" + secureText, 10s, kDefaultMaxDownloadBytes, true,
       "hello from the server"},
      {"https to http", "/redirect?to=" + plainText, 10s, kDefaultMaxDownloadBytes, false,
       "stays on https"},
      {"http to https", s_server->Url("/redirect?to=" + secureText), 10s, kDefaultMaxDownloadBytes, true,
       "hello from the server"},
  };
  for (const FetchCase& c : cases) {
    SCOPED_TRACE(c.name);
    DownloadRequest request;
    request.url = c.path.starts_with("/") ? s_server->SecureUrl(c.path) : c.path;
    DownloadResult result = Fetch(std::move(request));
    EXPECT_EQ(result.ok, c.ok) << result.error;
    if (c.ok)
      EXPECT_EQ(result.Text(), c.bodyOrError);
    else
      EXPECT_NE(result.error.find(c.bodyOrError), std::string::npos) << result.error;
  }
}

TEST_F(WebDownloadTest, ABodyWrittenToAFileAppearsWholeOrNotAtAll) {
  const auto folder = std::filesystem::temp_directory_path() / ("toycar-dlfile-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const auto target = folder / "pack.tcspack";
  auto contents = [&] {
    std::ifstream in(target, std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this as a
    // function declaration.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  auto leftovers = [&] {
    int files = 0;
    // The comparison adds 1 for each entry other than the target, so a temporary file under any
    // name is counted.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.path() != target;
    return files;
  };
  DownloadRequest request;
  request.toFile = target;
  request.url = s_server->Url("/drip?n=5000");
  DownloadResult whole = Fetch(request);
  ASSERT_TRUE(whole.ok) << whole.error;
  EXPECT_TRUE(whole.body.empty()) << "the body went to the file, not into memory";
  EXPECT_EQ(contents(), std::string(5000, 'd'));

  // A failed transfer leaves the earlier file as it was and no temporary file behind.
  struct Broken {
    const char* name;
    std::string path;
    size_t maxBytes;
    // The first case fails only after body bytes have come in, because the size is not announced;
    // the second fails on its status. Both must leave the 5000 bytes from the first download
    // untouched.
    const char* error;
  } broken[] = {{"over the limit, unannounced", "/stream?n=300000", 100000, "larger than 100000 bytes"},
                {"server error", "/status/500", kDefaultMaxDownloadBytes, "HTTP 500"}};
  for (const Broken& b : broken) {
    SCOPED_TRACE(b.name);
    request.url = s_server->Url(b.path);
    request.maxBytes = b.maxBytes;
    DownloadResult failed = Fetch(request);
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find(b.error), std::string::npos) << failed.error;
    EXPECT_EQ(contents(), std::string(5000, 'd'));
    EXPECT_EQ(leftovers(), 0);
  }

  request.url = s_server->Url("/text");
  request.maxBytes = kDefaultMaxDownloadBytes;
  // The parent folder does not exist, so the file cannot be created although the transfer itself
  // would succeed.
  request.toFile = folder / "missing-folder" / "pack.tcspack";
  DownloadResult unwritable = Fetch(request);
  EXPECT_FALSE(unwritable.ok);
  EXPECT_NE(unwritable.error.find("could not write"), std::string::npos) << unwritable.error;
  std::filesystem::remove_all(folder);
}

// A body that arrived in a file but is never delivered is nobody's: it goes again, whether
// the request was dropped or the downloader ended before the frame loop took it.
TEST_F(WebDownloadTest, ABodyInAFileThatIsNeverDeliveredIsRemoved) {
  testrec::TempDir dir;
  // Watches the disk and does not call Poll, because polling would deliver the result and the body
  // would then belong to the caller.
  auto arrived = [](const std::filesystem::path& file) {
    const auto limit = std::chrono::steady_clock::now() + 15s;
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(2ms);
    return std::filesystem::exists(file);
  };
  for (bool dropped : {true, false}) {
    SCOPED_TRACE(dropped ? "dropped" : "downloader ended");
    const auto target = dir.path() / (dropped ? "dropped.part" : "ended.part");
    bool called = false;
    {
      // The inner scope destroys the downloader before the checks below. With dropped false, that
      // destruction alone has to remove the file.
      WebDownloader downloader;
      DownloadRequest request;
      request.url = s_server->Url("/text");
      request.toFile = target;
      request.done = [&](const DownloadResult&) { called = true; };
      const uint64_t id = downloader.Get(std::move(request));
      ASSERT_TRUE(arrived(target)) << "the body did not arrive";
      if (dropped) {
        downloader.Cancel(id);
        downloader.Poll();
      }
    }
    EXPECT_FALSE(called);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no temporary file either";
  }
}

TEST_F(WebDownloadTest, HigherPriorityStartsFirst) {
  // With a single worker the transfers run one after another, so the order of the callbacks shows
  // the order in which requests were taken.
  WebDownloader downloader(/*workers=*/1);
  std::vector<std::string> order;
  auto request = [&](const std::string& path, int priority, const std::string& tag) {
    DownloadRequest r;
    r.url = s_server->Url(path);
    r.priority = priority;
    // The tag is captured by copy, because the callback runs long after this lambda's parameters
    // are gone.
    r.done = [&order, tag](const DownloadResult&) { order.push_back(tag); };
    return r;
  };
  // The single worker is busy with the first; the rest wait and are taken by priority.
  downloader.Get(request("/slow?ms=300", 0, "busy"));
  // Gives the worker time to take the first request. If all four were still waiting, "high" would
  // be taken before "busy".
  std::this_thread::sleep_for(100ms);
  downloader.Get(request("/text", 0, "low-1"));
  downloader.Get(request("/text", 5, "high"));
  downloader.Get(request("/text", 0, "low-2"));
  RunUntilIdle(downloader);
  // Requests of equal priority keep the order in which they were added, so "low-1" comes before
  // "low-2".
  EXPECT_EQ(order, (std::vector<std::string>{"busy", "high", "low-1", "low-2"}));
}

TEST_F(WebDownloadTest, ReportsProgressOnTheMainThread) {
  WebDownloader downloader;
  const auto mainThread = std::this_thread::get_id();
  std::vector<uint64_t> received;
  uint64_t total = 0;
  bool sameThread = true;
  DownloadRequest r;
  r.url = s_server->Url("/drip?n=20000");
  r.progress = [&](uint64_t got, uint64_t all) {
    received.push_back(got);
    total = all;
    // Once a callback has run on another thread the flag stays false, so later correct calls
    // cannot hide it.
    sameThread = sameThread && std::this_thread::get_id() == mainThread;
  };
  r.done = [&](const DownloadResult& result) {
    EXPECT_TRUE(result.ok);
    sameThread = sameThread && std::this_thread::get_id() == mainThread;
  };
  downloader.Get(std::move(r));
  RunUntilIdle(downloader);
  ASSERT_GE(received.size(), 2u);
  // Sorted allows equal neighbours, so the same count may be reported twice, but it must not go
  // down.
  EXPECT_TRUE(std::is_sorted(received.begin(), received.end()));
  EXPECT_EQ(total, 20000u);
  EXPECT_TRUE(sameThread);
}

TEST_F(WebDownloadTest, CancelledRequestIsNeverDelivered) {
  WebDownloader downloader;
  bool called = false;
  DownloadRequest r;
  r.url = s_server->Url("/slow?ms=2000");
  r.done = [&](const DownloadResult&) { called = true; };
  const uint64_t id = downloader.Get(std::move(r));
  // The server holds its answer for 2000 ms, so after this pause the request is cancelled while it
  // is still unanswered.
  std::this_thread::sleep_for(50ms);
  downloader.Cancel(id);
  // Cancel takes effect on the count at once, without waiting for a Poll.
  EXPECT_EQ(downloader.Outstanding(), 0u);
  // About 100 ms of polling gives a late delivery the chance to show itself.
  for (int i = 0; i < 20; ++i) {
    downloader.Poll();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_FALSE(called);
}

TEST_F(WebDownloadTest, DestroyingTheDownloaderStopsTransfers) {
  const auto start = std::chrono::steady_clock::now();
  {
    WebDownloader downloader;
    DownloadRequest r;
    r.url = s_server->Url("/slow?ms=5000");
    downloader.Get(std::move(r));
    std::this_thread::sleep_for(50ms);
  }
  // The answer would take 5 s, so finishing in under 3 s, including the destructor, means the
  // transfer was cut off and not waited for.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
}

TEST_F(WebDownloadTest, ReachabilityCheck) {
  WebDownloader downloader;
  // An empty optional means the callback never ran, which the comparisons below tell apart from an
  // answer of false.
  std::optional<bool> up, down;
  // A 404 still counts as reachable: the server answered, and the status does not matter here.
  downloader.CheckReachable(s_server->Url("/status/404"), 5s, [&](bool r) { up = r; });
  downloader.CheckReachable("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 5s,
                            [&](bool r) { down = r; });
  RunUntilIdle(downloader);
  EXPECT_EQ(up, true);
  EXPECT_EQ(down, false);
}

// The scheme is matched in any case, but it must stand at the very start and be followed by two
// slashes, so a leading space and "http:/a" are both refused.
TEST(DownloadUrls, OnlyWebSchemes) {
  EXPECT_TRUE(IsAllowedDownloadUrl("http://a/b"));
  EXPECT_TRUE(IsAllowedDownloadUrl("HTTPS://a/b"));
  for (const char* url : {"file:///sdcard/x", "file:relative", "ftp://a/b", "gopher://a", "javascript:alert(1)", "", "http:/a",
                          "data:text/plain,hi", " http://a"})
    EXPECT_FALSE(IsAllowedDownloadUrl(url)) << url;
}

}  // namespace
}  // namespace engine
