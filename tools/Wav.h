#pragma once

// Sound files for the game: 16-bit mono PCM WAV, and the few synthesis pieces the effects use.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 44100;
// About -6 dBFS.
inline constexpr double kPeak = 0.5;

using Samples = std::vector<double>;

inline void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
    }
}
inline void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

// The whole file: RIFF header, "fmt " chunk, "data" chunk. Samples are clipped to [-1, 1].
inline std::vector<std::uint8_t> EncodeWav(const Samples& samples, int rate = kSampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<std::uint32_t>(rate));
    PutU32(out, static_cast<std::uint32_t>(rate) * 2);
    PutU16(out, 2);   // bytes a frame
    PutU16(out, 16);  // bits a sample
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (const double s : samples) {
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
        PutU16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

inline std::size_t SamplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// Scales so the loudest sample sits at `peak`.
inline void Normalize(Samples& s, double peak = kPeak) {
    double top = 0;
    for (const double v : s) {
        top = std::max(top, std::abs(v));
    }
    if (top > 0) {
        for (double& v : s) {
            v *= peak / top;
        }
    }
}

// Raised-cosine fades at both ends, so no sound starts or stops with a click.
inline void FadeEdges(Samples& s, double inSeconds, double outSeconds) {
    const std::size_t in = std::min(SamplesFor(inSeconds), s.size());
    const std::size_t out = std::min(SamplesFor(outSeconds), s.size());
    for (std::size_t i = 0; i < in; ++i) {
        s[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / in);
    }
    for (std::size_t i = 0; i < out; ++i) {
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / out);
    }
}

// A repeatable noise source (the same bytes every build).
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }

  private:
    std::uint32_t state_;
};

// One struck partial: a sine of `freq` Hz with a quick attack and an exponential decay, added
// into `s` from `start` seconds.
inline void AddTone(Samples& s, double start, double freq, double amp, double decay,
                    double attack = 0.004, double length = -1) {
    const std::size_t first = SamplesFor(start);
    const std::size_t n = length > 0 ? SamplesFor(length) : SamplesFor(decay * 7.0);
    for (std::size_t i = 0; i < n && first + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double rise = t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack) : 1.0;
        s[first + i] +=
            amp * rise * std::exp(-t / decay) * std::sin(2 * std::numbers::pi * freq * t);
    }
}

inline double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

}  // namespace assetgen
