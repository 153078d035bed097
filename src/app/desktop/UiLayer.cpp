#include "app/desktop/UiLayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <glm/gtc/constants.hpp>

#include "app/desktop/StartTimeline.h"
#include "app/desktop/Window.h"
#include "platform/core/Debug.h"

namespace sf::desktop {
namespace {

// Sizes the font is baked at (pixels). Texts pick the smallest that is not smaller than they
// need, so scaling only ever shrinks glyphs, which keeps them crisp.
constexpr float kBakedSizes[] = {14.f, 20.f, 28.f, 40.f, 56.f, 80.f};

// Latin with its supplement and extension, general punctuation (dashes, quotes, ellipsis), arrows,
// geometric shapes and check marks: what the menus and tips use.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2000, 0x206F, 0x20A0, 0x20CF,
                                0x2190, 0x21FF, 0x25A0, 0x25FF, 0x2713, 0x2718, 0};

ImU32 ToColour(const glm::vec4& c) {
  const glm::vec4 k = glm::clamp(c, glm::vec4(0.f), glm::vec4(1.f));
  return IM_COL32(static_cast<int>(k.x * 255.f + 0.5f), static_cast<int>(k.y * 255.f + 0.5f),
                  static_cast<int>(k.z * 255.f + 0.5f), static_cast<int>(k.w * 255.f + 0.5f));
}

ImVec2 V(glm::vec2 v) { return {v.x, v.y}; }

}  // namespace

UiLayer::UiLayer() = default;
UiLayer::~UiLayer() { Shutdown(); }

void UiLayer::PrepareFonts() {
  if (atlas_) return;
  atlas_ = std::make_unique<ImFontAtlas>();
  const bool haveFont = std::filesystem::exists(kFontPath);
  if (!haveFont)
    Debug::LogError(std::string("UI font ") + kFontPath +
                    " is missing; texts use a plain built-in font. Install the fonts-dejavu-core package.");
  for (float size : kBakedSizes) {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = false;
    ImFont* font = nullptr;
    if (haveFont) font = atlas_->AddFontFromFileTTF(kFontPath, size, &cfg, kGlyphRanges);
    if (!font) {
      cfg.SizePixels = size;
      font = atlas_->AddFontDefault(&cfg);
    }
    fonts_.emplace_back(size, font);
  }
  // Rasterising every glyph at every size is the slowest step of opening the UI; nothing else
  // touches the atlas until WaitForFonts().
  fontBake_ = std::thread([atlas = atlas_.get()] {
    unsigned char* texels = nullptr;
    int width = 0, height = 0;
    atlas->GetTexDataAsAlpha8(&texels, &width, &height);  // builds the atlas
    StartTimeline::MarkAside("font baked on its thread");
  });
}

void UiLayer::WaitForFonts() const {
  if (fontBake_.joinable()) fontBake_.join();
}

bool UiLayer::Init(Window& window) {
  if (ready_) Shutdown();  // keeps fonts that PrepareFonts() has under way
  IMGUI_CHECKVERSION();
  PrepareFonts();
  ImGui::CreateContext(atlas_.get());
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the game keeps no ImGui layout file
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  if (!ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext()) || !ImGui_ImplOpenGL3_Init("#version 330 core") ||
      !CreateDeviceObjects()) {
    Debug::LogError("The UI cannot start on this OpenGL driver (Dear ImGui backend failed).");
    ImGui::DestroyContext();
    Shutdown();
    return false;
  }
  ready_ = true;
  return true;
}

bool UiLayer::CreateDeviceObjects() {
  // The backend uploads the font atlas as RGBA texels that are all white but for their alpha:
  // 32 MB at these sizes where the glyphs' coverage is 8 MB. It builds its shader and buffers
  // here while the context's atlas is a one-texel stand-in, and the real atlas goes up as one
  // channel in UploadFonts(), read back as that same white with the coverage in alpha.
  ImGuiIO& io = ImGui::GetIO();
  ImFontAtlas standIn;
  standIn.TexPixelsRGBA32 = static_cast<unsigned int*>(IM_ALLOC(sizeof(unsigned int)));
  *standIn.TexPixelsRGBA32 = 0xFFFFFFFFu;
  standIn.TexWidth = standIn.TexHeight = 1;
  io.Fonts = &standIn;
  const bool made = ImGui_ImplOpenGL3_CreateDeviceObjects();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  io.Fonts = atlas_.get();
  return made;
}

void UiLayer::UploadFonts() {
  if (fontTexture_) return;
  WaitForFonts();
  unsigned char* coverage = nullptr;
  int width = 0, height = 0;
  atlas_->GetTexDataAsAlpha8(&coverage, &width, &height);
  GLint lastTexture = 0, lastAlignment = 4;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &lastAlignment);
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint whiteWithCoverage[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, whiteWithCoverage);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
  glPixelStorei(GL_UNPACK_ALIGNMENT, lastAlignment);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
  atlas_->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
  // The glyph tables stay; the texels (8 MB) are on the GPU now and the UI never reads them.
  atlas_->ClearTexData();
}

void UiLayer::Shutdown() {
  WaitForFonts();
  if (ready_) {
    textures_.Clear();
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    fontTexture_ = 0;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  fonts_.clear();
  atlas_.reset();
  ready_ = false;
}

void UiLayer::BeginFrame(const Letterbox& box) {
  if (!ready_) return;
  UploadFonts();  // the first frame uploads the baked atlas
  box_ = box;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  pixelsPerUnit_ = std::max(ImGui::GetIO().DisplayFramebufferScale.y, 0.01f);
  // Nothing of the UI reaches the bars.
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  dl->PushClipRect({box.offsetX, box.offsetY}, {box.offsetX + box.width, box.offsetY + box.height}, false);
}

ImFont* UiLayer::FontFor(float pixelSize) const {
  for (const auto& [size, font] : fonts_) {
    if (size >= pixelSize) return font;
  }
  return fonts_.empty() ? nullptr : fonts_.back().second;
}

std::vector<UiLayer::Line> UiLayer::Layout(ImFont* font, float size, const std::string& text, float wrapWidth) const {
  std::vector<Line> lines;
  const float scale = size / font->FontSize;
  const char* s = text.data();
  const char* const end = text.data() + text.size();
  while (true) {
    const char* para = std::find(s, end, '\n');
    // Wrap one paragraph; an empty paragraph is still a (blank) line.
    do {
      const char* brk = para;
      if (wrapWidth > 0.f && s < para) {
        brk = font->CalcWordWrapPositionA(scale, s, para, wrapWidth);
        if (brk == s) brk = s + 1;  // a single glyph wider than the box still moves on
        while (brk < para && (*brk & 0xC0) == 0x80) ++brk;  // never split a UTF-8 sequence
      }
      const char* lineEnd = brk;
      while (lineEnd > s && lineEnd[-1] == ' ') --lineEnd;
      lines.push_back({s, lineEnd, font->CalcTextSizeA(size, FLT_MAX, 0.f, s, lineEnd).x});
      s = brk;
      while (s < para && *s == ' ') ++s;
    } while (s < para);
    if (para == end) break;
    s = para + 1;
  }
  return lines;
}

glm::vec2 UiLayer::MeasureText(const std::string& text, float size, float wrapWidth) const {
  // Measured with the same font and scale that DrawText will use, so wrapping agrees.
  const float scale = box_.scale > 0.f ? box_.scale : 1.f;
  WaitForFonts();
  ImFont* font = FontFor(size * scale * pixelsPerUnit_);
  if (!font || size <= 0.f) return glm::vec2(0.f);
  float width = 0.f;
  const std::vector<Line> lines = Layout(font, size * scale, text, wrapWidth > 0.f ? wrapWidth * scale : 0.f);
  for (const Line& l : lines) width = std::max(width, l.width);
  return {width / scale, size * static_cast<float>(lines.size())};
}

void UiLayer::DrawRect(ImDrawList* dl, const UiRectCommand& c) {
  const float fill = std::clamp(c.fillAmount, 0.f, 1.f);
  if (fill <= 0.f || c.colour.w <= 0.f || c.rect.width <= 0.f || c.rect.height <= 0.f) return;
  const glm::vec2 p0 = box_.DesignToWindow({c.rect.x, c.rect.y});
  const glm::vec2 p1 = box_.DesignToWindow({c.rect.Right(), c.rect.Bottom()});
  const ImU32 col = ToColour(c.colour);
  ImTextureID tex = nullptr;
  if (!c.texture.empty()) {
    const TextureCache::Texture& t = textures_.Get(c.texture);
    if (t.id) tex = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t.id));
  }

  if (fill >= 1.f || c.fillMethod != FillMethod::Radial360) {
    glm::vec2 a = p0, b = p1, uv0(0.f), uv1(1.f);
    if (c.fillMethod == FillMethod::Horizontal) {
      b.x = p0.x + (p1.x - p0.x) * fill;
      uv1.x = fill;
    } else if (c.fillMethod == FillMethod::Vertical) {
      a.y = p1.y - (p1.y - p0.y) * fill;
      uv0.y = 1.f - fill;
    }
    if (tex) dl->AddImage(tex, V(a), V(b), V(uv0), V(uv1), col);
    else dl->AddRectFilled(V(a), V(b), col, fill >= 1.f ? c.cornerRadius * box_.scale : 0.f);
    return;
  }

  // Radial: a fan from the centre, clockwise from 12 o'clock, reaching the rectangle's edge. The
  // rectangle's corners are fan points too, so a full quarter keeps its square corner.
  const glm::vec2 centre = (p0 + p1) * 0.5f, half = (p1 - p0) * 0.5f;
  const float start = -glm::half_pi<float>(), sweep = glm::two_pi<float>() * fill;
  std::vector<float> angles;
  const int steps = std::max(2, static_cast<int>(std::ceil(64.f * fill)));
  for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * static_cast<float>(i) / steps);
  for (const glm::vec2 corner : {glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1), glm::vec2(-1, -1)}) {
    float a = std::atan2(corner.y * half.y, corner.x * half.x);
    if (a < start) a += glm::two_pi<float>();
    if (a < start + sweep) angles.push_back(a);
  }
  std::sort(angles.begin(), angles.end());
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  auto uvOf = [&](glm::vec2 p) { return tex ? ImVec2((p.x - p0.x) / (p1.x - p0.x), (p.y - p0.y) / (p1.y - p0.y)) : white; };
  if (tex) dl->PushTextureID(tex);
  const int segments = static_cast<int>(angles.size()) - 1;
  dl->PrimReserve(segments * 3, segments + 2);
  const ImDrawIdx base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
  dl->PrimWriteVtx(V(centre), uvOf(centre), col);
  for (float angle : angles) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    const float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : FLT_MAX,
                             std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : FLT_MAX);
    const glm::vec2 p = centre + d * t;
    dl->PrimWriteVtx(V(p), uvOf(p), col);
  }
  for (int i = 0; i < segments; ++i) {
    dl->PrimWriteIdx(base);
    dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
    dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
  }
  if (tex) dl->PopTextureID();
}

void UiLayer::DrawText(ImDrawList* dl, const UiTextCommand& c) {
  if (c.text.empty() || c.colour.w <= 0.f || c.size <= 0.f) return;
  const float size = c.size * box_.scale;  // window units
  ImFont* font = FontFor(size * pixelsPerUnit_);
  if (!font || size < 0.5f) return;
  const glm::vec2 p0 = box_.DesignToWindow({c.rect.x, c.rect.y});
  const glm::vec2 p1 = box_.DesignToWindow({c.rect.Right(), c.rect.Bottom()});
  const std::vector<Line> lines = Layout(font, size, c.text, c.wrap ? std::max(p1.x - p0.x, 1.f) : 0.f);
  const int col = static_cast<int>(c.align) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(c.align) / 3;  // 0 top, 1 middle, 2 bottom
  const float total = size * static_cast<float>(lines.size());
  float y = row == 0 ? p0.y : row == 1 ? (p0.y + p1.y - total) * 0.5f : p1.y - total;
  const ImU32 colour = ToColour(c.colour);
  for (const Line& l : lines) {
    const float x = col == 0 ? p0.x : col == 1 ? (p0.x + p1.x - l.width) * 0.5f : p1.x - l.width;
    // Whole pixels keep the glyphs sharp.
    const ImVec2 at(std::round(x * pixelsPerUnit_) / pixelsPerUnit_, std::round(y * pixelsPerUnit_) / pixelsPerUnit_);
    if (l.begin != l.end) dl->AddText(font, size, at, colour, l.begin, l.end);
    y += size;
  }
}

void UiLayer::DrawToasts(ImDrawList* dl, const std::vector<UiToast>& toasts) {
  // Newest at the bottom, older ones stacked above it, centred near the bottom edge.
  constexpr float kTextSize = 22.f, kPadX = 22.f, kPadY = 11.f, kGap = 8.f, kBottom = 72.f, kMaxWidth = 900.f;
  float bottom = DesignRect::kFrameHeight - kBottom;
  for (auto it = toasts.rbegin(); it != toasts.rend(); ++it) {
    const float alpha = std::clamp(it->alpha, 0.f, 1.f);
    if (alpha <= 0.f || it->text.empty()) continue;
    const glm::vec2 size = MeasureText(it->text, kTextSize, kMaxWidth);
    DesignRect r{(DesignRect::kFrameWidth - size.x) * 0.5f - kPadX, bottom - size.y - 2 * kPadY, size.x + 2 * kPadX,
                 size.y + 2 * kPadY};
    UiRectCommand bg;
    bg.rect = r;
    bg.colour = {0.05f, 0.06f, 0.08f, 0.82f * alpha};
    bg.cornerRadius = 12.f;
    DrawRect(dl, bg);
    UiTextCommand text;
    text.rect = {r.x + kPadX - 2.f, r.y + kPadY, size.x + 4.f, size.y};
    text.text = it->text;
    text.size = kTextSize;
    text.colour = {1.f, 1.f, 1.f, alpha};
    text.align = TextAlign::UpperCenter;
    DrawText(dl, text);
    bottom = r.y - kGap;
  }
}

void UiLayer::Draw(const UiDrawList& ui) {
  if (!ready_) return;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  int clips = 0;
  for (const UiCommand& cmd : ui.Commands()) {
    if (const auto* r = std::get_if<UiRectCommand>(&cmd)) {
      DrawRect(dl, *r);
    } else if (const auto* t = std::get_if<UiTextCommand>(&cmd)) {
      DrawText(dl, *t);
    } else if (const auto* c = std::get_if<UiPushClipCommand>(&cmd)) {
      dl->PushClipRect(V(box_.DesignToWindow({c->rect.x, c->rect.y})),
                       V(box_.DesignToWindow({c->rect.Right(), c->rect.Bottom()})), true);
      ++clips;
    } else if (std::holds_alternative<UiPopClipCommand>(cmd) && clips > 0) {
      dl->PopClipRect();
      --clips;
    }
  }
  while (clips-- > 0) dl->PopClipRect();  // an unbalanced list must not clip the toasts
  DrawToasts(dl, ui.Toasts());
}

void UiLayer::DrawMinimap(const MinimapView& map) {
  if (!ready_ || !map.enabled) return;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const glm::vec2 p0 = box_.DesignToWindow({map.rect.x, map.rect.y});
  const glm::vec2 p1 = box_.DesignToWindow({map.rect.Right(), map.rect.Bottom()});
  const glm::vec2 centre = (p0 + p1) * 0.5f, half = (p1 - p0) * 0.5f;
  const float halfWorldH = std::max(map.worldSize, 1.f) * 0.5f;
  const float unitsPerMetre = half.y / halfWorldH;
  dl->PushClipRect(V(p0), V(p1), true);
  const float s = box_.scale;
  for (int pass = 0; pass < 2; ++pass) {  // enemies first, the player on top
    for (const MinimapMarker& m : map.markers) {
      if ((m.kind == MinimapMarker::Kind::Player) != (pass == 1)) continue;
      // North (+Z) is up on the map; markers beyond the edge sit on the edge.
      glm::vec2 p = centre + glm::vec2(m.position.x - map.target.x, -(m.position.z - map.target.z)) * unitsPerMetre;
      p = glm::clamp(p, p0 + 4.f * s, p1 - 4.f * s);
      const ImU32 col = ToColour(m.colour);
      if (m.kind == MinimapMarker::Kind::Player) {
        const float a = glm::radians(m.heading);
        const glm::vec2 f(std::sin(a), -std::cos(a)), r(-f.y, f.x);
        const float len = 9.f * s;
        const glm::vec2 tip = p + f * len, left = p - f * len * 0.6f - r * len * 0.7f,
                        right = p - f * len * 0.6f + r * len * 0.7f;
        dl->AddTriangleFilled(V(tip), V(right), V(left), col);
        dl->AddTriangle(V(tip), V(right), V(left), IM_COL32(0, 0, 0, 200), 1.5f * s);
      } else {
        dl->AddCircleFilled(V(p), 4.5f * s, col, 12);
        dl->AddCircle(V(p), 4.5f * s, IM_COL32(0, 0, 0, 180), 12, 1.f * s);
      }
    }
  }
  dl->PopClipRect();
  dl->AddRect(V(p0), V(p1), IM_COL32(230, 236, 242, 220), 0.f, 0, 2.f * s);
}

void UiLayer::DrawOverlay(const std::vector<std::string>& lines) {
  if (!ready_ || lines.empty()) return;
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  ImFont* font = FontFor(16.f * pixelsPerUnit_);
  const float size = 16.f;
  float width = 0.f;
  for (const std::string& l : lines) width = std::max(width, font->CalcTextSizeA(size, FLT_MAX, 0.f, l.c_str()).x);
  const glm::vec2 corner = box_.DesignToWindow(kOverlayCorner);
  const ImVec2 at(corner.x, corner.y);
  dl->AddRectFilled(at, ImVec2(at.x + width + 16.f, at.y + size * lines.size() + 12.f), IM_COL32(0, 0, 0, 170), 6.f);
  float y = at.y + 6.f;
  for (const std::string& l : lines) {
    dl->AddText(font, size, ImVec2(at.x + 8.f, y), IM_COL32(235, 255, 235, 255), l.c_str());
    y += size;
  }
}

int UiLayer::Render() {
  if (!ready_) return 0;
  ImGui::GetBackgroundDrawList()->PopClipRect();
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  int calls = 0;
  for (int i = 0; i < data->CmdListsCount; ++i) {
    for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer) calls += cmd.ElemCount > 0 ? 1 : 0;
  }
  ImGui_ImplOpenGL3_RenderDrawData(data);
  return calls;
}

}  // namespace sf::desktop
