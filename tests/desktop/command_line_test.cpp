// The program's command line as a shell user meets it: writes that fail,
// pipes and devices, file names that look like options or are not UTF-8,
// no display, and the table of exit statuses.
#include <sys/stat.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "program_run.h"

namespace {

// The address sanitizer reserves terabytes of address space as the program
// starts, so a program built with it cannot start under a limit on it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceCanBeLimited = false;
#else
constexpr bool kAddressSpaceCanBeLimited = true;
#endif
constexpr const char* kAddressSpaceReserved = "the address sanitizer reserves more address space than the limit";

// A bash script in which "$0" is the program.
ProgramOutcome RunScript(const QString& script, const QString& folder) {
    QProcess shell;
    shell.setWorkingDirectory(folder);
    shell.start("bash", {"-c", script, ROTAXIS_BINARY});
    return Finish(shell);
}

bool IsThePicture(const QByteArray& bytes) {
    return bytes.startsWith("\x89PNG") && bytes.endsWith(QByteArray("IEND\xae\x42\x60\x82", 8)) &&
           QImage::fromData(bytes).size() == QSize(500, 500);
}

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    // Every test has a folder of its own, empty at first.
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }

    void aFullDeviceIsAFailedWrite() {
        const ProgramOutcome outcome = RunProgram({"--render", "/dev/full"});
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.errorOutput.contains("/dev/full") && outcome.errorOutput.contains("No space left on device"),
                 qPrintable(outcome.errorOutput));
    }

    // The file system takes only 4 kB (a file size limit stands in for a full
    // disk): the picture that was there stays, and nothing else is left.
    void aFailedWriteLeavesTheOldFile() {
        const QString path = folder_->filePath("kept.png");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the old picture") > 0);
        old.close();
        const ProgramOutcome outcome = RunScript("trap '' XFSZ; ulimit -f 4; exec \"$0\" --render kept.png", folder_->path());
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.errorOutput.contains("File too large"), qPrintable(outcome.errorOutput));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the old picture"));
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.png"});
    }

    void standardOutputTakesThePicture() {
        const ProgramOutcome outcome = RunProgram({"--render", "/dev/stdout"});
        QCOMPARE(outcome.status, 0);
        QVERIFY(IsThePicture(outcome.output));
    }

    // The picture goes where the descriptor stands, after what is already there.
    void standardOutputRedirectedToAFileKeepsWhatCameBefore() {
        const ProgramOutcome outcome = RunScript("{ echo header; \"$0\" --render /dev/stdout; } > out.bin", folder_->path());
        QCOMPARE(outcome.status, 0);
        QFile file(folder_->filePath("out.bin"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("header\n"));
        QVERIFY(IsThePicture(bytes.mid(7)));
    }

    // The program's own name is only shown: one that is not UTF-8 runs.
    void aProgramNameThatIsNotUtf8Runs() {
        const ProgramOutcome outcome =
            RunScript("ln -s \"$0\" \"$(printf 'rot\351')\" && exec \"./$(printf 'rot\351')\" --version", folder_->path());
        QCOMPARE(outcome.status, 0);
        QVERIFY(outcome.output.startsWith("rotaxis "));
    }

    void aPipesReaderGetsTheWholePicture() {
        const QString pipe = folder_->filePath("pipe");
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QProcess reader;
        reader.start("cat", {pipe});
        QVERIFY(reader.waitForStarted());
        QCOMPARE(RunProgram({"--render", pipe}).status, 0);
        QVERIFY(reader.waitForFinished(10000));
        QVERIFY(IsThePicture(reader.readAllStandardOutput()));
    }

    // A lesson waits for a pipe's reader as a picture does: the reader comes
    // only once the writer has found nobody there.
    void aLessonWaitsForAPipesReader() {
        const ProgramOutcome outcome = RunScript(
            "mkfifo f && \"$0\" --write-lesson f --set EditQ1=14 & sleep 1; cat f > got; wait $!", folder_->path());
        QCOMPARE(outcome.errorOutput, QString());
        QCOMPARE(outcome.status, 0);
        QFile got(folder_->filePath("got"));
        QVERIFY(got.open(QIODevice::ReadOnly));
        QVERIFY2(got.readAll().contains("\"EditQ1\": \"14\""), "the lesson came through the pipe");
    }

    // A name that begins with ':' is a file like any other, never one of the
    // program's built-in examples.
    void namesBeginningWithAColonAreFiles() {
        const ProgramOutcome written = RunScript(
            "\"$0\" --write-lesson :x.rotaxis --set EditQ1=14 && exec \"$0\" --render :x.png --lesson :x.rotaxis",
            folder_->path());
        QCOMPARE(written.errorOutput, QString());
        QCOMPARE(written.status, 0);
        QFile picture(folder_->path() + "/:x.png");
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QVERIFY(IsThePicture(picture.readAll()));
        const ProgramOutcome example =
            RunScript("exec \"$0\" --render kept.png --lesson :/examples/2-axis-parallel-to-z.rotaxis", folder_->path());
        QCOMPARE(example.errorOutput,
                 QString("rotaxis: lesson ':/examples/2-axis-parallel-to-z.rotaxis': No such file or directory "
                         "(rotaxis --help)\n"));
        QCOMPARE(example.status, 64);
    }

    void aNameThatIsNotUtf8IsRefused() {
        const ProgramOutcome outcome = RunScript("exec \"$0\" --render \"$(printf 'caf\\351.png')\"", folder_->path());
        QCOMPARE(outcome.status, 64);
        QVERIFY2(outcome.errorOutput.contains("caf\\xe9.png"), qPrintable(outcome.errorOutput));
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    // Qt never reads the user's arguments as options of its own.
    void optionLikeNames_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("written");
        QTest::newRow("-platform as the file") << QStringList{"--render", "-platform", "--speed", "3"} << 0
                                               << "-platform";
        QTest::newRow("-style as the file") << QStringList{"--render", "-style"} << 0 << "-style";
        QTest::newRow("-platform as an option") << QStringList{"-platform", "offscreen"} << 64 << "";
        QTest::newRow("-display as an option") << QStringList{"-display", ":0"} << 64 << "";
    }

    void optionLikeNames() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, written);
        QProcess program;
        program.setWorkingDirectory(folder_->path());
        program.start(ROTAXIS_BINARY, arguments);
        const ProgramOutcome outcome = Finish(program);
        QCOMPARE(outcome.status, status);
        const QStringList expected = written.isEmpty() ? QStringList{} : QStringList{written};
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), expected);
        if (!written.isEmpty()) {
            QFile file(folder_->filePath(written));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(IsThePicture(file.readAll()));
        }
    }

    void withoutADisplayItSaysSoInOneLine() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(variable);
        const ProgramOutcome outcome = RunProgram({}, environment);
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.errorOutput.count('\n'), 1);
        QVERIFY2(outcome.errorOutput.contains("no display") && outcome.errorOutput.contains("--render"),
                 qPrintable(outcome.errorOutput));
    }

    // Screen scaling means nothing to a render, painted or not: no window
    // is built.
    void aRenderIgnoresScreenScaling_data() {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("the picture") << QStringList{};
        QTest::newRow("a presentation") << QStringList{"--style", "presentation", "--size", "800x450"};
    }

    void aRenderIgnoresScreenScaling() {
        QFETCH(QStringList, options);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_SCALE_FACTOR", "60");
        environment.insert("QT_FONT_DPI", "10000");
        environment.insert("QT_QPA_PLATFORM", "no-such-platform");
        const QString scaled = folder_->filePath("scaled.png"), plain = folder_->filePath("plain.png");
        QCOMPARE(RunProgram(QStringList{"--render", scaled} + options, environment).status, 0);
        QCOMPARE(RunProgram(QStringList{"--render", plain} + options).status, 0);
        QVERIFY(!QImage(scaled).isNull());
        QCOMPARE(QImage(scaled), QImage(plain));
    }

    // What the shell may hand the program: special files, limits, signals
    // and closed streams. Each ends with the program's own status and one
    // line saying why, never hanging, never killed; a file that was there
    // stays as it was.
    void hostileSurroundings_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("a pipe as the lesson")
            << "mkfifo f.rotaxis && exec \"$0\" --render kept.png --lesson f.rotaxis" << 64
            << "rotaxis: lesson 'f.rotaxis': it is a pipe, not a regular file (rotaxis --help)\n";
        QTest::newRow("a pipe that nobody reads")
            << "mkfifo o.png && exec \"$0\" --render o.png" << 1
            << "rotaxis: cannot write 'o.png': no program reads from the pipe\n";
        QTest::newRow("an animation named as a picture") << "exec \"$0\" --animate kept.png" << 64
            << "rotaxis: 'kept.png' does not end in .gif, the animation's format (rotaxis --help)\n";
        QTest::newRow("an empty lesson name") << "exec \"$0\" --render kept.png --lesson ''" << 64
            << "rotaxis: a lesson needs a file name, not an empty text (rotaxis --help)\n";
        QTest::newRow("a missing folder") << "exec \"$0\" --render missing/x.png" << 1
            << "rotaxis: cannot write 'missing/x.png': No such file or directory\n";
        QTest::newRow("a folder as the file") << "mkdir d && exec \"$0\" --render d" << 1
            << "rotaxis: cannot write 'd': Is a directory\n";
        QTest::newRow("a file size limit") << "ulimit -f 4; exec \"$0\" --render kept.png" << 1
            << "rotaxis: cannot write 'kept.png': File too large\n";
        // The turn's GIF is larger than what a pipe holds, so the writer is
        // still writing when the reader has gone.
        QTest::newRow("a reader that leaves")
            << "\"$0\" --animate /dev/stdout | head -c 10 > /dev/null; exit ${PIPESTATUS[0]}" << 1
            << "rotaxis: cannot write '/dev/stdout': Broken pipe\n";
        // Fewer than 5 leave the loader no descriptor for the libraries.
        QTest::newRow("5 open files") << "ulimit -n 5; exec \"$0\" --render kept.png" << 1
            << "rotaxis: too few open files allowed (ulimit -n 5); rotaxis needs 64\n";
        QTest::newRow("6 open files for the windows") << "ulimit -n 6; exec \"$0\"" << 1
            << "rotaxis: too few open files allowed (ulimit -n 6); rotaxis needs 64\n";
        QTest::newRow("little memory for a large PDF")
            << "ulimit -v 100000; exec \"$0\" --render kept.pdf --style presentation --size 8192x8192" << 1
            << "rotaxis: cannot write 'kept.pdf': not enough memory for a drawing of 8192 x 8192 pixels\n";
        // Standard output: closed, a full disk, a pipe whose reader has gone
        // (opened for reading and writing, then closed for reading).
        QTest::newRow("a picture to a closed output") << "exec \"$0\" --render /dev/stdout >&-" << 1
            << "rotaxis: cannot write '/dev/stdout': Bad file descriptor\n";
        QTest::newRow("the matrices to a closed output") << "exec \"$0\" --matrices >&-" << 1
            << "rotaxis: cannot write to standard output: Bad file descriptor\n";
        QTest::newRow("the help to a full disk") << "exec \"$0\" --help >/dev/full" << 1
            << "rotaxis: cannot write to standard output: No space left on device\n";
        QTest::newRow("the version to a full disk") << "exec \"$0\" --version >/dev/full" << 1
            << "rotaxis: cannot write to standard output: No space left on device\n";
        QTest::newRow("the matrices to a full disk") << "exec \"$0\" --matrices >/dev/full" << 1
            << "rotaxis: cannot write to standard output: No space left on device\n";
        QTest::newRow("the help to a reader that left")
            << "mkfifo p && exec 3<>p 4>p 3<&- && rm p && exec \"$0\" --help >&4" << 1
            << "rotaxis: cannot write to standard output: Broken pipe\n";
    }

    void hostileSurroundings() {
        QFETCH(QString, script);
        QFETCH(int, status);
        QFETCH(QString, message);
        if (!kAddressSpaceCanBeLimited && script.contains("ulimit -v")) QSKIP(kAddressSpaceReserved);
        for (const char* name : {"kept.png", "kept.pdf"}) {
            QFile old(folder_->filePath(name));
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the old file") > 0);
        }
        const ProgramOutcome outcome = RunScript(script, folder_->path());
        QCOMPARE(outcome.errorOutput, message);
        QCOMPARE(outcome.status, status);
        for (const char* name : {"kept.png", "kept.pdf"}) {
            QFile old(folder_->filePath(name));
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("the old file"));
        }
        const QStringList left = QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(left.filter("kept.").size() == left.size(), qPrintable(left.join(' ')));
    }

    // With little memory, a presentation painted by Qt's threads either
    // gets them or says why not; it never waits for one that did not start.
    void littleMemoryEndsARenderThatNeedsThreads() {
        if (!kAddressSpaceCanBeLimited) QSKIP(kAddressSpaceReserved);
        const ProgramOutcome outcome = RunScript(
            "ulimit -v 100000; exec \"$0\" --render h.png --style presentation", folder_->path());
        if (outcome.status == 0) {
            QCOMPARE(QImage(folder_->filePath("h.png")).size(), QSize(1920, 1080));
        } else {
            QCOMPARE(outcome.status, 1);
            QVERIFY2(outcome.errorOutput.startsWith("rotaxis: cannot ") && outcome.errorOutput.count('\n') == 1,
                     qPrintable(outcome.errorOutput));
        }
    }

    // With every standard stream closed, the picture meant for /dev/stdout
    // goes neither nowhere nor into a descriptor Qt opened for itself: the
    // write fails.
    void allStandardStreamsClosedIsAFailedWrite() {
        const ProgramOutcome outcome =
            RunScript("exec \"$0\" --render /dev/stdout <&- >&- 2>&-", folder_->path());
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.errorOutput, QString());
    }

    // The windows cannot open: the program says which display it could not
    // reach, in one line, before Qt would end it.
    void anUnreachableDisplayIsSaid_data() {
        QTest::addColumn<QStringList>("variables");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a display nobody serves") << QStringList{"DISPLAY=:99"} << "cannot open the display ':99'";
        QTest::newRow("a display that is no name") << QStringList{"DISPLAY=garbage"}
                                                   << "cannot open the display 'garbage'";
        QTest::newRow("Wayland's name without DISPLAY") << QStringList{"WAYLAND_DISPLAY=wayland-9"}
                                                        << "no display found (DISPLAY is not set)";
        QTest::newRow("X11 asked for without DISPLAY") << QStringList{"QT_QPA_PLATFORM=xcb"}
                                                       << "no display found (DISPLAY is not set)";
        QTest::newRow("a platform Qt does not have") << QStringList{"QT_QPA_PLATFORM=bogus"}
                                                     << "Qt has no platform 'bogus'";
    }

    void anUnreachableDisplayIsSaid() {
        QFETCH(QStringList, variables);
        QFETCH(QString, problem);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            environment.remove(variable);
        for (const QString& variable : variables)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        const QString line =
            "rotaxis: " + problem + "; without a display, rotaxis --render FILE.png writes the picture\n";
        for (const QStringList& arguments : {QStringList{}, QStringList{EXAMPLE_LESSON}}) {
            const ProgramOutcome outcome = RunProgram(arguments, environment);
            QCOMPARE(outcome.errorOutput, line);
            QCOMPARE(outcome.status, 1);
        }
    }

    // A practice as a student's script meets it: the answers checked with a
    // status of 0 whatever the score, an answers file that cannot be read
    // refused with its reason, and the code decoded.
    void practiceChecksAnswersAndDecodesTheCode_data() {
        QTest::addColumn<QByteArray>("answers");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("one right, typed with a comma") << QByteArray(R"({"d": ["9,0", 19, 35], "phi": 0})") << 0 << "";
        QTest::newRow("none right") << QByteArray(R"({"d": [0, 0, 0]})") << 0 << "";
        QTest::newRow("not JSON") << QByteArray("{") << 64 << "the file is not JSON";
        QTest::newRow("an unknown task") << QByteArray(R"({"psi": 1})") << 64 << "no task \"psi\" in this practice";
    }
    void practiceChecksAnswersAndDecodesTheCode() {
        QFETCH(QByteArray, answers);
        QFETCH(int, status);
        QFETCH(QString, said);
        const QString path = folder_->filePath("answers.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(answers) == answers.size());
        file.close();
        const ProgramOutcome outcome = RunProgram({"--practice", "--answers", path, "--format", "json"});
        QCOMPARE(outcome.status, status);
        if (status != 0) {
            QVERIFY2(outcome.errorOutput.contains(said), qPrintable(outcome.errorOutput));
            QVERIFY(outcome.output.isEmpty());
            return;
        }
        const QJsonObject results = QJsonDocument::fromJson(outcome.output).object();
        QCOMPARE(results["of"].toInt(), 19);
        const QString code = results["code"].toString();
        const ProgramOutcome decoded = RunProgram({"--practice", "--check-code", code, "--format", "json"});
        QCOMPARE(decoded.status, 0);
        const QJsonObject fromCode = QJsonDocument::fromJson(decoded.output).object();
        QCOMPARE(fromCode["score"].toInt(), results["score"].toInt());
        QVERIFY(!fromCode["results"].toArray().first().toObject().contains("feedback"));
    }

    void practiceWithAnAnswersFileThatCannotBeRead() {
        const ProgramOutcome missing = RunProgram({"--practice", "--answers", folder_->filePath("none.json")});
        QCOMPARE(missing.status, 64);
        QVERIFY2(missing.errorOutput.contains("No such file or directory"), qPrintable(missing.errorOutput));
        const ProgramOutcome folder = RunProgram({"--practice", "--answers", folder_->path()});
        QCOMPARE(folder.status, 64);
        QVERIFY2(folder.errorOutput.contains("it is a folder, not a regular file"), qPrintable(folder.errorOutput));
    }

    void helpStatesTheExitStatuses() {
        const ProgramOutcome outcome = RunProgram({"--help"});
        QCOMPARE(outcome.status, 0);
        const QString help = QString::fromUtf8(outcome.output);
        for (const char* line : {"  0   done", "  1   a write failed", "  2   a floating-point fault", "  64  a bad option"})
            QVERIFY2(help.contains(line), line);
    }

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
