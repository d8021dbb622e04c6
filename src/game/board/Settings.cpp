/*
 * Passes typed reads and writes of the persisted values on to one key-value store, which Use must
 * set before anything else. A Batch swaps the shared store pointer for a Held, so the same getters
 * and setters then collect their writes in memory and reads see them; its destructor puts the real
 * store back and sends the whole lot in one call. Many getters create a missing key with a
 * default, so a read can write; ReadInt and ReadString do not.
 */
#include "game/board/Settings.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace tessel {

namespace {

std::string StarKey(int N) {
    return "star" + std::to_string(N);
}

}  // namespace

// Holds the writes of a batch in order and answers reads from them first.
class Settings::Batch::Held final : public engine::KeyValueStore {
  public:
    explicit Held(engine::KeyValueStore& real) : real_(real) {}
    engine::KeyValueStore& real() { return real_; }
    const std::vector<engine::KeyValue>& values() const { return values_; }

    bool HasKey(std::string_view key) const override {
        // Held keys count as present, so a default created earlier in the batch is not created
        // again.
        return Find(key) != nullptr || real_.HasKey(key);
    }
    int GetInt(std::string_view key, int fallback) const override {
        if (const engine::KeyValue* v = Find(key)) {
            const int* i = std::get_if<int>(&v->value);
            // A held string hides a stored number too: the fallback comes back without asking the
            // real store.
            if (i == nullptr)
                return fallback;
            // A held Raise is not the final value yet, so it is weighed against the stored one: a
            // held 120 reads as 200 over a stored 200, and as 120 over a stored 80. For an absent
            // key it serves as its own fallback.
            return v->write == engine::Write::Raise ? std::max(*i, real_.GetInt(key, *i)) : *i;
        }
        return real_.GetInt(key, fallback);
    }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        if (const engine::KeyValue* v = Find(key)) {
            const std::string* s = std::get_if<std::string>(&v->value);
            return s != nullptr ? *s : std::string(fallback);
        }
        return real_.GetString(key, fallback);
    }
    void SetInt(std::string_view key, int value) override { Keep({std::string(key), value}); }
    void SetString(std::string_view key, std::string_view value) override {
        Keep({std::string(key), std::string(value)});
    }
    void SetMany(const std::vector<engine::KeyValue>& values) override {
        for (const engine::KeyValue& entry : values) {
            Keep(entry);
        }
    }

  private:
    const engine::KeyValue* Find(std::string_view key) const {
        // Searched from the end, because a key written twice stays in the list twice and the later
        // write must win.
        for (auto it = values_.rbegin(); it != values_.rend(); ++it) {
            if (it->key == key) {
                return &*it;
            }
        }
        return nullptr;
    }
    void Keep(engine::KeyValue entry) { values_.push_back(std::move(entry)); }

    engine::KeyValueStore& real_;
    std::vector<engine::KeyValue> values_;
};

Settings::Batch::Batch() {
    // Inside another batch held_ stays null, so this one's destructor does nothing and its writes
    // go out when the outer batch ends.
    if (dynamic_cast<Held*>(&Store()) != nullptr) {
        return;
    }
    held_ = std::make_unique<Held>(Store());
    store_ = held_.get();
}

Settings::Batch::~Batch() {
    if (!held_) {
        return;
    }
    // The pointer goes back first: the lot must reach the real store rather than be added to
    // itself, and held_ is about to be destroyed.
    store_ = &held_->real();
    if (!held_->values().empty()) {
        store_->SetMany(held_->values());
    }
}

void Settings::Use(engine::KeyValueStore& store) {
    store_ = &store;
}

engine::KeyValueStore& Settings::Store() {
    assert(store_ != nullptr && "Settings::Use must come first");
    return *store_;
}

// An absent key is created with its default, so it exists from the first read on.
int Settings::GetIntOr(std::string_view key, int value, void (*setter)(int)) {
    if (!Store().HasKey(key)) {
        // The default goes through the key's own setter, which for the best is a Raise.
        setter(value);
    }
    return Store().GetInt(key);
}

bool Settings::GetGlyphs() {
    return ReadInt("glyphs", 0) == 1;
}
void Settings::SetGlyphs(bool on) {
    Store().SetInt("glyphs", on ? 1 : 0);
}

int Settings::GetLiftStep() {
    const int step = ReadInt("liftstep", 1);
    // The setter stores a step unchecked, so the range is enforced here: a stored 2 stays 2, a
    // stored 7 reads as 1.
    return step >= 0 && step <= 2 ? step : 1;
}
void Settings::SetLiftStep(int step) {
    Store().SetInt("liftstep", step);
}

bool Settings::GetReducedMotion() {
    return ReadInt("reducedmotion", 0) == 1;
}
void Settings::SetReducedMotion(bool on) {
    Store().SetInt("reducedmotion", on ? 1 : 0);
}

int Settings::GetBest() {
    return GetIntOr("best", 0, &SetBest);
}
// Only ever raised: another copy of the game on the same store may hold a higher one.
void Settings::SetBest(int value) {
    Store().SetMany({{"best", value, engine::Write::Raise}});
}
void Settings::ClearBest() {
    // A plain write, since a Raise to 0 would leave the old best in place.
    Store().SetInt("best", 0);
}

int Settings::GetLevel() {
    return GetIntOr("level", 1, &SetLevel);
}
void Settings::SetLevel(int value) {
    Store().SetInt("level", value);
}

int Settings::GetMaxLevel() {
    return GetIntOr("maxlevel", 1, &SetMaxLevel);
}
void Settings::SetMaxLevel(int value) {
    Store().SetInt("maxlevel", value);
}

int Settings::GetTypeMove() {
    // Read without creating the key, unlike the getters built on GetIntOr.
    return Store().GetInt("typemove");
}
void Settings::SetTypeMove(int value) {
    Store().SetInt("typemove", value);
}

int Settings::GetSound() {
    return GetIntOr("sound", 1, &SetSound);
}
void Settings::SetSound(int value) {
    Store().SetInt("sound", value);
}

int Settings::GetBGSound() {
    return GetIntOr("soundbg", 1, &SetBGSound);
}
void Settings::SetBGSound(int value) {
    Store().SetInt("soundbg", value);
}

int Settings::GetMusic() {
    return GetIntOr("music", 1, &SetMusic);
}
void Settings::SetMusic(int value) {
    Store().SetInt("music", value);
}

int Settings::GetTime() {
    return Store().GetInt("time");
}
void Settings::SetTime(int value) {
    Store().SetInt("time", value);
}

int Settings::GetTimePlay() {
    return GetIntOr("timeplay", 0, &SetTimePlay);
}
void Settings::SetTimePlay(int value) {
    Store().SetInt("timeplay", value);
}

int Settings::GetStar(int N) {
    if (!Store().HasKey(StarKey(N))) {
        // The value comes first and the number second: with N at 12 this writes 1 under "star12".
        SetStar(1, N);
    }
    return Store().GetInt(StarKey(N));
}
void Settings::SetStar(int value, int N) {
    Store().SetInt(StarKey(N), value);
}

std::string Settings::GetContinueData() {
    if (!Store().HasKey("continuedata")) {
        SetContinueData("");
    }
    return Store().GetString("continuedata");
}
void Settings::SetContinueData(std::string_view value) {
    Store().SetString("continuedata", value);
}

int Settings::GetContinue() {
    return GetIntOr("continue", 0, &SetContinue);
}
void Settings::SetContinue(int value) {
    Store().SetInt("continue", value);
}

void Settings::SetContinueGame(std::string_view text) {
    Store().SetMany({{"continuedata", std::string(text)}, {"continue", 1}});
}

bool Settings::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void Settings::SetMany(const std::vector<engine::KeyValue>& values) {
    Store().SetMany(values);
}

void Settings::KeepCopy() {
    Store().KeepCopy();
}

int Settings::ReadInt(std::string_view key, int fallback) {
    return Store().GetInt(key, fallback);
}

std::string Settings::ReadString(std::string_view key) {
    // An absent key reads as empty and stays absent, unlike in GetContinueData.
    return Store().GetString(key, "");
}

}  // namespace tessel
