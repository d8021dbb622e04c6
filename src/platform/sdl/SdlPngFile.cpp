#include "platform/sdl/SdlPngFile.h"

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

namespace platform {

namespace {

using Bytes = std::vector<unsigned char>;

Bytes& BytesOf(SDL_RWops* rw) {
    return *static_cast<Bytes*>(rw->hidden.unknown.data1);
}

Sint64 SizeOf(SDL_RWops* rw) {
    return static_cast<Sint64>(BytesOf(rw).size());
}

// The encoder only appends; seeking is never asked of it.
Sint64 NoSeek(SDL_RWops*, Sint64, int) {
    return -1;
}

size_t NoRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t Append(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    if (size != 0 && count > std::numeric_limits<size_t>::max() / size)
        return 0;
    const auto* from = static_cast<const unsigned char*>(data);
    BytesOf(rw).insert(BytesOf(rw).end(), from, from + size * count);
    return count;
}

int FreeOnClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

struct RwDeleter {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

// The encoder's output, kept in memory so that a failed write can be told from a good one.
bool EncodePng(SDL_Surface& surface, Bytes& out) {
    std::unique_ptr<SDL_RWops, RwDeleter> rw(SDL_AllocRW());
    if (!rw)
        return false;
    rw->size = SizeOf;
    rw->seek = NoSeek;
    rw->read = NoRead;
    rw->write = Append;
    rw->close = FreeOnClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    return IMG_SavePNG_RW(&surface, rw.get(), 0) == 0 && !out.empty();
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Every byte reaches the file, and closing it (where a full disk often shows) succeeds.
bool WriteWhole(const Bytes& bytes, const std::string& path) {
    std::FILE* raw = std::fopen(path.c_str(), "wb");
    if (!raw)
        return false;
    std::unique_ptr<std::FILE, FileCloser> file(raw);
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), raw) == bytes.size() && std::fflush(raw) == 0;
    return std::fclose(file.release()) == 0 && written;
}

// Only a file of our own making goes; a device such as /dev/full stays.
void RemovePart(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec))
        std::filesystem::remove(path, ec);
}

}  // namespace

bool SavePngFile(SDL_Surface& surface, const std::string& path) {
    Bytes png;
    if (!EncodePng(surface, png))
        return false;
    if (WriteWhole(png, path))
        return true;
    RemovePart(path);
    return false;
}

}  // namespace platform
