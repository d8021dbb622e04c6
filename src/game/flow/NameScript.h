#pragma once

#include <string>

#include "engine/Component.h"

namespace engine {
class Node;
class UiText;
}  // namespace engine

namespace tessel {

// The small panel that asks for the name the leaderboard shows: typed letters, digits,
// spaces, '_' and '-' go into the field; OK keeps a name that keeps the rule, Not now closes.
class NameScript : public engine::Component {
  public:
    engine::Node* box = nullptr;  // the panel itself, shown while open
    engine::UiText* fieldText = nullptr;
    engine::UiText* hintText = nullptr;
    std::string hint = "Letters, digits, spaces, _ or -";
    std::string invalidHint = "1 to 16 letters, digits, spaces, _ or -";
    std::string caret = "_";

    void Start() override;
    void Update() override;
    void Open();
    void Close();
    bool IsOpen() const;
    // OK: the name is kept and the panel closes, or the hint says what is wrong.
    void Confirm();
    // The field as typed so far.
    const std::string& typed() const { return typed_; }

  private:
    void Edit(const std::string& keys);
    void ShowField();

    std::string typed_;
};

}  // namespace tessel
