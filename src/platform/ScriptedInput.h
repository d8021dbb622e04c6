#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The finger, the back key and the app's comings and goings as automation commands give
// them, and what the game played and opened meanwhile: headless and in the browser alike.
class ScriptedInput {
  public:
    virtual ~ScriptedInput() = default;
    virtual void Press(float x, float y) = 0;
    virtual void Move(float x, float y) = 0;
    virtual void Release() = 0;
    virtual void Back() = 0;
    virtual void Background() = 0;
    virtual void Foreground() = 0;
    // Keys typed: text, '\b' for a backspace, '\n' for Enter. Ignored where nothing reads
    // them.
    virtual void Type(std::string_view /*text*/) {}
    // Names of the clips played, and links opened, since the last call.
    virtual std::vector<std::string> TakePlayed() = 0;
    virtual std::vector<std::string> TakeOpened() = 0;
};

}  // namespace platform
