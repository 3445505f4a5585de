#include "platform/audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

void SquareWave::Render(std::span<int16_t> out) {
  const int hz = hz_.load();
  if (hz == 0 || hz * 2 > rate_) {
    // Above half the sample rate no square wave can be played; silence rather than noise.
    std::fill(out.begin(), out.end(), int16_t{0});
    phase_ = 0;
    return;
  }
  // The phase counts in steps of hz per sample, so a period is exactly rate_ / hz samples on
  // average even when that is not a whole number; the first half of each period is high.
  const int64_t period = rate_;
  phase_ %= period;
  for (int16_t& s : out) {
    s = phase_ * 2 < period ? kAmplitude : static_cast<int16_t>(-kAmplitude);
    phase_ += hz;
    if (phase_ >= period) phase_ -= period;
  }
}

namespace {

void Fill(void* user, Uint8* stream, int bytes) {
  auto* wave = static_cast<SquareWave*>(user);
  wave->Render(std::span<int16_t>(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t)));
}

// While it lives, whatever the sound libraries print while looking for a device (ALSA says
// "cannot find card" on a machine without one) goes nowhere instead of onto the text screen.
class QuietErrors {
 public:
  QuietErrors() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietErrors() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  int saved_;
};

}  // namespace

bool Speaker::Open() {
  if (tried_) return device_ != 0;
  tried_ = true;
  const QuietErrors quiet;
  // SDL's own handlers would turn Ctrl-C into a quit event nobody reads and take the
  // terminal's signal handling away.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: a tone starts and stops with the keys, not after them
  want.callback = Fill;
  want.userdata = &wave_;
  // No changes allowed: the wave is rendered for exactly this format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

Speaker::~Speaker() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Speaker::On(int hz) {
  if (mute_ || !Open()) return;
  wave_.SetTone(hz);
}

void Speaker::Off() { wave_.SetTone(0); }
