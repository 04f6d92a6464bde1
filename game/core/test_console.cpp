/*
 * Collects log messages and draws them as an overlay list with ImGui. TestConsole subscribes to
 * the engine log, and HandleLog wraps each message of an enabled kind in a colour tag and hands it
 * to TestConsoleMyDebug::Add. OnOverlay trims the shared lists, then PlainText turns each entry's
 * tag back into a text colour. The lists are static, so entries outlive the components until Clear
 * or trimming removes them.
 */
#include "game/core/test_console.h"

#include <imgui.h>
#include <imgui_internal.h>  // WithinFrameScope: draw only while a frame is open

#include <algorithm>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/platform/screen.h"
#include "engine/render/render_system.h"

namespace game {

namespace {

const char* Flag(bool on) { return on ? "True" : "False"; }

// The colour argument is a whole opening tag with eight hex digits, the one form PlainText
// recognises.
std::string Wrap(const char* colour, const std::string& text) { return std::string(colour) + text + "</color>"; }

// The label without its colour markup, and the colour of its first tag (black if none).
std::string PlainText(const std::string& label, ImVec4& colour) {
  colour = ImVec4(0, 0, 0, 1);
  bool coloured = false;
  std::string plain;
  size_t i = 0;
  while (i < label.size()) {
    // An opening tag is 17 characters: a prefix of 8, 8 digits and the closing bracket. The length
    // test keeps label[i + 16] in range, and text that does not fit the pattern is kept.
    if (label.compare(i, 8, "<color=#") == 0 && i + 17 <= label.size() && label[i + 16] == '>') {
      if (!coloured) {
        // The digits run red, green, blue, alpha: A90404FF gives 169, 4, 4 and 255, so about 0.66,
        // 0.02, 0.02 and 1.
        unsigned long rgba = std::strtoul(label.substr(i + 8, 8).c_str(), nullptr, 16);
        colour = ImVec4(((rgba >> 24) & 0xFF) / 255.0f, ((rgba >> 16) & 0xFF) / 255.0f, ((rgba >> 8) & 0xFF) / 255.0f,
                        (rgba & 0xFF) / 255.0f);
        coloured = true;
      }
      i += 17;
    } else if (label.compare(i, 8, "</color>") == 0) {
      i += 8;
    } else {
      plain += label[i++];
    }
  }
  return plain;
}

}  // namespace

void TestConsole::Awake() {
  m_logToken = engine::Log::Subscribe(
      [this](engine::LogLevel level, const std::string& text) { HandleLog(text, std::string(), level); });
  if (!gameObject()->GetComponent<TestConsoleMyDebug>()) gameObject()->AddComponent<TestConsoleMyDebug>();
  // Carries no tag, so it is drawn black. When the lists are empty it becomes entry 0, which
  // trimming keeps.
  TestConsoleMyDebug::Add("调试测试程序", std::string("已启动！") + "isLog : " + Flag(isLog) + "; isWarning : " +
                                              Flag(isWarning) + "; isError : " + Flag(isError) +
                                              "; isException : " + Flag(isException));
}

TestConsole::~TestConsole() { OnDestroy(); }

void TestConsole::OnDestroy() {
  if (m_logToken) engine::Log::Unsubscribe(m_logToken);
  // Zero marks no subscription, so the destructor's call after an earlier OnDestroy does nothing.
  m_logToken = 0;
}

void TestConsole::HandleLog(const std::string& text, const std::string& trace, engine::LogLevel level) {
  // Recorded before the filter, so these also hold messages whose kind is switched off.
  output = text;
  stack = trace;
  const char* colour = nullptr;
  switch (level) {
    case engine::LogLevel::Error:
      if (isError) colour = "<color=#A90404FF>";
      break;
    case engine::LogLevel::Warning:
      if (isWarning) colour = "<color=#0002FFFF>";
      break;
    case engine::LogLevel::Info:
      if (isLog) colour = "<color=#000000FF>";
      break;
  }
  if (!colour) return;
  TestConsoleMyDebug::Add(Wrap(colour, text), Wrap(colour, trace));
}

void TestConsoleMyDebug::Add(const std::string& name, const std::string& message) {
  // Both lists must change together, since OnOverlay reads messages at the index of names.
  names.push_back(name);
  messages.push_back(message);
}

void TestConsoleMyDebug::Clear() {
  names.clear();
  messages.clear();
}

// A width of 1440 gives 2 and 1080 gives 1; 480 divides to 0 and is raised to 1.
int TestConsoleMyDebug::UnitOf(int screenWidth) { return std::max(1, screenWidth / 720); }

void TestConsoleMyDebug::OnOverlay() {
  // Trim first, so the list stays bounded even on runs that draw no frames.
  if (static_cast<int32_t>(names.size()) > TestConsole::messagesNum && names.size() > 1) {
    // One entry goes per call, the second: entry 0 stays and the oldest after it is dropped. The
    // size test above keeps this position valid even at a limit of 0.
    names.erase(names.begin() + 1);
    messages.erase(messages.begin() + 1);
  }
  if (!engine::RenderSystem::Get().imguiEnabled()) engine::RenderSystem::Get().EnableImGui();
  // ImGui calls need an open frame, so without one this call only trims.
  if (!ImGui::GetCurrentContext() || !ImGui::GetCurrentContext()->WithinFrameScope) return;

  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const float unit = static_cast<float>(UnitOf(engine::Screen::width()));
  // A negative limit is raised to 0 before the cast, which would otherwise make it huge. The count
  // only sizes the scroll area, 7800 high for 30 entries; the loop below draws the whole list.
  const float shown = static_cast<float>(std::min<size_t>(static_cast<size_t>(std::max(TestConsole::messagesNum, 0)),
                                                          names.size()));
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(0.8f * w, 0.5f * h));
  ImGui::SetNextWindowContentSize(ImVec2(0.8f * w, 250 * shown + 300));
  // A light page so the black, blue and red entries read.
  ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(1, 1, 1, 0.85f));
  ImGui::Begin("TestConsole", nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings);
  // Follow ScrollPos when someone else moved it; otherwise keep the finger's scrolling.
  if (ScrollPos.x != m_drawnScroll.x || ScrollPos.y != m_drawnScroll.y) {
    ImGui::SetScrollX(ScrollPos.x);
    ImGui::SetScrollY(ScrollPos.y);
  }
  // Scales the font to 10 pixels per unit: a base size of 20 at unit 2 needs a factor of 1.
  ImGui::SetWindowFontScale(10.0f * unit / ImGui::GetFont()->FontSize);
  const float wrap = 600.0f * unit;
  float y = 50;
  for (size_t i = 0; i < names.size(); ++i) {
    ImVec4 colour;
    std::string label = PlainText(" <" + std::to_string(i + 1) + "> " + names[i] + " : " + messages[i], colour);
    ImGui::SetCursorPos(ImVec2(0, y));
    ImGui::PushTextWrapPos(wrap);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    // Drawn unformatted, so a percent sign in a message is not read as a format.
    ImGui::TextUnformatted(label.c_str());
    ImGui::PopStyleColor();
    ImGui::PopTextWrapPos();
    // Measured with the wrap width used for drawing, so the next entry starts right below this
    // one.
    y += ImGui::CalcTextSize(label.c_str(), nullptr, false, wrap).y;
  }
  ScrollPos = {ImGui::GetScrollX(), ImGui::GetScrollY()};
  m_drawnScroll = ScrollPos;
  ImGui::End();
  ImGui::PopStyleColor();
}

void RegisterTestConsole(engine::Registry& r) {
  r.Register<TestConsole>("TestConsole")
      .Field("isError", &TestConsole::isError)
      .Field("isLog", &TestConsole::isLog)
      .Field("isWarning", &TestConsole::isWarning)
      .Field("isException", &TestConsole::isException)
      .State("output", &TestConsole::output)
      .State("stack", &TestConsole::stack);
}

void RegisterTestConsoleMyDebug(engine::Registry& r) {
  r.Register<TestConsoleMyDebug>("TestConsole.MyDebug")
      .State("entries", [](const TestConsoleMyDebug&) { return static_cast<int>(TestConsoleMyDebug::names.size()); });
}

}  // namespace game
