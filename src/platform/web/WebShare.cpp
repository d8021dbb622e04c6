#include "platform/web/WebShare.h"

#include <emscripten.h>

#include <iostream>
#include <utility>

namespace platform {

namespace {

// 1: the system's sheet opened; 2: the text is on the clipboard; 0: neither could be done.
// A copy through a hidden text field tells at once whether it worked; the asynchronous
// clipboard is the last resort, for pages where that field is refused.
int ShareInPage(const std::string& subject, const std::string& text) {
    return EM_ASM_INT(
        {
            const title = UTF8ToString($0);
            const text = UTF8ToString($1);
            if (navigator.share) {
                navigator.share({title : title, text : text}).catch(function(){});
                return 1;
            }
            const field = document.createElement("textarea");
            field.value = text;
            field.setAttribute("readonly", "");
            field.style.position = "fixed";
            field.style.opacity = "0";
            document.body.appendChild(field);
            field.select();
            let copied = false;
            try {
                copied = document.execCommand("copy");
            } catch (e) {
            }
            field.remove();
            if (copied)
                return 2;
            if (navigator.clipboard && navigator.clipboard.writeText) {
                navigator.clipboard.writeText(text).catch(function(){});
                return 2;
            }
            return 0;
        },
        subject.c_str(), text.c_str());
}

}  // namespace

std::string WebShare::Share(const std::string& subject, const std::string& text) {
    switch (ShareInPage(subject, text)) {
        case 1:
            shared_.push_back(text);
            return {};
        case 2:
            shared_.push_back(text);
            return kNotice;
        default:
            // Saying "copied" now would be untrue: no notice, one line in the console.
            std::cerr << "warning: the browser can neither share nor copy the link\n";
            return {};
    }
}

std::vector<std::string> WebShare::TakeShared() {
    return std::exchange(shared_, {});
}

}  // namespace platform
