// The four save dialogs as a user meets them: the name is settled, its
// extension added, before the question whether to replace a file of that
// name, and a write that fails is shown in the error box.
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <deque>
#include <functional>

#include "desktop_test_support.h"
#include "save_dialog.h"
#include "presentation_window.h"

namespace {

// Answers the modal dialogs as they come, one step each, in order; a dialog
// that no step expects is cancelled, so that nothing waits for ever.
class DialogAnswers : public QObject {
public:
    using Step = std::function<void(QWidget* dialog)>;
    explicit DialogAnswers(std::deque<Step> steps) : steps_(std::move(steps)) {
        connect(&poll_, &QTimer::timeout, this, [this] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->isVisible()) return;
            if (steps_.empty()) {
                unexpected_ << dialog->metaObject()->className();
                if (auto* box = qobject_cast<QDialog*>(dialog)) box->reject();
                return;
            }
            const Step step = std::move(steps_.front());
            steps_.pop_front();
            step(dialog);
        });
        poll_.start(0);
    }
    // The steps whose dialog never came.
    size_t Left() const { return steps_.size(); }
    QStringList Unexpected() const { return unexpected_; }

private:
    std::deque<Step> steps_;
    QStringList unexpected_;
    QTimer poll_;
};

// Types `path` into the file dialog and presses Save.
DialogAnswers::Step TypeName(const QString& path) {
    return [path](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        name->setText(path);
        // As the Save button does.
        QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
    };
}

DialogAnswers::Step Cancel() {
    return [](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        dialog->reject();
    };
}

// Reads the message box's text into `text` and presses `button`.
DialogAnswers::Step Answer(QString& text, QMessageBox::StandardButton button) {
    return [&text, button](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        text = box->text();
        box->button(button)->click();
    };
}

DialogAnswers::Step TakeTheSize() {
    return [](QWidget* widget) {
        auto* dialog = qobject_cast<QInputDialog*>(widget);
        QVERIFY(dialog);
        dialog->accept();
    };
}

enum class Dialog { Picture, Lesson, Animation, Presentation };

void OpenSaveDialog(PanelUnderTest& panel, Dialog dialog) {
    switch (dialog) {
        case Dialog::Picture:
            panel.Window()->SavePictureAs();
            break;
        case Dialog::Lesson:
            panel.Program().Documents().SaveLessonAs();
            break;
        case Dialog::Animation:
            panel.Program().Documents().SaveAnimationAs();
            break;
        case Dialog::Presentation:
            panel.Program().ShowPresentation();
            panel.Program().Presentation()->SaveAs();
            break;
    }
}

}  // namespace

class SaveDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseApplicationName(); }

    // A dialog starts where its name can be written: in Pictures where the
    // user has one, else in the home folder.
    void theDialogsStartInAFolderThatIsThere() {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
        const QString without = StartingFolder(QStandardPaths::PicturesLocation);
        QVERIFY(QDir(home.path()).mkpath("Pictures"));
        const QString with = StartingFolder(QStandardPaths::PicturesLocation);
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(without, home.path());
        QCOMPARE(with, home.path() + "/Pictures");
    }

    void theQuestionIsAboutTheNameThatIsWritten_data() {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("extension");
        QTest::newRow("picture") << Dialog::Picture << "png";
        QTest::newRow("lesson") << Dialog::Lesson << "rotaxis";
        QTest::newRow("animation") << Dialog::Animation << "gif";
        QTest::newRow("presentation") << Dialog::Presentation << "png";
    }

    // "report" typed where report.EXT exists: the question names report.EXT,
    // and No goes back to the dialog with nothing written.
    void theQuestionIsAboutTheNameThatIsWritten() {
        QFETCH(Dialog, dialog);
        QFETCH(QString, extension);
        QTemporaryDir folder;
        const QString kept = "report." + extension;
        QFile old(folder.filePath(kept));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the old file") > 0);
        old.close();

        PanelUnderTest panel;
        QString question;
        DialogAnswers answers({TypeName(folder.filePath("report")), Answer(question, QMessageBox::No), Cancel()});
        OpenSaveDialog(panel, dialog);
        QCOMPARE(answers.Left(), size_t(0));
        QCOMPARE(answers.Unexpected(), QStringList());
        QCOMPARE(question, kept + " already exists.\nDo you want to replace it?");
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the old file"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kept});
        QCOMPARE(panel.errors, QStringList());
    }

    // Yes replaces the file the question named, in the type of the dialog.
    void yesReplacesTheNamedFile() {
        QTemporaryDir folder;
        QFile old(folder.filePath("talk.svg"));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the old file") > 0);
        old.close();
        PanelUnderTest panel;
        panel.StartAndPlay();
        QString question;
        DialogAnswers answers({TypeName(folder.filePath("talk.svg")), Answer(question, QMessageBox::Yes)});
        OpenSaveDialog(panel, Dialog::Presentation);
        QCOMPARE(answers.Left(), size_t(0));
        QCOMPARE(question, QString("talk.svg already exists.\nDo you want to replace it?"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QVERIFY(old.readAll().contains("<svg"));
    }

    // A device keeps its name, is written in the chosen type, and a failed
    // write is shown.
    void aFullDeviceIsAFailedWriteInTheErrorBox() {
        PanelUnderTest panel;
        QString question, error;
        DialogAnswers answers(
            {TypeName("/dev/full"), Answer(question, QMessageBox::Yes), TakeTheSize(), Answer(error, QMessageBox::Ok)});
        OpenSaveDialog(panel, Dialog::Presentation);
        QCOMPARE(answers.Left(), size_t(0));
        QCOMPARE(question, QString("full already exists.\nDo you want to replace it?"));
        QCOMPARE(error, QString("Cannot save /dev/full: No space left on device."));
        QVERIFY(!QFileInfo::exists("/dev/full.png"));
    }
};

QTEST_MAIN(SaveDialogTest)
#include "save_dialog_test.moc"
