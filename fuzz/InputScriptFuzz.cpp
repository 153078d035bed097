// Headless input scripts (--input FILE).
#include "FuzzSupport.h"
#include "app/headless/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Setup();
  sf::app::InputScript script;
  std::string error;
  const bool ok = script.Parse(fuzz::Text(data, size), error);
  // A refusal always says why, and only a refusal does.
  if (ok == !error.empty()) __builtin_trap();
  if (ok) {
    sf::InputFrame frame;
    script.Poll(frame);
  }
  return 0;
}
