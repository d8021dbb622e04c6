/*
 * Drives the engine from a text stream: each non-blank line is one command, carried out and
 * answered with one line before the next is read. This loop runs frames only for "step"; the input
 * commands just call the target in between. It ends at end of input, on "quit" or once the engine
 * asks to quit.
 */
#include "app/Automation.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "game/scenes/StateReport.h"

namespace app {

namespace {

// False on a missing or malformed number, which drops the command through to the unknown-command
// answer.
bool ReadPoint(std::istringstream& args, engine::Vec2& p) { return static_cast<bool>(args >> p.x >> p.y); }

}  // namespace

void RunAutomation(engine::Engine& engine, AutomationTarget& target, std::istream& in, std::ostream& out) {
    std::string line;
    while (!engine.quitRequested() && std::getline(in, line)) {
        std::istringstream args(line);
        std::string cmd;
        if (!(args >> cmd)) continue;
        std::string answer = "ok";
        engine::Vec2 p;
        if (cmd == "step") {
            long n = 1;
            // Reading "abc" fails and leaves 0 in n, so the default is set again; "step 0" runs no
            // frame.
            if (!(args >> n)) n = 1;
            for (long i = 0; i < n && !engine.quitRequested(); ++i) engine.RunFrame();
        } else if (cmd == "press" && ReadPoint(args, p)) {
            target.press(p);
        } else if (cmd == "move" && ReadPoint(args, p)) {
            target.move(p);
        } else if (cmd == "release") {
            target.release();
        } else if (cmd == "back") {
            target.back();
        } else if (cmd == "background") {
            target.background();
        } else if (cmd == "foreground") {
            target.foreground();
        } else if (cmd == "state") {
            nlohmann::json state = tessel::DescribeState(engine);
            state["sounds"] = target.takeSounds();
            answer = state.dump();
        } else if (cmd == "screenshot") {
            std::string path;
            // Reads up to the first space, so a path with spaces is cut short.
            args >> path;
            answer = !path.empty() && engine.platform().renderer().Screenshot(path) ? "ok" : "error: screenshot failed";
        } else if (cmd == "quit") {
            out << "ok" << std::endl;
            return;
        } else {
            answer = "error: unknown command: " + line;
        }
        // The flush lets a caller waiting on this answer go on.
        out << answer << std::endl;
    }
}

}  // namespace app
