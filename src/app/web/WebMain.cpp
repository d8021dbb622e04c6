// Tessel in the browser: the page passes its query as the command line; the browser runs the
// frames. The page's script (page.js) reaches the game through the functions below.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/CommandLine.h"
#include "app/Session.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "game/board/SaveKeys.h"
#include "game/scenes/SceneLoader.h"
#include "platform/web/WebPlatform.h"

namespace {

// What the page holds on to: the game and the last automation answer it read.
struct WebApp {
    std::unique_ptr<app::Session> session;
    std::string answer;
    bool ready = false;
    bool left = false;
    bool memoryStore = false;
};

bool MainSceneRuns(app::Session& session) {
    const engine::Scene* scene = session.engine().activeScene();
    return scene && scene->name() == tessel::kMainScene;
}

void Frame(void* arg) {
    WebApp& web = *static_cast<WebApp*>(arg);
    if (web.left)
        return;
    web.session->engine().RunFrame();
    if (!web.ready && MainSceneRuns(*web.session)) {
        web.ready = true;
        EM_ASM({ Module.tesselReady(); });
    }
    // The back key on the title quits: in a browser that is leaving the page.
    if (web.session->quit()) {
        web.left = true;
        emscripten_cancel_main_loop();
        EM_ASM({ Module.tesselLeave(); });
    }
}

}  // namespace

extern "C" {

// One automation line, answered as --automation answers it.
EMSCRIPTEN_KEEPALIVE const char* tessel_command(WebApp* web, const char* line) {
    try {
        web->answer = web->session->Execute(line);
    } catch (const std::exception& e) {
        web->answer = std::string("error: ") + e.what();
    }
    return web->answer.c_str();
}

// For tests and tools: the game starts from this saved game (its text as the store keeps it),
// past the tutorial. Only with a store of its own in memory: a link never replaces a saved
// game. Answers "ok" or "error: ...".
EMSCRIPTEN_KEEPALIVE const char* tessel_board(WebApp* web, const char* text) {
    if (!web->memoryStore) {
        web->answer = "error: board needs store=memory";
    } else {
        engine::KeyValueStore& store = web->session->store();
        const tessel::SaveKeys keys = tessel::SaveKeys::For(tessel::ModeKind::Normal);
        store.SetInt("timeplay", 1);  // the tutorial was played
        store.SetInt(keys.flag, 1);
        store.SetString(keys.text, text);
        web->answer = "ok";
    }
    return web->answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void tessel_back(WebApp* web) {
    web->session->web().Back();
}

// The page was hidden or shown. Hidden, the browser stops the frames: the frame that sends
// the game to the background (and saves it) runs at once.
EMSCRIPTEN_KEEPALIVE void tessel_visible(WebApp* web, int visible) {
    if (web->left)
        return;
    if (visible) {
        web->session->web().Foreground();
        return;
    }
    web->session->web().Background();
    web->session->engine().RunFrame();
}

EMSCRIPTEN_KEEPALIVE void tessel_resize(WebApp* web, int width, int height) {
    web->session->web().Resize(width, height);
}

}  // extern "C"

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.options) {
        std::cerr << "tessel: " << parsed.error << "\n";
        EM_ASM({ Module.tesselFailed(UTF8ToString($0)); }, parsed.error.c_str());
        return 2;
    }
    auto web = std::make_unique<WebApp>();
    web->memoryStore = parsed.options->memoryStore;
    try {
        web->session = std::make_unique<app::Session>(*parsed.options);
    } catch (const std::exception& e) {
        std::cerr << "tessel: " << e.what() << "\n";
        EM_ASM({ Module.tesselFailed(UTF8ToString($0)); }, e.what());
        return 1;
    }
    // The page holds the game from here until it is closed; the browser runs its frames.
    WebApp* page = web.release();
    EM_ASM({ Module.tesselStarted($0); }, page);
    emscripten_set_main_loop_arg(Frame, page, 0, false);
    return 0;
}
