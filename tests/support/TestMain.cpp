// SPDX-License-Identifier: GPL-3.0-or-later
// The common test main: an offscreen application, scripted seams, a pinned locale, the
// message boxes' start language and a fresh application-data folder for every test.
#include "foundation/Dialogs.h"
#include "foundation/ssh/SshOptions.h"
#include "platform/Platform.h"
#include "support/ChildProcess.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {
class FreshTestState : public ::testing::EmptyTestEventListener {
public:
  void OnTestStart(const ::testing::TestInfo&) override {
    Platform().reset();
    // The main window switches the boxes' language; each test starts with the program's own.
    SkrJazyk = startLanguage_;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    home_ = std::make_unique<QTemporaryDir>();
    qputenv("KESTREL_HOME", home_->path().toUtf8());
    // SSH host keys go to a file of the test's own, never to ~/.ssh; short waits.
    SshOptions() = TSshOptions();
    SshOptions().knownHostsFile = home_->filePath(QStringLiteral("known_hosts"));
    SshOptions().connectTimeoutSeconds = 5;
    SshOptions().keepAliveSeconds = 1;
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    Platform().reset();
    home_.reset();
  }

private:
  const QString startLanguage_ = SkrJazyk;
  std::unique_ptr<QTemporaryDir> home_;
};
} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (const auto status = RunChildRoutine(QApplication::arguments())) return *status;
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshTestState);
  return RUN_ALL_TESTS();
}
