// The window: SDL2 video for the screen and the keyboard, SDL2 audio for the speaker. The
// picture is put together in memory, one 0xRRGGBB pixel per screen pixel, and scaled into the
// window's surface with nearest-neighbour sampling, so cells stay sharp at any size. Only
// what changed goes to the display: a blinking cursor sends its own cell, not the window.
#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string_view>

#include "platform/audio.h"
#include "platform/cell_font.h"
#include "platform/clock.h"
#include "platform/framebuffer.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/terminal_detail.h"

namespace {

constexpr int kTextWidth = ScreenCols * cell_font::kWidth;     // 640
constexpr int kTextHeight = ScreenRows * cell_font::kHeight;   // 400
// The cursor is on for one half period and off for the other, at the pace of a PC's text
// cursor (16 frames of 60 Hz each way).
constexpr int64_t kBlinkHalfMicros = 266667;
// A text cursor is the bottom two rows of its cell, in the cell's text colour.
constexpr int kCursorFirstRow = cell_font::kHeight - 2;

// Where a picture of width x height goes in a window of windowWidth x windowHeight: as
// large as it fits with its shape kept, in the middle.
SDL_Rect Letterbox(int width, int height, int windowWidth, int windowHeight) {
  int w = windowWidth, h = static_cast<int>(static_cast<int64_t>(windowWidth) * height / width);
  if (h > windowHeight) {
    h = windowHeight;
    w = static_cast<int>(static_cast<int64_t>(windowHeight) * width / height);
  }
  return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

int64_t Micros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
template <typename T>
using SdlPtr = std::unique_ptr<T, WindowDeleter>;

class WindowBackend final : public Backend {
 public:
  explicit WindowBackend(bool mute) : speaker_(mute) {
    for (int b = 0; b < 256; ++b) glyphs_[static_cast<size_t>(b)] = cell_font::Glyph(static_cast<uint8_t>(b));
  }
  ~WindowBackend() override { Close(); }

  bool Open(std::string& error);

  void Present(const TextScreen& screen) override;
  void PresentGraphics(const Framebuffer& fb) override;
  void LeaveGraphics() override;
  bool KeyWaiting() override;
  bool WaitForKey(int timeoutMs) override;
  uint8_t ReadKey() override;
  TimeOfDay Now() override;
  int64_t MonotonicMicros() override { return Micros(); }
  void Sleep(int ms) override;
  void SoundOn(int hz) override { speaker_.On(hz); }
  void SoundOff() override { speaker_.Off(); }
  void Shutdown(const TextScreen& lastScreen) override;

  WindowPicture Picture();

 private:
  void Close();
  // Waits up to timeoutMs (0: not at all) for events, then handles every one that is there.
  void Pump(int timeoutMs);
  void Handle(const SDL_Event& e);
  void Push(uint8_t b) { keys_.push_back(b); }
  void PushExtended(uint8_t scanCode) {
    keys_.push_back(key::Extended);
    keys_.push_back(scanCode);
  }
  static bool CursorPhaseOn() { return Micros() / kBlinkHalfMicros % 2 == 0; }
  static int MsToNextBlink() {
    const int64_t left = kBlinkHalfMicros - Micros() % kBlinkHalfMicros;
    return static_cast<int>(left / 1000) + 1;
  }
  // Redraws the text screen when the cursor's blink phase has changed.
  void Blink();
  void Compose();
  void PaintTextCell(int row, int col, bool cursorOn);
  int ShownHeight() const { return graphics_ != nullptr ? Framebuffer::Height : kTextHeight; }
  // The window pixels `area` (inside `box`, where the screen of 640 x height is shown) from
  // the frame.
  void PaintScaled(SDL_Surface& surface, const SDL_Rect& box, const SDL_Rect& area, int height);
  // Puts the frame on the window; only the rectangle `changed` of it is new, when given.
  void Show(const SDL_Rect* changed = nullptr);

  bool open_ = false, everShown_ = false;
  SdlPtr<SDL_Window> window_;
  std::vector<uint32_t> frame_ = std::vector<uint32_t>(Framebuffer::Width * Framebuffer::Height, 0);
  std::array<cell_font::GlyphRows, 256> glyphs_{};

  std::array<Cell, ScreenCols * ScreenRows> cells_{};
  int cursorCol_ = 1, cursorRow_ = 1;
  const TextScreen* lastScreen_ = nullptr;
  uint64_t lastVersion_ = 0;
  bool haveText_ = false, cursorDrawn_ = false;

  const Framebuffer* graphics_ = nullptr;
  uint64_t graphicsVersion_ = 0;

  std::deque<uint8_t> keys_;
  Speaker speaker_;
};

bool WindowBackend::Open(std::string& error) {
  // Ctrl-C in the terminal that started the window ends the program as usual.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The picture is scaled in memory; the display's own framebuffer takes just the changed
  // pixels, where one drawn through OpenGL would draw the whole window at every change.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("veldmark: cannot open a window: ") + SDL_GetError();
    return false;
  }
  open_ = true;
  // Without a display SDL falls back to drivers that draw into memory only: a window nobody
  // could see or type into. Those are for tests, which ask for them by name.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || *asked == '\0')) {
    error = "veldmark: no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?)";
    Close();
    return false;
  }
  // The largest whole multiple of the graphics screen that fits the desktop comfortably.
  int scale = 1;
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0)
    scale = std::max(1, std::min(desktop.w * 9 / 10 / Framebuffer::Width, desktop.h * 9 / 10 / Framebuffer::Height));
  window_.reset(SDL_CreateWindow("VELDMARK", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 Framebuffer::Width * scale, Framebuffer::Height * scale,
                                 SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE));
  if (!window_ || SDL_GetWindowSurface(window_.get()) == nullptr) {
    error = std::string("veldmark: cannot open a window: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_StartTextInput();
  return true;
}

void WindowBackend::Close() {
  window_.reset();
  if (open_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  open_ = false;
}

void WindowBackend::Compose() {
  if (graphics_ != nullptr) {
    const std::span<const uint8_t> pixels = graphics_->Pixels();
    for (size_t i = 0; i < pixels.size(); ++i) frame_[i] = kVgaPalette[pixels[i] & 15];
    graphicsVersion_ = graphics_->Version();
    return;
  }
  const bool cursorOn = CursorPhaseOn();
  for (int row = 0; row < ScreenRows; ++row)
    for (int col = 0; col < ScreenCols; ++col) PaintTextCell(row, col, cursorOn);
  cursorDrawn_ = cursorOn;
}

void WindowBackend::PaintTextCell(int row, int col, bool cursorOn) {
  const Cell cell = cells_[static_cast<size_t>(row * ScreenCols + col)];
  const cell_font::GlyphRows& g = glyphs_[cell.ch];
  const uint32_t fg = kVgaPalette[cell.attr & 15], bg = kVgaPalette[cell.attr >> 4];
  const bool cursorHere = cursorOn && col == cursorCol_ - 1 && row == cursorRow_ - 1;
  cell_font::PaintCell(frame_, kTextWidth, col * cell_font::kWidth, row * cell_font::kHeight, g, fg, bg,
                       cursorHere ? kCursorFirstRow : cell_font::kHeight);
}

void WindowBackend::Show(const SDL_Rect* changed) {
  if (!window_) return;
  // Asked for each time: a resize makes the window a new surface.
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr) return;
  const int height = ShownHeight();
  const SDL_Rect box = Letterbox(Framebuffer::Width, height, surface->w, surface->h);
  SDL_Rect area = box;
  if (changed != nullptr) {
    // The window pixels whose screen pixel lies in the changed rectangle.
    const int left = CeilDiv(changed->x * box.w, Framebuffer::Width);
    const int top = CeilDiv(changed->y * box.h, height);
    area = {box.x + left, box.y + top, CeilDiv((changed->x + changed->w) * box.w, Framebuffer::Width) - left,
            CeilDiv((changed->y + changed->h) * box.h, height) - top};
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (changed == nullptr) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  PaintScaled(*surface, box, area, height);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (changed == nullptr) SDL_UpdateWindowSurface(window_.get());
  else SDL_UpdateWindowSurfaceRects(window_.get(), &area, 1);
  if (!everShown_) {
    SDL_ShowWindow(window_.get());
    everShown_ = true;
  }
}

void WindowBackend::PaintScaled(SDL_Surface& surface, const SDL_Rect& box, const SDL_Rect& area, int height) {
  const int bytes = surface.format->BytesPerPixel;
  uint32_t lastRgb = 0, lastMapped = SDL_MapRGB(surface.format, 0, 0, 0);
  for (int y = area.y; y < area.y + area.h; ++y) {
    const int sy = (y - box.y) * height / box.h;
    auto* row = static_cast<uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch;
    const uint32_t* from = frame_.data() + static_cast<size_t>(sy) * Framebuffer::Width;
    for (int x = area.x; x < area.x + area.w; ++x) {
      const uint32_t rgb = from[(x - box.x) * Framebuffer::Width / box.w];
      if (rgb != lastRgb) {
        lastRgb = rgb;
        lastMapped = SDL_MapRGB(surface.format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                                static_cast<Uint8>(rgb));
      }
      // The surface's pixels are in the machine's byte order, the value's low bytes first.
      std::memcpy(row + static_cast<ptrdiff_t>(x) * bytes, &lastMapped, static_cast<size_t>(bytes));
    }
  }
}

void WindowBackend::Present(const TextScreen& screen) {
  if (!window_ || graphics_ != nullptr) return;
  if (haveText_ && &screen == lastScreen_ && screen.Version() == lastVersion_ && cursorDrawn_ == CursorPhaseOn())
    return;
  for (int row = 1; row <= ScreenRows; ++row)
    for (int col = 1; col <= ScreenCols; ++col) cells_[static_cast<size_t>((row - 1) * ScreenCols + col - 1)] = screen.At(col, row);
  cursorCol_ = screen.CursorCol();
  cursorRow_ = screen.CursorRow();
  lastScreen_ = &screen;
  lastVersion_ = screen.Version();
  haveText_ = true;
  Compose();
  Show();
}

void WindowBackend::PresentGraphics(const Framebuffer& fb) {
  if (!window_) return;
  if (graphics_ == &fb && fb.Version() == graphicsVersion_) return;
  graphics_ = &fb;
  Compose();
  Show();
}

void WindowBackend::LeaveGraphics() {
  if (graphics_ == nullptr) return;
  graphics_ = nullptr;
  // The text screen comes back at the next Present, whole.
  haveText_ = false;
}

void WindowBackend::Blink() {
  if (graphics_ != nullptr || !haveText_ || cursorDrawn_ == CursorPhaseOn()) return;
  // Only the cursor's cell changes: painting and uploading the whole screen four times a
  // second kept an idle window busy.
  cursorDrawn_ = CursorPhaseOn();
  const int row = cursorRow_ - 1, col = cursorCol_ - 1;
  if (row < 0 || row >= ScreenRows || col < 0 || col >= ScreenCols) return;
  PaintTextCell(row, col, cursorDrawn_);
  const SDL_Rect cell{col * cell_font::kWidth, row * cell_font::kHeight, cell_font::kWidth, cell_font::kHeight};
  Show(&cell);
}

void WindowBackend::Pump(int timeoutMs) {
  if (!open_) return;
  SDL_Event e;
  if (timeoutMs > 0 ? SDL_WaitEventTimeout(&e, timeoutMs) : SDL_PollEvent(&e)) {
    Handle(e);
    while (SDL_PollEvent(&e)) Handle(e);
  }
}

void WindowBackend::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      // The window is closing: the program is asked to quit the way File > Quit asks (Esc
      // picks Quit on the menu bar, Enter takes it), so the question whether to save the
      // spectrum comes up instead of the work being thrown away.
      Push(key::Esc);
      Push(key::Enter);
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        if (graphics_ != nullptr || haveText_) Show();
      }
      return;
    case SDL_TEXTINPUT: {
      // UTF-8 in; ASCII stays itself, the rest becomes its byte of the PC character set.
      const std::string_view text(e.text.text);
      for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
          cp = cp << 6 | (static_cast<uint8_t>(text[i + k]) & 0x3F);
        i += length;
        if (cp >= 32 && cp < 127) {
          Push(static_cast<uint8_t>(cp));
        } else if (const int pc = terminal_detail::PcByteOf(cp); pc >= 0) {
          Push(static_cast<uint8_t>(pc));
        }
      }
      return;
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode sym = e.key.keysym.sym;
      const Uint16 mod = e.key.keysym.mod;
      if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        PushExtended(static_cast<uint8_t>(scan::F1 + (sym - SDLK_F1)));
        return;
      }
      // Control with a letter gives no text: it is the control byte, as on the console.
      if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z) {
        Push(static_cast<uint8_t>(sym - SDLK_a + 1));
        return;
      }
      switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: Push(key::Enter); return;
        case SDLK_BACKSPACE: Push(key::Backspace); return;
        case SDLK_ESCAPE: Push(key::Esc); return;
        case SDLK_TAB:
          if (mod & KMOD_SHIFT) PushExtended(scan::BackTab);
          else Push(key::Tab);
          return;
        case SDLK_UP: PushExtended(scan::Up); return;
        case SDLK_DOWN: PushExtended(scan::Down); return;
        case SDLK_LEFT: PushExtended(scan::Left); return;
        case SDLK_RIGHT: PushExtended(scan::Right); return;
        case SDLK_HOME: PushExtended(scan::Home); return;
        case SDLK_END: PushExtended(scan::End); return;
        case SDLK_PAGEUP: PushExtended(scan::PgUp); return;
        case SDLK_PAGEDOWN: PushExtended(scan::PgDn); return;
        case SDLK_INSERT: PushExtended(scan::Insert); return;
        case SDLK_DELETE: PushExtended(scan::Delete); return;
        default: break;
      }
      // The keypad without Num Lock is the cursor block, as on the PC keyboard; with it, the
      // digits come as text.
      if (mod & KMOD_NUM) return;
      switch (sym) {
        case SDLK_KP_8: PushExtended(scan::Up); return;
        case SDLK_KP_2: PushExtended(scan::Down); return;
        case SDLK_KP_4: PushExtended(scan::Left); return;
        case SDLK_KP_6: PushExtended(scan::Right); return;
        case SDLK_KP_7: PushExtended(scan::Home); return;
        case SDLK_KP_1: PushExtended(scan::End); return;
        case SDLK_KP_9: PushExtended(scan::PgUp); return;
        case SDLK_KP_3: PushExtended(scan::PgDn); return;
        case SDLK_KP_0: PushExtended(scan::Insert); return;
        case SDLK_KP_PERIOD: PushExtended(scan::Delete); return;
        default: return;
      }
    }
    default: return;
  }
}

bool WindowBackend::KeyWaiting() {
  Pump(0);
  Blink();
  return !keys_.empty();
}

bool WindowBackend::WaitForKey(int timeoutMs) {
  Pump(0);
  if (!keys_.empty()) return true;
  const int64_t deadline = MonotonicMicros() + static_cast<int64_t>(timeoutMs) * 1000;
  for (;;) {
    Blink();
    const int64_t left = deadline - MonotonicMicros();
    if (left <= 0 || !open_) return false;
    Pump(static_cast<int>(std::min<int64_t>(left / 1000 + 1, MsToNextBlink())));
    if (!keys_.empty()) return true;
  }
}

uint8_t WindowBackend::ReadKey() {
  // After Shutdown there is no keyboard any more; Esc is the answer that backs out of anything.
  if (!open_) return key::Esc;
  Pump(0);
  while (keys_.empty()) {
    Blink();
    Pump(MsToNextBlink());
  }
  const uint8_t key = keys_.front();
  keys_.pop_front();
  return key;
}

void WindowBackend::Sleep(int ms) {
  // The window keeps answering (and the cursor blinking) through a pause; keys typed
  // meanwhile wait in the queue.
  const int64_t deadline = MonotonicMicros() + static_cast<int64_t>(ms) * 1000;
  for (;;) {
    const int64_t left = deadline - MonotonicMicros();
    if (left <= 0) return;
    if (!open_) {
      SDL_Delay(static_cast<Uint32>(left / 1000 + 1));
      return;
    }
    Pump(static_cast<int>(std::min<int64_t>((left + 999) / 1000, MsToNextBlink())));
    Blink();
  }
}

TimeOfDay WindowBackend::Now() { return LocalTimeOfDay(); }

void WindowBackend::Shutdown(const TextScreen& lastScreen) {
  if (!open_) return;
  speaker_.Off();
  // A program that ends before it showed anything (an error line it wrote at start-up)
  // leaves that text on the terminal it was started from, as the terminal backend does.
  if (!everShown_) {
    const std::string text = terminal_detail::ScreenText(lastScreen);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  Close();
}

WindowPicture WindowBackend::Picture() {
  WindowPicture picture;
  SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_.get()) : nullptr;
  if (surface == nullptr) return picture;
  picture.width = Framebuffer::Width;
  picture.height = ShownHeight();
  // Each screen pixel read from the middle of the window pixels that show it, so the picture
  // does not depend on the window's size.
  const SDL_Rect box = Letterbox(picture.width, picture.height, surface->w, surface->h);
  if (box.w <= 0 || box.h <= 0) return {};
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return {};
  const int bytes = surface->format->BytesPerPixel;
  picture.pixels.resize(static_cast<size_t>(picture.width * picture.height));
  for (int y = 0; y < picture.height; ++y) {
    const int wy = box.y + (2 * y + 1) * box.h / (2 * picture.height);
    for (int x = 0; x < picture.width; ++x) {
      const int wx = box.x + (2 * x + 1) * box.w / (2 * picture.width);
      uint32_t value = 0;
      std::memcpy(&value, static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(wy) * surface->pitch +
                              static_cast<ptrdiff_t>(wx) * bytes,
                  static_cast<size_t>(bytes));
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(value, surface->format, &r, &g, &b);
      picture.pixels[static_cast<size_t>(y * picture.width + x)] = static_cast<uint32_t>(r) << 16 | g << 8 | b;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return picture;
}

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(std::string& error, bool mute) {
  auto backend = std::make_unique<WindowBackend>(mute);
  if (!backend->Open(error)) return nullptr;
  return backend;
}

WindowPicture ReadWindowPicture(Backend& backend) {
  auto* window = dynamic_cast<WindowBackend*>(&backend);
  return window ? window->Picture() : WindowPicture{};
}
