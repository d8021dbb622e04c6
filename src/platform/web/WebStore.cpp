#include "platform/web/WebStore.h"

#include <emscripten.h>

namespace platform {

void SyncStoreToIndexedDb() {
    EM_ASM({
        if (Module.tesselSyncStore)
            Module.tesselSyncStore();
    });
}

void WebStore::SetInt(std::string_view key, int value) {
    file_->SetInt(key, value);
    SyncStoreToIndexedDb();
}

void WebStore::SetString(std::string_view key, std::string_view value) {
    file_->SetString(key, value);
    SyncStoreToIndexedDb();
}

void WebStore::SetMany(const std::vector<engine::KeyValue>& values) {
    file_->SetMany(values);
    SyncStoreToIndexedDb();
}

}  // namespace platform
