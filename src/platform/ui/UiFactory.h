#pragma once
// Builds the usual UI elements as small object trees, laid out with RectTransform::SetRect
// (x, y, width, height in design pixels from the parent's top-left corner). Scene builders adjust
// the returned behaviours' fields afterwards.
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/DesignRect.h"
#include "platform/ui/UiDrawList.h"

namespace sf {

class World;
class GameObject;
class Button;
class Image;
class ScrollView;
class Slider;
class Text;
class Toggle;

class UiFactory {
public:
  /// A root object covering the whole design frame, with a Canvas of this sorting order.
  static GameObject* CreateCanvas(World& world, const std::string& name, int sortingOrder = 0);
  /// A coloured rectangle.
  static Image* CreatePanel(GameObject* parent, const std::string& name, const DesignRect& rect, const Vec4& color);
  /// A picture from an image file.
  static Image* CreateImage(GameObject* parent, const std::string& name, const DesignRect& rect,
                            const std::string& texture);
  static Text* CreateText(GameObject* parent, const std::string& name, const DesignRect& rect, const std::string& text,
                          float fontSize = 24.f, const Vec4& color = Vec4(1.f),
                          TextAlign alignment = TextAlign::MiddleCenter);
  /// A panel with a Button and a centred label child named "Text".
  static Button* CreateButton(GameObject* parent, const std::string& name, const DesignRect& rect,
                              const std::string& label, const Vec4& color = Vec4(0.2f, 0.45f, 0.85f, 1.f));
  /// A bar with children "Fill" (the value part) and "Handle".
  static Slider* CreateSlider(GameObject* parent, const std::string& name, const DesignRect& rect, float minValue,
                              float maxValue, float value);
  /// A box with a "Checkmark" child, and a "Label" text to its right.
  static Toggle* CreateToggle(GameObject* parent, const std::string& name, const DesignRect& rect,
                              const std::string& label, bool isOn);
  /// A clipping window with a "Content" child as wide as itself and `contentHeight` tall.
  static ScrollView* CreateScrollView(GameObject* parent, const std::string& name, const DesignRect& rect,
                                      float contentHeight, const Vec4& color = Vec4(0.f, 0.f, 0.f, 0.35f));
};

}  // namespace sf
