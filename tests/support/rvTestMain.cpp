// Test main shared by every test binary: a headless-safe QApplication named
// "Repvane Lite", per-user folders redirected to test locations, then GoogleTest.
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    std::unique_ptr<QTemporaryDir> RuntimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        RuntimeDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/rvtest-runtime-XXXXXX"));
        if (RuntimeDir->isValid()) {
            QFile::setPermissions(RuntimeDir->path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(RuntimeDir->path()));
        }
    }

    // Every test process gets a home of its own, so the per-user folders of
    // test mode (~/.qttest/...) are not shared by tests that CTest runs side
    // by side: two of them writing one db.dat would trip over each other.
    QTemporaryDir Home(QDir::tempPath() + QStringLiteral("/rvtest-home-XXXXXX"));
    if (Home.isValid())
        qputenv("HOME", QFile::encodeName(Home.path()));

    ::testing::InitGoogleTest(&argc, argv);
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Repvane Lite"));
    QStandardPaths::setTestModeEnabled(true);
    return RUN_ALL_TESTS();
}
