// A test server script run as a child process (python3, POSIX test hosts): it prints what
// the test needs to reach it (its ports) on its first line, and it is killed with its owner.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace test {

class PythonServer {
 public:
  // Starts `script` with `arguments`; firstLine() is "" when it could not start or said nothing.
  PythonServer(const std::string& script, const std::vector<std::string>& arguments) {
    int out[2];
    if (pipe(out) != 0) return;
    std::vector<char*> argv{const_cast<char*>("python3"), const_cast<char*>(script.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execvp("python3", argv.data());
      _exit(127);
    }
    close(out[1]);
    if (FILE* stream = fdopen(out[0], "r")) {
      char line[2048] = {};
      if (std::fgets(line, sizeof line, stream) != nullptr) m_firstLine = line;
      std::fclose(stream);
    } else {
      close(out[0]);
    }
  }
  ~PythonServer() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }
  PythonServer(const PythonServer&) = delete;
  PythonServer& operator=(const PythonServer&) = delete;

  const std::string& firstLine() const { return m_firstLine; }

 private:
  pid_t m_pid = -1;
  std::string m_firstLine;
};

}  // namespace test
