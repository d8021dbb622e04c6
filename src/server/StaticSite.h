#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::server {

// A file of the site as it goes to a browser.
struct SiteFile {
    std::filesystem::path path;
    std::string contentType;
    std::string cacheControl;
    // Changes whenever the file does: size and modification time.
    std::string etag;
};

// The web app's files under one folder. A request path names a file inside it or nothing:
// "..", back-slashes, NUL and anything that resolves (through links too) outside the folder
// are refused.
class StaticSite {
  public:
    explicit StaticSite(std::filesystem::path root);

    bool Enabled() const { return !root_.empty(); }
    std::optional<SiteFile> Find(std::string_view requestPath) const;

    static std::string ContentType(const std::filesystem::path& path);

  private:
    std::filesystem::path root_;
};

}  // namespace tessel::server
