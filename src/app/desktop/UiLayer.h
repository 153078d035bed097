#pragma once
// Draws the UI (UiDrawList), the minimap's frame and markers, toasts and debug overlays on top of
// the world with Dear ImGui's draw lists, in the 1280 x 720 design frame fitted to the window.
// Desktop front end only; needs the window's GL context current.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/Letterbox.h"
#include "app/desktop/TextureCache.h"
#include "platform/render/RenderFrame.h"
#include "platform/ui/UiDrawList.h"

struct ImFont;
struct ImFontAtlas;
struct ImDrawList;

namespace sf::desktop {

class Window;

class UiLayer {
public:
  /// The UI font; a missing file is logged and the built-in bitmap font is used instead.
  static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  UiLayer();
  ~UiLayer();
  UiLayer(const UiLayer&) = delete;
  UiLayer& operator=(const UiLayer&) = delete;

  /// Starts baking the UI font's sizes on a worker thread, so that the bake overlaps opening the
  /// window (it takes as long). Needs no window; Init() bakes them itself when this was not called.
  void PrepareFonts();
  /// Starts Dear ImGui on the window. Logs and returns false when it cannot.
  bool Init(Window& window);
  void Shutdown();

  /// Starts the UI of a frame; `box` is the design frame fitted to the window in window units
  /// (the units of mouse positions, which differ from pixels on high-DPI screens).
  void BeginFrame(const Letterbox& box);
  /// Draws the commands, back to front.
  void Draw(const UiDrawList& ui);
  /// Frame and player/enemy markers of a minimap whose picture the renderer drew.
  void DrawMinimap(const MinimapView& map);
  /// Small text lines over everything (F3 overlay), from kOverlayCorner down.
  void DrawOverlay(const std::vector<std::string>& lines);
  /// Design point of the overlay's top-left corner: on the left, under the HUD's status card
  /// (health bar and enemy counters), so that it hides neither.
  static constexpr glm::vec2 kOverlayCorner{20.f, 152.f};
  /// Sends the frame's UI to the GPU. Returns the draw calls it took.
  int Render();

  /// Size a text takes when drawn (design pixels): wrapped at `wrapWidth` when > 0.
  glm::vec2 MeasureText(const std::string& text, float size, float wrapWidth) const;

private:
  struct Line {
    const char* begin;
    const char* end;
    float width;  ///< window units
  };
  ImFont* FontFor(float pixelSize) const;
  /// Splits text into lines as drawn at this size (window units) and wrap width (0: no wrap).
  std::vector<Line> Layout(ImFont* font, float size, const std::string& text, float wrapWidth) const;
  void DrawRect(ImDrawList* dl, const UiRectCommand& c);
  void DrawText(ImDrawList* dl, const UiTextCommand& c);
  void DrawToasts(ImDrawList* dl, const std::vector<UiToast>& toasts);
  /// Waits for the font bake; the fonts' glyphs are not to be read before.
  void WaitForFonts() const;
  /// The backend's shader and buffers, without its font texture. False when it failed.
  bool CreateDeviceObjects();
  /// Once: the baked atlas as a one-channel texture that the backend's shader reads as white
  /// with the glyphs' coverage in alpha; then frees the atlas's texels.
  void UploadFonts();

  bool ready_ = false;
  Letterbox box_;
  float pixelsPerUnit_ = 1.f;  ///< framebuffer pixels per window unit
  std::vector<std::pair<float, ImFont*>> fonts_;  ///< baked pixel size, font; smallest first
  std::unique_ptr<ImFontAtlas> atlas_;            ///< the baked fonts, shared with ImGui's context
  mutable std::thread fontBake_;                  ///< bakes atlas_ until joined
  TextureCache textures_;
  unsigned fontTexture_ = 0;  ///< GL name of the atlas's texture; 0 before the first frame
};

}  // namespace sf::desktop
