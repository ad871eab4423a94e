/*
 * Calls ParseCommandLine directly and looks only at the result it returns, so no service is
 * started. A good line must give ok and the settings, a bad one must give not ok and a message.
 */
#include <gtest/gtest.h>

#include "command_line.h"

namespace tavlora {
namespace {

TEST(CommandLine, DefaultsStayOnTheReservedDomainAndAboveTheLargestUpload) {
  CommandLine cl = ParseCommandLine({});
  ASSERT_TRUE(cl.ok);
  EXPECT_EQ(cl.settings.domain, "tavlora.test");
  EXPECT_EQ(cl.settings.port, 0);
  // 160ull << 20 is 167772160 bytes. The next check keeps the default above 128 MiB even if the
  // exact figure is changed.
  EXPECT_EQ(cl.settings.max_body, 160ull << 20);
  EXPECT_GT(cl.settings.max_body, 128ull << 20);
  EXPECT_EQ(cl.settings.thumb_size, 150);
  EXPECT_FALSE(cl.settings.any_host);
}

// Separate values and values after "=" are mixed in one call. The second --fault has another "="
// inside its rule, so only the first one may split name from value. Both rules must be kept, in
// order.
TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
  CommandLine cl = ParseCommandLine({"--port", "8123", "--port-file=/tmp/p", "--domain", "pics.test", "--store", "/s",
                                     "--static=/st", "--log", "/l", "--max-body", "2M", "--fault", "/=drop",
                                     "--fault=/transload.php=delay:20@3", "--convert", "magick", "--thumb-size=90",
                                     "--any-host"});
  ASSERT_TRUE(cl.ok) << cl.error;
  const Settings& s = cl.settings;
  EXPECT_EQ(s.port, 8123);
  EXPECT_EQ(s.port_file, "/tmp/p");
  EXPECT_EQ(s.domain, "pics.test");
  EXPECT_EQ(s.store_dir, "/s");
  EXPECT_EQ(s.static_dir, "/st");
  EXPECT_EQ(s.log_file, "/l");
  EXPECT_EQ(s.max_body, 2ull << 20);
  EXPECT_EQ(s.faults, (std::vector<std::string>{"/=drop", "/transload.php=delay:20@3"}));
  EXPECT_EQ(s.convert_program, "magick");
  EXPECT_EQ(s.thumb_size, 90);
  EXPECT_TRUE(s.any_host);
}

TEST(CommandLine, RefusesBadValues) {
  // Each entry is a command line of its own, so one refusal cannot hide another. "--port" alone
  // stands for a missing value.
  const std::vector<std::vector<std::string>> cases = {
      {"--port", "70000"},      {"--port", "12a"},        {"--port"},
      {"--domain", "Tavlora"},  {"--domain", "a..test"},  {"--domain", ".test"},
      {"--max-body", "0"},      {"--max-body", "12X"},    {"--fault", "/=explode"},
      {"--fault", "nopath=drop"}, {"--fault", "/=delay:x"}, {"--fault", "/=drop@0"},
      {"--thumb-size", "0"},    {"--bogus"},
  };
  for (const auto& args : cases) {
    CommandLine cl = ParseCommandLine(args);
    EXPECT_FALSE(cl.ok) << args[0] << (args.size() > 1 ? " " + args[1] : "");
    EXPECT_FALSE(cl.error.empty());
  }
}

}  // namespace
}  // namespace tavlora
