/*
 * Maps a request path to a file under the site's root, together with the headers to serve it with.
 * The constructor resolves the root once, and Find checks the path's text, resolves it on disk and
 * checks the result against that root. Without a usable root, root_ stays empty and Find answers
 * nullopt for every path.
 */
#include "server/StaticSite.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

namespace tessel::server {

namespace fs = std::filesystem;

namespace {

struct TypeOf {
    std::string_view extension;
    std::string_view type;
};

constexpr std::array kTypes = {
    TypeOf{".html", "text/html; charset=utf-8"},
    TypeOf{".js", "text/javascript; charset=utf-8"},
    TypeOf{".mjs", "text/javascript; charset=utf-8"},
    TypeOf{".css", "text/css; charset=utf-8"},
    TypeOf{".json", "application/json"},
    TypeOf{".webmanifest", "application/manifest+json"},
    TypeOf{".wasm", "application/wasm"},
    TypeOf{".data", "application/octet-stream"},
    TypeOf{".png", "image/png"},
    TypeOf{".svg", "image/svg+xml"},
    TypeOf{".ico", "image/x-icon"},
    TypeOf{".txt", "text/plain; charset=utf-8"},
    TypeOf{".wav", "audio/wav"},
    TypeOf{".ogg", "audio/ogg"},
    TypeOf{".woff2", "font/woff2"},
    TypeOf{".ttf", "font/ttf"},
};

// The app checks for a newer version at every start (its service worker does too), so every
// file is revalidated: an unchanged one costs a 304, a new build is picked up at once.
constexpr std::string_view kCacheControl = "no-cache";

// Judges the path segment by segment, so "/a/../b" is refused while a name such as "a..b" passes.
// Backslashes and zero bytes are refused anywhere.
bool SafeSegments(std::string_view path) {
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "." || segment == "..")
            return false;
        // After the last segment end is the path's length, so start passes it and the loop stops.
        start = end + 1;
    }
    return true;
}

// Compares whole path components, not characters: with the root /srv/site, the file
// /srv/site-old/a.js is outside. Both paths have to be canonical for this to hold.
bool Inside(const fs::path& root, const fs::path& file) {
    const auto [rootEnd, fileAt] =
        std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return rootEnd == root.end();
}

}  // namespace

StaticSite::StaticSite(fs::path root) {
    if (root.empty())
        return;
    std::error_code error;
    root_ = fs::canonical(root, error);
    if (error)
        root_.clear();
}

std::string StaticSite::ContentType(const fs::path& path) {
    const std::string extension = path.extension().string();
    for (const auto& entry : kTypes) {
        // The match is exact and includes case, so ".PNG" falls through to the default type.
        if (entry.extension == extension)
            return std::string(entry.type);
    }
    return "application/octet-stream";
}

std::optional<SiteFile> StaticSite::Find(std::string_view requestPath) const {
    if (root_.empty() || requestPath.empty() || requestPath.front() != '/' ||
        !SafeSegments(requestPath))
        return std::nullopt;
    // The leading slash has to go, since joining an absolute path would replace root_.
    std::string relative(requestPath.substr(1));
    if (relative.empty() || relative.back() == '/')
        relative += "index.html";
    std::error_code error;
    // Resolves symbolic links and fails for a missing file. Inside has to test this resolved path,
    // because a link under the root may lead out of it.
    const fs::path file = fs::canonical(root_ / relative, error);
    if (error || !Inside(root_, file) || !fs::is_regular_file(file, error))
        return std::nullopt;
    const auto size = fs::file_size(file, error);
    if (error)
        return std::nullopt;
    const auto modified = fs::last_write_time(file, error);
    if (error)
        return std::nullopt;
    // Size and modification time form the quoted tag, so a change to either gives the file a new
    // one without its content being read.
    const auto stamp = modified.time_since_epoch().count();
    return SiteFile{file, ContentType(file), std::string(kCacheControl),
                    "\"" + std::to_string(size) + "-" + std::to_string(stamp) + "\""};
}

}  // namespace tessel::server
