#include "game/board/Settings.h"

#include <cassert>

#include "engine/KeyValueStore.h"

namespace tessel {

namespace {

std::string StarKey(int N) {
    return "star" + std::to_string(N);
}

}  // namespace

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
        setter(value);
    }
    return Store().GetInt(key);
}

int Settings::GetBest() {
    return GetIntOr("best", 0, &SetBest);
}
void Settings::SetBest(int value) {
    Store().SetInt("best", value);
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

}  // namespace tessel
