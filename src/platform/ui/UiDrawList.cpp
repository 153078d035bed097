/*
 * Collects a frame's commands in call order, which is also their drawing order, and can tell
 * whether they hide everything beneath. Values are stored as given, without clamping. Toasts are
 * kept in a separate list and play no part in CoversFrame.
 */
#include "platform/ui/UiDrawList.h"

namespace sf {

void UiDrawList::AddRect(const DesignRect& rect, const glm::vec4& colour, float cornerRadius) {
  UiRectCommand c;
  c.rect = rect;
  c.colour = colour;
  c.cornerRadius = cornerRadius;
  commands_.push_back(std::move(c));
}

void UiDrawList::AddImage(const DesignRect& rect, const std::string& texture, const glm::vec4& tint,
                          float fillAmount, FillMethod method) {
  UiRectCommand c;
  c.rect = rect;
  c.colour = tint;
  c.texture = texture;
  c.fillAmount = fillAmount;
  c.fillMethod = method;
  commands_.push_back(std::move(c));
}

void UiDrawList::AddText(const DesignRect& rect, std::string text, float size, const glm::vec4& colour,
                         TextAlign align, bool wrap) {
  UiTextCommand c;
  c.rect = rect;
  c.text = std::move(text);
  c.size = size;
  c.colour = colour;
  c.align = align;
  c.wrap = wrap;
  commands_.push_back(std::move(c));
}

void UiDrawList::Add(UiCommand command) { commands_.push_back(std::move(command)); }

// Needs a matching PopClip; until then CoversFrame passes over the rectangles that follow.
void UiDrawList::PushClip(const DesignRect& rect) {
  commands_.emplace_back(std::in_place_type<UiPushClipCommand>, UiPushClipCommand{rect});
}

void UiDrawList::PopClip() { commands_.emplace_back(std::in_place_type<UiPopClipCommand>); }

bool UiDrawList::CoversFrame() const {
  // Counts the clips open at the current command, so a rectangle after the last pop qualifies
  // again.
  int clips = 0;
  for (const UiCommand& command : commands_) {
    if (std::holds_alternative<UiPushClipCommand>(command)) ++clips;
    if (std::holds_alternative<UiPopClipCommand>(command)) --clips;
    const auto* r = std::get_if<UiRectCommand>(&command);
    // Any open clip rules a rectangle out, even one as large as the frame. So does a texture,
    // whose pixels may be transparent whatever the tint's alpha.
    if (!r || clips > 0 || !r->texture.empty() || r->colour.w < 1.f || r->fillAmount < 1.f || r->cornerRadius > 0.f)
      continue;
    const DesignRect frame = DesignRect::Frame();
    // A rectangle may overhang the frame: one at (-10, -10) of 1300 x 740 reaches 1290 and 730,
    // and so covers it. Two halves side by side do not count, as one rectangle must cover it
    // alone.
    if (r->rect.x <= frame.x && r->rect.y <= frame.y && r->rect.Right() >= frame.Right() &&
        r->rect.Bottom() >= frame.Bottom())
      return true;
  }
  return false;
}

void UiDrawList::Clear() {
  commands_.clear();
  toasts_.clear();
}

}  // namespace sf
