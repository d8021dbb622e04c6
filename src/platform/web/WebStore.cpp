/*
 * Each write goes straight to the wrapped store and is marked in written_. Once that store has
 * finished its frame or durable wait, a marked write makes the page copy the folder to IndexedDB,
 * so frames without writes cost no copy.
 */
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
    written_ = true;
}

void WebStore::SetString(std::string_view key, std::string_view value) {
    file_->SetString(key, value);
    written_ = true;
}

void WebStore::SetMany(const std::vector<engine::KeyValue>& values) {
    file_->SetMany(values);
    written_ = true;
}

void WebStore::AfterFrame() {
    file_->AfterFrame();
    Sync();
}

void WebStore::WaitDurable() {
    file_->WaitDurable();
    Sync();
}

void WebStore::KeepCopy() {
    file_->KeepCopy();
    written_ = true;
}

void WebStore::Sync() {
    // KeepCopy counts as a write here too, so its result reaches IndexedDB with the next Sync.
    if (!written_)
        return;
    written_ = false;
    SyncStoreToIndexedDb();
}

}  // namespace platform
