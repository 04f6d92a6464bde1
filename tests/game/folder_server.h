// A folder served over HTTP on 127.0.0.1 by tests/game/promo/promo_server.py, started by the
// test itself on any port the system gives, and ended with it.
#pragma once

#include <cstdio>
#include <string>

#include "tests/support/python_server.h"

namespace test {

class FolderServer {
 public:
  explicit FolderServer(const std::string& folder)
      : m_server(std::string(TOYCAR_TEST_DIR) + "/game/promo/promo_server.py", {folder, "--for", "600"}) {
    if (std::sscanf(m_server.firstLine().c_str(), "%d", &m_port) != 1) m_port = 0;
  }

  std::string Root() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
  int port() const { return m_port; }

 private:
  PythonServer m_server;
  int m_port = 0;
};

}  // namespace test
