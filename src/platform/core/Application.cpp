/*
 * Holds the quit request and headless flag for the whole process; repeated Quit calls log once
 * until ResetQuit.
 */
#include "platform/core/Application.h"

#include "platform/core/Debug.h"

namespace sf {

void Application::Quit() {
  if (!quit_) Debug::Log("Quit requested");
  quit_ = true;
}

bool Application::quitRequested() { return quit_; }
void Application::ResetQuit() { quit_ = false; }
bool Application::isHeadless() { return headless_; }
void Application::SetHeadless(bool headless) { headless_ = headless; }

}  // namespace sf
