// The built program starts and shows its window on the offscreen platform.
#include <gtest/gtest.h>

#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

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

namespace {

// Whether the program has set itself up for the signal: it ignores it or catches it. Signals
// sent earlier, while it was still loading, would find the default action.
bool WaitUntilHandled(pid_t pid, int signal) {
    for (int attempt = 0; attempt < 500; ++attempt) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigIgn:", 0) != 0 && line.rfind("SigCgt:", 0) != 0) continue;
            if ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace

// In a window as in the terminal: SIGXFSZ and SIGPIPE only make writes fail, and SIGINT, SIGTERM
// and SIGHUP end the program through its own run, with the interrupt's status.
TEST(Program, AWindowOutlivesFailedWritesAndEndsOnAnInterrupt) {
    for (int interrupt : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(interrupt);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("ZELT_UPDATE_HOST", "window");
        // No port map and no state of this machine's user.
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_STATE_HOME", home.filePath("state"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ZELT_PROGRAM_PATH), {});
        ASSERT_TRUE(program.waitForStarted(5000));
        const auto pid = static_cast<pid_t>(program.processId());
        ASSERT_GT(pid, 0);
        for (int signal : {SIGXFSZ, SIGPIPE, interrupt}) ASSERT_TRUE(WaitUntilHandled(pid, signal)) << signal;
        for (int signal : {SIGXFSZ, SIGPIPE}) ASSERT_EQ(kill(pid, signal), 0);
        // One that ended is not signalled again: its id may be another process's by then.
        ASSERT_FALSE(program.waitForFinished(500)) << "a signal of a failed write ended the window";
        ASSERT_EQ(kill(pid, interrupt), 0);
        ASSERT_TRUE(program.waitForFinished(5000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 130);
        EXPECT_NE(program.readAllStandardError().toStdString().find("Interrupted.\n"), std::string::npos);
    }
}
