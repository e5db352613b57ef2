// The built program starts and shows its window on the offscreen platform.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

TEST(Program, StartsAndKeepsItsWindowOpenUntilEnded) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The window, whatever display this machine has.
    environment.insert("ZELT_UPDATE_HOST", "window");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZELT_PROGRAM_PATH), {});
    ASSERT_TRUE(program.waitForStarted(5000));
    // A program that could not show its window would have ended by now.
    EXPECT_FALSE(program.waitForFinished(1000)) << program.readAllStandardError().toStdString();
    program.kill();
    program.waitForFinished(5000);
}
