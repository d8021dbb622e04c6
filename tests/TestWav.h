#pragma once
// Writes a silent 8-bit mono PCM WAV file of a given length, for audio device tests.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace test_wav {

inline void Put32(std::ofstream& f, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

inline void Put16(std::ofstream& f, std::uint16_t v) {
    f.put(static_cast<char>(v & 0xFF));
    f.put(static_cast<char>(v >> 8));
}

inline void WriteSilentWav(const std::string& path, std::uint32_t sampleRate,
                           std::uint32_t samples) {
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4);
    Put32(f, 36 + samples);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, sampleRate);
    Put32(f, sampleRate);  // bytes per second
    Put16(f, 1);           // block align
    Put16(f, 8);           // bits per sample
    f.write("data", 4);
    Put32(f, samples);
    const std::vector<char> silence(samples, static_cast<char>(128));
    f.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

}  // namespace test_wav
