#pragma once
// The UI of one frame as plain drawing commands in the 1280 x 720 design frame, back to front.
// The retained UI model writes it; a front end draws it on top of the world.
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/DesignRect.h"

namespace sf {

/// Where a text sits in its rectangle.
enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

/// How a partly filled image is cut: left to right, bottom to top, or clockwise from 12 o'clock.
enum class FillMethod { Horizontal, Vertical, Radial360 };

struct UiRectCommand {
  DesignRect rect;
  glm::vec4 colour{1.f};       ///< tints the texture, or the fill colour when there is none
  std::string texture;         ///< PNG/JPEG file path; empty for a plain colour
  float fillAmount = 1.f;      ///< 0..1, part of the rectangle drawn
  FillMethod fillMethod = FillMethod::Horizontal;
  float cornerRadius = 0.f;    ///< design pixels (plain colour, full fill only)
};

struct UiTextCommand {
  DesignRect rect;
  std::string text;            ///< UTF-8; '\n' starts a new line
  float size = 24.f;           ///< line height, design pixels
  glm::vec4 colour{1.f};
  TextAlign align = TextAlign::UpperLeft;
  bool wrap = true;            ///< break lines at the rectangle's width
};

/// Until the matching pop, nothing draws outside this rectangle (intersected with outer clips).
struct UiPushClipCommand {
  DesignRect rect;
};
struct UiPopClipCommand {};

using UiCommand = std::variant<UiRectCommand, UiTextCommand, UiPushClipCommand, UiPopClipCommand>;

/// A short message shown near the bottom of the screen.
struct UiToast {
  std::string text;
  float alpha = 1.f;  ///< 0..1, lets the toast fade in and out
};

class UiDrawList {
public:
  void AddRect(const DesignRect& rect, const glm::vec4& colour, float cornerRadius = 0.f);
  void AddImage(const DesignRect& rect, const std::string& texture, const glm::vec4& tint = glm::vec4(1.f),
                float fillAmount = 1.f, FillMethod method = FillMethod::Horizontal);
  void AddText(const DesignRect& rect, std::string text, float size, const glm::vec4& colour,
               TextAlign align = TextAlign::UpperLeft, bool wrap = true);
  void Add(UiCommand command);
  void PushClip(const DesignRect& rect);
  void PopClip();
  void AddToast(std::string text, float alpha = 1.f) { toasts_.push_back({std::move(text), alpha}); }
  void Clear();

  const std::vector<UiCommand>& Commands() const { return commands_; }
  const std::vector<UiToast>& Toasts() const { return toasts_; }
  bool Empty() const { return commands_.empty() && toasts_.empty(); }
  /// True when a plain opaque rectangle, square-cornered, fully filled and outside any clip, covers
  /// the whole design frame: nothing drawn under the UI can then be seen.
  bool CoversFrame() const;

private:
  std::vector<UiCommand> commands_;
  std::vector<UiToast> toasts_;
};

}  // namespace sf
