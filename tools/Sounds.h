#pragma once

// Every sound of the game, synthesised: short, soft-edged, peaking near -6 dBFS.

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "Wav.h"

namespace assetgen {

namespace sounds {

inline constexpr double kTau = 2 * std::numbers::pi;

inline Samples Silence(double seconds) {
    return Samples(SamplesFor(seconds), 0.0);
}

// A tone whose pitch glides from f0 to f1 (exponentially) while it decays.
inline void AddSweep(Samples& s, double start, double f0, double f1, double seconds, double amp,
                     double decay) {
    const std::size_t first = SamplesFor(start);
    const std::size_t n = SamplesFor(seconds);
    double phase = 0;
    for (std::size_t i = 0; i < n && first + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = f0 * std::pow(f1 / f0, t / seconds);
        phase += kTau * f / kSampleRate;
        const double rise = std::min(1.0, t / 0.003);
        s[first + i] += amp * rise * std::exp(-t / decay) * std::sin(phase);
    }
}

// A short burst of softened noise: the "wood" of a knock.
inline void AddKnock(Samples& s, double start, double amp, double decay, std::uint32_t seed) {
    Noise noise(seed);
    const std::size_t first = SamplesFor(start);
    double low = 0;
    for (std::size_t i = 0; i < SamplesFor(decay * 6) && first + i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        low += (noise.Next() - low) * 0.25;  // one-pole low pass
        s[first + i] += amp * std::exp(-t / decay) * low;
    }
}

// A bell-like chime: the note with a couple of inharmonic partials; `bright` lifts the top.
inline void AddChime(Samples& s, double start, double freq, double amp, double bright) {
    AddTone(s, start, freq, amp, 0.22);
    AddTone(s, start, freq * 2.0, amp * 0.35 * bright, 0.12);
    AddTone(s, start, freq * 2.76, amp * 0.22 * bright, 0.08);
    AddTone(s, start, freq * 5.4, amp * 0.10 * bright, 0.04);
}

// A warm brass-like note: harmonics falling off as 1/n.
inline void AddBrass(Samples& s, double start, double freq, double amp, double length) {
    for (int h = 1; h <= 6; ++h) {
        AddTone(s, start, freq * h, amp / h, length * 0.6, 0.012, length);
    }
}

inline Samples Finish(Samples s, double fadeIn = 0.002, double fadeOut = 0.02) {
    FadeEdges(s, fadeIn, fadeOut);
    Normalize(s);
    return s;
}

inline Samples Stop() {
    Samples s = Silence(0.18);
    AddSweep(s, 0, 520, 380, 0.16, 1.0, 0.028);
    AddTone(s, 0, 1240, 0.35, 0.012, 0.001);
    AddKnock(s, 0, 0.5, 0.006, 11);
    return Finish(std::move(s), 0.0005);
}

inline Samples PutFall() {
    Samples s = Silence(0.22);
    AddSweep(s, 0, 360, 240, 0.2, 1.0, 0.04);
    AddKnock(s, 0, 0.35, 0.008, 17);
    return Finish(std::move(s), 0.0005);
}

inline Samples Click() {
    Samples s = Silence(0.05);
    AddTone(s, 0, 2300, 1.0, 0.006, 0.0008);
    AddTone(s, 0, 4700, 0.4, 0.003, 0.0008);
    return Finish(std::move(s), 0.0003, 0.01);
}

// One of the five line-clear chimes, each a step higher and brighter than the last.
inline Samples Collect(int level) {
    Samples s = Silence(0.75);
    const int steps[] = {0, 4, 7, 12};  // a major arpeggio
    const int root = 3 + 2 * level;     // C5 upwards
    const double bright = 0.6 + 0.25 * level;
    for (int i = 0; i < 4; ++i) {
        AddChime(s, i * 0.055, Note(root + steps[i]), 1.0 - 0.1 * i, bright);
    }
    // Sparkle on top.
    AddTone(s, 0.2, Note(root + 24 + 7), 0.12 * bright, 0.05);
    AddTone(s, 0.25, Note(root + 24 + 12), 0.10 * bright, 0.05);
    return Finish(std::move(s), 0.001, 0.1);
}

inline Samples SingleChime() {
    Samples s = Silence(0.5);
    AddChime(s, 0, Note(15), 1.0, 0.8);  // C6
    return Finish(std::move(s), 0.001, 0.1);
}

inline Samples Lose() {
    Samples s = Silence(1.5);
    const int notes[] = {12, 8, 5, 0};  // A5 F5 D5 A4: down through D minor
    for (int i = 0; i < 4; ++i) {
        const double t = i * 0.26;
        const double f = Note(notes[i] - 12);
        AddTone(s, t, f, 1.0, 0.32, 0.01);
        AddTone(s, t, f * 2, 0.25, 0.18, 0.01);
        AddTone(s, t, f * 3, 0.08, 0.10, 0.01);
    }
    return Finish(std::move(s), 0.005, 0.25);
}

// A short tick that loops seamlessly: it has died away well before the loop comes round.
inline Samples Score() {
    Samples s = Silence(0.12);
    AddTone(s, 0, 1760, 1.0, 0.010, 0.001, 0.09);
    AddTone(s, 0, 3520, 0.3, 0.005, 0.001, 0.05);
    return Finish(std::move(s), 0.0005, 0.02);
}

inline Samples OverBest() {
    Samples s = Silence(1.4);
    const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        AddBrass(s, i * 0.09, Note(notes[i]), 0.5, 0.25);
    }
    for (const int n : {15, 19, 22}) {  // the final chord
        AddBrass(s, 0.36, Note(n), 0.4, 0.9);
        AddChime(s, 0.36, Note(n + 12), 0.15, 1.0);
    }
    return Finish(std::move(s), 0.002, 0.35);
}

// A soft pad: a detuned major-seventh chord that swells and fades.
inline Samples Background() {
    const double length = 2.2;
    Samples s = Silence(length);
    const int chord[] = {-16, -12, -9, -5};  // F3 A3 C4 E4
    for (const int n : chord) {
        for (const double detune : {0.997, 1.003}) {
            const double f = Note(n) * detune;
            for (std::size_t i = 0; i < s.size(); ++i) {
                const double t = static_cast<double>(i) / kSampleRate;
                const double env = std::sin(std::numbers::pi * t / length);
                s[i] +=
                    0.2 * env * env * (std::sin(kTau * f * t) + 0.15 * std::sin(kTau * 2 * f * t));
            }
        }
    }
    return Finish(std::move(s), 0.05, 0.3);
}

inline Samples Boom() {
    Samples s = Silence(0.6);
    AddSweep(s, 0, 130, 42, 0.55, 1.0, 0.16);
    AddKnock(s, 0, 0.6, 0.05, 23);
    return Finish(std::move(s), 0.001, 0.15);
}

inline Samples Bop() {
    Samples s = Silence(0.12);
    AddSweep(s, 0, 320, 640, 0.1, 1.0, 0.04);
    return Finish(std::move(s), 0.001, 0.03);
}

inline Samples Popup() {
    Samples s = Silence(0.3);
    AddSweep(s, 0, 520, 1040, 0.12, 0.8, 0.06);
    AddChime(s, 0.08, Note(22), 0.5, 0.6);  // G6
    return Finish(std::move(s), 0.001, 0.08);
}

inline Samples FinishVideo() {
    Samples s = Silence(0.9);
    AddChime(s, 0, Note(19), 1.0, 0.7);     // E6
    AddChime(s, 0.22, Note(15), 1.0, 0.7);  // C6
    return Finish(std::move(s), 0.001, 0.2);
}

inline Samples Ready() {
    Samples s = Silence(0.6);
    const int notes[] = {10, 14, 17};  // G5 B5 D6
    for (int i = 0; i < 3; ++i) {
        AddTone(s, i * 0.12, Note(notes[i]), 1.0, 0.05, 0.003, 0.3);
    }
    return Finish(std::move(s), 0.001, 0.1);
}

}  // namespace sounds

inline std::vector<std::pair<std::string, Samples>> MakeSounds() {
    using namespace sounds;
    return {
        {"SoundBG", Background()},
        {"SoundScore", Score()},
        {"SoundClick", Click()},
        {"SoundLose", Lose()},
        {"SoundStop", Stop()},
        {"SoundCollect", SingleChime()},
        {"SoundPutFall", PutFall()},
        {"SoundBoom", Boom()},
        {"SoundBop", Bop()},
        {"SoundPopup", Popup()},
        {"SoundFinishVideo", FinishVideo()},
        {"SounCollect1", Collect(0)},
        {"SounCollect2", Collect(1)},
        {"SounCollect3", Collect(2)},
        {"SounReady", Ready()},
        {"SounCollect4", Collect(3)},
        {"SounCollect5", Collect(4)},
        {"SoundOverBest", OverBest()},
    };
}

}  // namespace assetgen
