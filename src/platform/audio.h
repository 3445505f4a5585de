#pragma once
// The speaker through SDL audio: a square wave at the tone's frequency. The device opens on
// the first tone, so a run that never sounds one costs nothing; when it cannot open (no
// audio device) or the run is muted, tones are silent and nothing else changes.
#include <atomic>
#include <cstdint>
#include <span>

// The tone generator on its own, so the samples can be checked without a device.
class SquareWave {
 public:
  static constexpr int16_t kAmplitude = 6000;  // about a fifth of full scale: a beep, not a blast

  explicit SquareWave(int sampleRate) : rate_(sampleRate) {}
  // 0 (or less) is silence. Safe to call from any thread while another renders.
  void SetTone(int hz) { hz_.store(hz > 0 ? hz : 0); }
  // The next samples, continuing the wave where the last call left it.
  void Render(std::span<int16_t> out);

 private:
  int rate_;
  std::atomic<int> hz_{0};
  int64_t phase_ = 0;  // in 1/hz of a sample: one period is rate_ units of hz each
};

class Speaker {
 public:
  explicit Speaker(bool mute) : mute_(mute) {}
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  void On(int hz);
  void Off();
  // Whether a device is open and playing what On asks for.
  bool Audible() const { return device_ != 0; }

 private:
  [[nodiscard]] bool Open();

  bool mute_;
  bool tried_ = false;
  uint32_t device_ = 0;  // SDL_AudioDeviceID
  SquareWave wave_{44100};
};
