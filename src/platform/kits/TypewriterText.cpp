#include "platform/kits/TypewriterText.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace sf {
namespace {

// Byte offsets just past each UTF-8 character: a character runs up to the next byte that is not
// a continuation byte (10xxxxxx). Broken sequences still split somewhere, never crash.
std::vector<size_t> LetterEnds(const std::string& s) {
  std::vector<size_t> ends;
  for (size_t i = 1; i <= s.size(); ++i) {
    if (i == s.size() || (static_cast<unsigned char>(s[i]) & 0xC0u) != 0x80u) ends.push_back(i);
  }
  return ends;
}

}  // namespace

Text* TypewriterText::Target() const {
  if (Text* t = target.get()) return t;
  return gameObject() ? gameObject()->GetComponent<Text>() : nullptr;
}

void TypewriterText::Awake() {
  if (hasText_) return;  // SetText came first: that is the text to type
  if (Text* t = Target()) {
    full_ = t->text;
    letterEnds_ = LetterEnds(full_);
    hasText_ = true;
  } else {
    Debug::LogWarning("TypewriterText on '" + name() +
                      "' has no Text to type into; add a Text to the object or set its target.");
  }
}

void TypewriterText::OnEnable() {
  if (restartOnEnable || !started_) Restart();
}

void TypewriterText::SetText(const std::string& text) {
  full_ = text;
  letterEnds_ = LetterEnds(full_);
  hasText_ = true;
  if (isActiveAndEnabled()) {
    Restart();
  } else {
    started_ = false;  // types from the start as soon as it is shown
  }
}

void TypewriterText::Restart() {
  started_ = true;
  elapsed_ = 0.0;
  Show(lettersPerSecond <= 0.f && startDelay <= 0.f ? totalLetters() : 0);
}

void TypewriterText::Skip() {
  started_ = true;
  Show(totalLetters());
}

void TypewriterText::Update() {
  if (!started_ || shown_ >= totalLetters()) return;
  elapsed_ += useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  const double typing = elapsed_ - static_cast<double>(startDelay);
  if (typing < 0.0) return;
  int letters = totalLetters();
  if (lettersPerSecond > 0.f) {
    // The small allowance keeps 60 frames of 1/60 s at exactly one second's worth of letters.
    const double due = std::floor(typing * static_cast<double>(lettersPerSecond) + 1e-6);
    if (due < letters) letters = static_cast<int>(due);
  }
  if (letters != shown_) Show(letters);
}

void TypewriterText::Show(int letters) {
  shown_ = letters;
  Text* t = Target();
  if (!t) return;
  t->text = letters <= 0 ? std::string() : full_.substr(0, letterEnds_[static_cast<size_t>(letters) - 1]);
}

}  // namespace sf
