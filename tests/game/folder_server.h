// A folder served over HTTP on 127.0.0.1 by tests/game/promo/promo_server.py, started by the
// test itself on any port the system gives, and ended with it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace test {

class FolderServer {
 public:
  explicit FolderServer(const std::string& folder) {
    int out[2];
    if (pipe(out) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      const std::string script = std::string(TOYCAR_TEST_DIR) + "/game/promo/promo_server.py";
      execlp("python3", "python3", script.c_str(), folder.c_str(), "--for", "600", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    FILE* stream = fdopen(out[0], "r");
    if (stream != nullptr && std::fscanf(stream, "%d", &m_port) != 1) m_port = 0;
    if (stream != nullptr) std::fclose(stream);
  }
  ~FolderServer() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }
  FolderServer(const FolderServer&) = delete;
  FolderServer& operator=(const FolderServer&) = delete;

  std::string Root() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
  int port() const { return m_port; }

 private:
  pid_t m_pid = -1;
  int m_port = 0;
};

}  // namespace test
