// Only web links from the build's configuration leave the game; the headless platform keeps them.
#include "platform/WebLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"

namespace {

struct LinkCase {
    const char* url;
    bool web;
};

// Each link becomes a test of its own, so one wrong answer doesn't hide the others.
class WebLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(WebLinkTest, OnlyHttpAndHttpsWithAHost) {
    EXPECT_EQ(platform::IsWebLink(GetParam().url), GetParam().web) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(
    Links, WebLinkTest,
    ::testing::Values(
        LinkCase{"https://play.google.com/store/apps/details?id=com.tessel.game", true},
        LinkCase{"http://example.org", true}, LinkCase{"HTTPS://example.org/a", true},
        LinkCase{"https://", false}, LinkCase{"https:///etc/passwd", false},
        LinkCase{"https://?q", false}, LinkCase{"file:///etc/passwd", false},
        LinkCase{"javascript:alert(1)", false}, LinkCase{"market://details?id=x", false},
        LinkCase{"intent://scan/#Intent;end", false}, LinkCase{"httpx://example.org", false},
        LinkCase{"https:/example.org", false}, LinkCase{"", false},
        LinkCase{"https://example.org/a b", false}, LinkCase{"https://example.org/\n", false},
        LinkCase{"https://example.org/\x1b[2J", false}, LinkCase{" https://example.org", false},
        LinkCase{"-https://example.org", false}));

// Each control character becomes one "?", while the printable "[2J" after the escape stays. Long
// links are cut, so 300 characters come back as 203.
TEST(WebLink, PrintableLinkHidesControlCharacters) {
    EXPECT_EQ(platform::PrintableLink("a\x1b[2J\nb"), "a?[2J?b");
    EXPECT_EQ(platform::PrintableLink(std::string(300, 'x')).size(), 203u);
}

// TakeOpened hands over the links accepted since the last call, in order, and empties that list.
TEST(HeadlessLinks, WebLinksAreRecordedOthersRefusedAndEachReportedOnce) {
    platform::HeadlessPlatform p(64, 64);
    p.OpenURL("https://example.org/one");
    p.OpenURL("file:///etc/passwd");
    p.OpenURL("https://example.org/two");
    EXPECT_EQ(p.TakeOpened(),
              (std::vector<std::string>{"https://example.org/one", "https://example.org/two"}));
    EXPECT_TRUE(p.TakeOpened().empty());
    p.OpenURL("javascript:alert(1)");
    EXPECT_TRUE(p.TakeOpened().empty());
    p.OpenURL("http://example.org/three");
    EXPECT_EQ(p.TakeOpened(), (std::vector<std::string>{"http://example.org/three"}));
    // The full record is not emptied by taking: of five calls, the three web links remain.
    EXPECT_EQ(p.openedUrls().size(), 3u);
}

}  // namespace
