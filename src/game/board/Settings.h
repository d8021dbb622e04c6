#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/KeyValueStore.h"

namespace tessel {

// The one gateway to the persisted values: every key, its type and its first-read default.
class Settings {
  public:
    // The store every operation talks to; set once at start-up.
    static void Use(engine::KeyValueStore& store);

    static int GetBest();
    // Raises the best: a lower value leaves the stored one.
    static void SetBest(int value);
    // The best back to 0 (the tutorial's points are not a best).
    static void ClearBest();
    static int GetLevel();
    static void SetLevel(int value);
    static int GetMaxLevel();
    static void SetMaxLevel(int value);
    static int GetTypeMove();
    static void SetTypeMove(int value);
    static int GetSound();
    static void SetSound(int value);
    static int GetBGSound();
    static void SetBGSound(int value);
    static int GetMusic();
    static void SetMusic(int value);
    static int GetTime();
    static void SetTime(int value);
    static int GetTimePlay();
    static void SetTimePlay(int value);
    static int GetStar(int N);
    static void SetStar(int value, int N);
    static std::string GetContinueData();
    static void SetContinueData(std::string_view value);
    static int GetContinue();
    static void SetContinue(int value);
    // The saved game and its flag together: "continuedata" = text, then "continue" = 1, in one
    // write, so an app ended in between never keeps the text without the flag.
    static void SetContinueGame(std::string_view text);

    // Comfort settings, each under its own key: glyphs on the blocks (0/1), the lift step of a
    // held piece (0 low, 1 today's, 2 high) and reduced motion (0/1). Out-of-range stored
    // values read as the default.
    static bool GetGlyphs();
    static void SetGlyphs(bool on);
    static int GetLiftStep();
    static void SetLiftStep(int step);
    static bool GetReducedMotion();
    static void SetReducedMotion(bool on);

    static bool HasKey(std::string_view key);
    // Several values in one write, all or none.
    static void SetMany(const std::vector<engine::KeyValue>& values);
    // Asks the store to renew the copy it keeps for recovery (a game has ended).
    static void KeepCopy();
    // Reads of keys beyond the fixed ones, without writing a default.
    static int ReadInt(std::string_view key, int fallback = 0);
    static std::string ReadString(std::string_view key);

    // While one is alive, every write is held (and read back) and the whole lot goes to the
    // store as one write when it ends: a restored game and the game saved again right after
    // reach the file together, so an app ended in between keeps the old save. A batch inside
    // a batch joins the outer one.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        class Held;
        std::unique_ptr<Held> held_;
    };

  private:
    static engine::KeyValueStore& Store();
    static int GetIntOr(std::string_view key, int value, void (*setter)(int));
    static inline engine::KeyValueStore* store_ = nullptr;
};

}  // namespace tessel
