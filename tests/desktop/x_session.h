#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

// An X display of the test's own: Xvfb on a free display number, with a
// window manager if asked, and x11_driver (X11_DRIVER) to act on it as a
// user would. Both servers end with the session.
class XSession {
public:
    XSession() = default;
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    ~XSession() {
        for (QProcess* server : {&windowManager_, &xvfb_}) {
            if (server->state() == QProcess::NotRunning) continue;
            server->terminate();
            if (!server->waitForFinished(5000)) {
                server->kill();
                server->waitForFinished(5000);
            }
        }
    }

    // Starts Xvfb, and the window manager when one is named; returns why it
    // could not, or an empty text.
    QString Start(const QString& windowManager = {}) {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty()) return "Xvfb is missing: bash scripts/setup installs it";
        if (!windowManager.isEmpty() && QStandardPaths::findExecutable(windowManager).isEmpty())
            return windowManager + " is missing: bash scripts/setup installs it";
        // Xvfb writes the display's number once it holds the number's lock
        // and listens; where another server took the number first, it ends
        // without a word and the next number is tried. The numbers below 140
        // stay for displays started by hand and by scripts/screenshot.
        for (int number = 140; number < 240 && display_.isEmpty(); ++number) {
            if (QFile::exists(QString("/tmp/.X%1-lock").arg(number))) continue;
            xvfb_.start("Xvfb", {QString(":%1").arg(number), "-displayfd", "1", "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"});
            if (!xvfb_.waitForStarted(5000)) return "Xvfb does not start";
            QDeadlineTimer deadline(10000);
            while (!xvfb_.canReadLine() && xvfb_.state() == QProcess::Running && !deadline.hasExpired())
                xvfb_.waitForReadyRead(100);
            if (xvfb_.canReadLine()) {
                display_ = ":" + QString::fromLatin1(xvfb_.readLine()).trimmed();
            } else if (xvfb_.state() != QProcess::NotRunning) {
                xvfb_.kill();
                xvfb_.waitForFinished(5000);
            }
        }
        if (display_.isEmpty()) return "no free X display number";
        if (windowManager.isEmpty()) return {};
        // A home of its own, so that no user's settings change the frames.
        QProcessEnvironment environment = Environment();
        environment.insert("HOME", home_.path());
        environment.insert("XDG_CONFIG_HOME", home_.filePath(".config"));
        windowManager_.setProcessEnvironment(environment);
        windowManager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        windowManager_.start(windowManager, {});
        if (!windowManager_.waitForStarted(5000) || !Drive({"manager", "10000"}))
            return windowManager + " does not start";
        return {};
    }

    // The environment of a program on this display.
    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", display_);
        return environment;
    }

    // Runs x11_driver with the arguments; its output, trimmed, goes to
    // `output`. Returns whether it succeeded.
    bool Drive(const QStringList& arguments, QString* output = nullptr) const {
        QProcess driver;
        driver.setProcessEnvironment(Environment());
        // Its complaints say why a step failed.
        driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        driver.start(X11_DRIVER, arguments);
        // The driver ends its own waits, some of half a minute; this one only
        // catches a driver that hangs, long after a busy machine's slowest.
        if (!driver.waitForFinished(180000)) return false;
        if (output) *output = QString::fromUtf8(driver.readAllStandardOutput()).trimmed();
        return driver.exitStatus() == QProcess::NormalExit && driver.exitCode() == 0;
    }

    // Whether the window with this title is mapped, waiting at most
    // `milliseconds` for it.
    bool Mapped(const QString& title, int milliseconds) const {
        return Drive({"wait", title, QString::number(milliseconds)});
    }

private:
    QProcess xvfb_;
    QProcess windowManager_;
    QTemporaryDir home_;
    QString display_;
};

// The program ends by itself within the time given, with status 0.
inline void ExpectCleanEnd(QProcess& program, int milliseconds) {
    QVERIFY2(program.waitForFinished(milliseconds), "the program is still running");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}
