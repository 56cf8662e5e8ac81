// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/StartupOptions.h"

#include <gtest/gtest.h>

TEST(StartupOptionsTest, ProgramOptionsAreTakenOutAndTheRestStays) {
  TStartupOptions options;
  QString error;
  // "--screenshot" takes the next argument as its file, and both it and "--demo" are removed,
  // while the program name and the unknown "path=X:t" stay in rest in their original order.
  ASSERT_TRUE(ParseStartupOptions({QStringLiteral("kestrel"), QStringLiteral("--demo"), QStringLiteral("--screenshot"),
                                   QStringLiteral("/tmp/s.png"), QStringLiteral("path=X:t")},
                                  options, error));
  EXPECT_TRUE(options.demo);
  EXPECT_FALSE(options.demoIfEmpty);
  EXPECT_EQ(options.screenshotFile, QStringLiteral("/tmp/s.png"));
  EXPECT_EQ(options.rest, QStringList({QStringLiteral("kestrel"), QStringLiteral("path=X:t")}));

  // The same options object is parsed again, so these checks also show that every field is set
  // anew by each call: demo goes back to false and rest does not grow. The "=" form carries the
  // file in the same argument.
  ASSERT_TRUE(ParseStartupOptions({QStringLiteral("kestrel"), QStringLiteral("--demo-if-empty"),
                                   QStringLiteral("--screenshot=a.png")},
                                  options, error));
  EXPECT_FALSE(options.demo);
  EXPECT_TRUE(options.demoIfEmpty);
  EXPECT_EQ(options.screenshotFile, QStringLiteral("a.png"));
  EXPECT_EQ(options.rest, QStringList({QStringLiteral("kestrel")}));
}

TEST(StartupOptionsTest, AScreenshotNeedsAFile) {
  TStartupOptions options;
  // Three ways the file is missing: nothing follows, another option follows (it is not taken as a
  // file name), or the value after "=" is empty.
  for (const QStringList& arguments :
       {QStringList{QStringLiteral("kestrel"), QStringLiteral("--screenshot")},
        QStringList{QStringLiteral("kestrel"), QStringLiteral("--screenshot"), QStringLiteral("--demo")},
        QStringList{QStringLiteral("kestrel"), QStringLiteral("--screenshot=")}}) {
    QString error;
    EXPECT_FALSE(ParseStartupOptions(arguments, options, error)) << arguments.join(' ').toStdString();
    EXPECT_EQ(error, QStringLiteral("--screenshot needs the name of the picture file"));
  }
}
