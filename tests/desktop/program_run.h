#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// The program (ROTAXIS_BINARY) run as a shell user runs it.
struct ProgramOutcome {
    int status = -1;  // the exit status; -1 when it crashed or ran for over a minute
    QByteArray output;
    QString errorOutput;
};

inline ProgramOutcome Finish(QProcess& program) {
    if (!program.waitForFinished(60000)) return {};
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1, program.readAllStandardOutput(),
            QString::fromUtf8(program.readAllStandardError())};
}

inline ProgramOutcome RunProgram(const QStringList& arguments,
                                 const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(ROTAXIS_BINARY, arguments);
    return Finish(program);
}
