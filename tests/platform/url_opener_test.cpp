/*
 * Runs one table of addresses through the bare check and through the opener, which must agree. The
 * opener gets a callback in place of the real launch, so no browser starts and the test sees
 * exactly what would be opened.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlUrlOpener.h"
#include "tests/platform/PlatformTestSupport.h"

namespace gunsim {
namespace {

using test::LogCapture;

struct UrlCase {
  std::string url;
  bool openable;
};

// The scheme must be http or https in any case, with something after it; blanks and control
// characters are refused wherever they stand. The length of 22 is the 20 characters up to the
// slash plus the NUL and the "x".
const UrlCase kUrls[] = {
    {"https://play.google.com/store/apps/details?id=com.example.gun", true},
    {"http://example.com", true},
    {"HTTPS://Example.com/Path", true},
    {"hTtP://example.com/a?b=c&d=%20", true},
    {"javascript:alert(1)", false},
    {"file:///etc/passwd", false},
    {"-x", false},
    {"--help", false},
    {"", false},
    {"https://", false},
    {"ftp://example.com/file", false},
    {"market://details?id=com.example", false},
    {"httpx://example.com", false},
    {" https://example.com", false},
    {"https://example.com/a b", false},
    {"https://example.com/\nrm -rf", false},
    {"https://example.com/\t", false},
    {std::string("https://example.com/\0x", 22), false},
    {"https://example.com/\x7f", false},
};

TEST(PlatformUrls, OnlyWebAddressesThatCannotPassForOptionsAreOpenable) {
  for (const auto& c : kUrls) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(isOpenableUrl(c.url), c.openable);
  }
}

TEST(PlatformUrls, TheOpenerPassesOnOpenableAddressesAndRefusesTheRest) {
  std::vector<std::string> opened;
  // Returning true reports a successful launch, so a warning can come only from a refusal.
  SdlUrlOpener opener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  for (const auto& c : kUrls) {
    SCOPED_TRACE(c.url);
    LogCapture log;
    opened.clear();
    opener.open(c.url);
    if (c.openable) {
      EXPECT_EQ(opened, std::vector<std::string>{c.url});
      EXPECT_TRUE(log.warnings().empty());
    } else {
      EXPECT_TRUE(opened.empty());
      ASSERT_EQ(log.warnings().size(), 1u);
      // The warning stays one line whatever the address holds.
      EXPECT_EQ(log.warnings()[0].find('\n'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace gunsim
