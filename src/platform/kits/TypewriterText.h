#pragma once
// Reveals a Text's string letter by letter, the way a briefing is typed onto a panel.
//
// Put it beside a Text (or point `target` at one). When the behaviour starts, and again every
// time its object is shown, it takes the text to type (the last SetText, else what the Text held
// in the scene), clears the Text and adds letters at `lettersPerSecond`. Letters are whole UTF-8
// characters, so a multi-byte letter never shows half-written.
//
// By default it types in unscaled time: panels such as the tutorial are shown while the time
// scale is 0 and must still be readable.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace sf {

class Text;

class TypewriterText : public BehaviourOf<TypewriterText> {
public:
  Ref<Text> target;                ///< the Text to type into; the Text on the same object when none
  float lettersPerSecond = 30.f;   ///< letters per second; 0 or less shows the whole text at once
  float startDelay = 0.f;          ///< seconds before the first letter
  bool useUnscaledTime = true;     ///< type in wall time (true) or in scaled game time (false)
  bool restartOnEnable = true;     ///< type the text again each time the object is shown

  /// Types `text` from its first letter (also before the behaviour has started: it is kept).
  void SetText(const std::string& text);
  /// Shows the whole text at once.
  void Skip();
  /// Starts typing the current text again from the first letter.
  void Restart();

  /// The whole text being typed.
  const std::string& fullText() const { return full_; }
  /// Letters shown so far (UTF-8 characters, not bytes).
  int revealedLetters() const { return shown_; }
  int totalLetters() const { return static_cast<int>(letterEnds_.size()); }
  /// True once every letter is shown.
  bool finished() const { return started_ && shown_ >= totalLetters(); }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  static void RegisterMethods(Methods<TypewriterText>& m) {
    m.Add("Skip", &TypewriterText::Skip);
    m.Add("Restart", &TypewriterText::Restart);
    m.Add("SetText", &TypewriterText::SetText);
  }

private:
  Text* Target() const;
  void Show(int letters);

  std::string full_;
  std::vector<size_t> letterEnds_;  // byte offset just past each letter
  bool hasText_ = false;            // full_ holds a text to type (SetText or taken from the Text)
  bool started_ = false;            // typing has begun at least once
  double elapsed_ = 0.0;            // seconds since typing began, in the chosen time
  int shown_ = 0;
};

}  // namespace sf
