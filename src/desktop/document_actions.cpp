#include "document_actions.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include "control_panel.h"
#include "file_output.h"
#include "gif_writer.h"
#include "presentation_export.h"
#include "save_dialog.h"
#include "view_window.h"

namespace {

const QString kLessonFilter = "Lessons (*.rotaxis)";

QString DocumentsFolder() { return StartingFolder(QStandardPaths::DocumentsLocation); }

}  // namespace

DocumentActions::DocumentActions(ControlPanel& panel, ViewWindow& viewWindow)
    : QObject(&panel), panel_(panel), viewWindow_(viewWindow) {}

void DocumentActions::OpenLessonFile(const QString& path) {
    const LessonReading reading = LoadLesson(path);
    if (!reading.problem.empty()) {
        panel_.Report(QString("Cannot open the lesson %1: %2")
                          .arg(QDir::toNativeSeparators(path), QString::fromStdString(reading.problem)));
        return;
    }
    panel_.ApplyLesson(reading.lesson);
}

void DocumentActions::OpenLesson() {
    const QString path = QFileDialog::getOpenFileName(&viewWindow_, "Open lesson", DocumentsFolder(), kLessonFilter);
    if (!path.isEmpty()) OpenLessonFile(path);
}

void DocumentActions::SaveLessonAs() {
    const std::optional<SaveChoice> choice = AskSaveName(
        &viewWindow_, "Save lesson as", QDir(DocumentsFolder()).filePath("lesson.rotaxis"), {{"Lessons", "rotaxis"}});
    if (!choice) return;
    const QString& path = choice->path;
    const QString problem = WriteWholeFile(path, QByteArray::fromStdString(LessonJson(panel_.CurrentLesson())));
    if (!problem.isEmpty()) panel_.Report(QString("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), problem));
}

void DocumentActions::ResetLesson() { panel_.ApplyLesson(Lesson{}); }

QString DocumentActions::SaveAnimation(const QString& path, AnimationStyle style) {
    const Lesson lesson = panel_.CurrentLesson();
    // Under strict input, what a Start refuses is not animated either.
    if (lesson.strictInput) {
        if (const std::string refused = RefusedByStrictInput(lesson.texts); !refused.empty())
            return QString::fromStdString(refused);
    }
    const FieldTexts texts = TextsAsRead(lesson.texts, ReadingOf(lesson));
    const AnimationOutcome outcome =
        style == AnimationStyle::Picture
            ? WriteTurnGif(path, texts, lesson.projection, lesson.eyeDistance, lesson.speed, lesson.axisMethod)
            : WriteTurnGif(path, texts, lesson.projection, lesson.eyeDistance, lesson.speed, lesson.axisMethod,
                           lesson.presentation, ToQSize(kPresentationAnimationSize));
    if (!outcome.writeProblem.isEmpty())
        return QString("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), outcome.writeProblem);
    // The frames up to the fault are saved; the fault is shown as a Start shows it.
    return QString::fromStdString(outcome.fault.message);
}

void DocumentActions::SaveAnimationAs() {
    const QString pictures = StartingFolder(QStandardPaths::PicturesLocation);
    const std::optional<SaveChoice> choice =
        AskSaveName(&viewWindow_, "Save animation as", QDir(pictures).filePath("rotaxis.gif"),
                    {{"GIF animations", "gif"}, {"GIF animations in the presentation style", "gif"}});
    if (!choice) return;
    const QString problem =
        SaveAnimation(choice->path, choice->type == 0 ? AnimationStyle::Picture : AnimationStyle::Presentation);
    if (!problem.isEmpty()) panel_.Report(problem);
}
