/*
 * Turns ImGui's output into SDL geometry calls. CreateImGuiFontTexture uploads the current
 * context's font atlas and registers it as ImGui's texture ID. RenderImGuiDrawData maps each draw
 * list from surface pixels into the on-screen rectangle and clips each command on its own.
 */
#include "platform/sdl/imgui_sdl_draw.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vantorix {

SDL_Texture* CreateImGuiFontTexture(SDL_Renderer* renderer) {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr) return nullptr;
  // The atlas has four bytes per pixel, so one row is width * 4 bytes.
  SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // With the texture as the atlas ID, every draw command of this context carries it, and
  // RenderImGuiDrawData hands it to SDL.
  io.Fonts->SetTexID(static_cast<ImTextureID>(texture));
  return texture;
}

void RenderImGuiDrawData(SDL_Renderer* renderer, const ImDrawData* data, ScreenRect destination,
                         int surfaceWidth, int surfaceHeight) {
  if (data == nullptr || surfaceWidth <= 0 || surfaceHeight <= 0) return;
  // Example: a 640 by 480 surface drawn into {80, 0, 1280, 960} gives a scale of 2, so a vertex at
  // x 10 lands at 80 + 20 = 100.
  const float scaleX = static_cast<float>(destination.W) / static_cast<float>(surfaceWidth);
  const float scaleY = static_cast<float>(destination.H) / static_cast<float>(surfaceHeight);
  const float offsetX = static_cast<float>(destination.X);
  const float offsetY = static_cast<float>(destination.Y);
  std::vector<float> positions;

  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    const ImDrawVert* vertices = list->VtxBuffer.Data;
    const int vertexCount = list->VtxBuffer.Size;
    // The buffer is reused across lists and holds x, y pairs in screen pixels; colours and UVs are
    // read in place from the vertices.
    positions.resize(static_cast<size_t>(vertexCount) * 2);
    for (int i = 0; i < vertexCount; ++i) {
      positions[2 * i] = (vertices[i].pos.x - data->DisplayPos.x) * scaleX + offsetX;
      positions[2 * i + 1] = (vertices[i].pos.y - data->DisplayPos.y) * scaleY + offsetY;
    }
    // ImDrawVert's colour is four bytes R, G, B, A in memory: SDL_Color's layout.
    const auto* colours = reinterpret_cast<const SDL_Color*>(
        reinterpret_cast<const unsigned char*>(vertices) + offsetof(ImDrawVert, col));
    const auto* uvs = reinterpret_cast<const float*>(
        reinterpret_cast<const unsigned char*>(vertices) + offsetof(ImDrawVert, uv));
    // Colours and UVs are interleaved in ImDrawVert, so SDL steps a whole vertex between entries.
    constexpr int kVertexStride = sizeof(ImDrawVert);

    for (const ImDrawCmd& command : list->CmdBuffer) {
      // Commands with user callbacks are skipped, not run.
      if (command.UserCallback != nullptr || command.ElemCount == 0) continue;
      const float left = (command.ClipRect.x - data->DisplayPos.x) * scaleX + offsetX;
      const float top = (command.ClipRect.y - data->DisplayPos.y) * scaleY + offsetY;
      const float right = (command.ClipRect.z - data->DisplayPos.x) * scaleX + offsetX;
      const float bottom = (command.ClipRect.w - data->DisplayPos.y) * scaleY + offsetY;
      if (right <= left || bottom <= top) continue;
      // The start is floored and the extent is ceiled so that partly covered pixels stay inside
      // the clip: left 10.4 and right 20.2 give x 10 and width 11.
      const SDL_Rect clip{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                          static_cast<int>(std::ceil(right - std::floor(left))),
                          static_cast<int>(std::ceil(bottom - std::floor(top)))};
      SDL_RenderSetClipRect(renderer, &clip);

      // With RendererHasVtxOffset set, a command's indices count from VtxOffset, so the arrays
      // start there and only the vertices from there on are passed.
      const int first = static_cast<int>(command.VtxOffset);
      SDL_RenderGeometryRaw(renderer, static_cast<SDL_Texture*>(command.GetTexID()),
                            positions.data() + 2 * first, 2 * sizeof(float),
                            reinterpret_cast<const SDL_Color*>(
                                reinterpret_cast<const unsigned char*>(colours) + first * kVertexStride),
                            kVertexStride,
                            reinterpret_cast<const float*>(
                                reinterpret_cast<const unsigned char*>(uvs) + first * kVertexStride),
                            kVertexStride, vertexCount - first,
                            list->IdxBuffer.Data + command.IdxOffset,
                            static_cast<int>(command.ElemCount), sizeof(ImDrawIdx));
    }
  }
  // The clip is cleared so that later drawing on this renderer is not cut to the last command's
  // rectangle.
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace vantorix
