/*
 * Opens and saves the session's documents: lessons, animations and worksheets. Each way of opening
 * ends in OpenReading, which either reports the problem or hands the lesson to the model. Saving
 * is split in two: the methods ending in As ask for a name and report, while SaveLesson,
 * SaveAnimation and SaveWorksheet work on a given path without a dialog and return the problem as
 * text, empty when there is none.
 */
#include "document_actions.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include "file_output.h"
#include "gif_writer.h"
#include "lesson_file.h"
#include "presentation_export.h"
#include "save_dialog.h"
#include "session_model.h"

using namespace rotaxis;

namespace {

const QString kLessonFilter = "Lessons (*.rotaxis)";

QString DocumentsFolder() { return StartingFolder(QStandardPaths::DocumentsLocation); }

}  // namespace

// One widget serves twice: it is the parent of the dialogs and, as the QObject parent, deletes
// this object when it is destroyed itself.
DocumentActions::DocumentActions(SessionModel& model, QWidget& dialogParent)
    : QObject(&dialogParent), model_(model), dialogParent_(dialogParent) {}

void DocumentActions::OpenLessonFile(const QString& path) { OpenReading(LoadLesson(path), path); }

void DocumentActions::OpenExample(const QString& resource) { OpenReading(LoadExample(resource), resource); }

// The path serves only the message, which is why an example can pass its resource name. A failed
// reading returns before the model's lesson is touched.
void DocumentActions::OpenReading(const LessonReading& reading, const QString& path) {
    if (!reading.problem.empty()) {
        model_.Report(QString("Cannot open the lesson %1: %2")
                          .arg(QDir::toNativeSeparators(path), QString::fromStdString(reading.problem)));
        return;
    }
    model_.OpenLesson(reading.lesson);
}

void DocumentActions::OpenLesson() {
    const QString path = QFileDialog::getOpenFileName(&dialogParent_, "Open lesson", DocumentsFolder(), kLessonFilter);
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty()) OpenLessonFile(path);
}

void DocumentActions::SaveLessonAs() {
    const std::optional<SaveChoice> choice = AskSaveName(
        &dialogParent_, "Save lesson as", QDir(DocumentsFolder()).filePath("lesson.rotaxis"), {{"Lessons", "rotaxis"}});
    if (!choice) return;
    const QString& path = choice->path;
    if (const QString problem = SaveLesson(path); !problem.isEmpty())
        model_.Report(QString("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), problem));
}

QString DocumentActions::SaveLesson(const QString& path) {
    const std::string json = LessonJson(model_.Session().CurrentLesson());
    // What could not be read back is not written.
    if (const std::string problem = LessonSizeProblem(json.size()); !problem.empty())
        return QString::fromStdString(problem);
    // The bytes written are the very ones whose size was checked.
    return WriteWholeFile(path, QByteArray::fromStdString(json));
}

// Returns a message ready to show, and a message does not always mean that no file was written: a
// fault during the turn is returned after its earlier frames are saved.
QString DocumentActions::SaveAnimation(const QString& path, AnimationStyle style) {
    const Lesson lesson = model_.Session().CurrentLesson();
    // Under strict input, what a Start refuses is not animated either.
    if (lesson.strictInput) {
        // Strict input judges the texts as typed, before TextsAsRead, and a refusal returns before
        // the output path is used.
        if (const std::string refused = RefusedByStrictInput(lesson.texts); !refused.empty())
            return QString::fromStdString(refused);
    }
    const FieldTexts texts = TextsAsRead(lesson.texts, ReadingOf(lesson));
    // Both styles draw the same turn from the same values; the presentation style adds the
    // lesson's presentation settings and a fixed picture size.
    const AnimationOutcome outcome =
        style == AnimationStyle::Picture
            ? WriteTurnGif(path, texts, lesson.projection, lesson.eyeDistance, lesson.speed, lesson.axisMethod)
            : WriteTurnGif(path, texts, lesson.projection, lesson.eyeDistance, lesson.speed, lesson.axisMethod,
                           lesson.presentation, ToQSize(kPresentationAnimationSize));
    // A failed write is told first, since a fault message alone would let the user believe the
    // earlier frames were saved.
    if (!outcome.writeProblem.isEmpty())
        return QString("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), outcome.writeProblem);
    // The frames up to the fault are saved; the fault is shown as a Start shows it.
    return QString::fromStdString(outcome.fault.message);
}

void DocumentActions::SaveAnimationAs() {
    const QString pictures = StartingFolder(QStandardPaths::PicturesLocation);
    const std::optional<SaveChoice> choice =
        AskSaveName(&dialogParent_, "Save animation as", QDir(pictures).filePath("rotaxis.gif"),
                    {{"GIF animations", "gif"}, {"GIF animations in the presentation style", "gif"}});
    if (!choice) return;
    // Both types end in "gif", so the file name cannot tell them apart; the index in the list
    // above does, 0 for the picture and 1 for the presentation.
    const QString problem =
        SaveAnimation(choice->path, choice->type == 0 ? AnimationStyle::Picture : AnimationStyle::Presentation);
    // Shown as it is, without the "Cannot save" that SaveLessonAs puts in front, because
    // SaveAnimation has already worded it.
    if (!problem.isEmpty()) model_.Report(problem);
}

void DocumentActions::SaveWorksheetAs() {
    // Built in the order of kWorksheetChoices, so that the index of the chosen type finds its
    // paper and key again below. Keep the two lists in step: every type is a "pdf", and nothing
    // else tells them apart.
    std::vector<SaveType> types;
    for (const WorksheetChoice& choice : kWorksheetChoices)
        types.push_back({QString::fromUtf8(choice.label.data(), static_cast<qsizetype>(choice.label.size())), "pdf"});
    const std::optional<SaveChoice> chosen = AskSaveName(&dialogParent_, kWorksheetDialogTitle,
                                                         QDir(DocumentsFolder()).filePath(kWorksheetFileName), types);
    if (!chosen) return;
    if (const QString problem = SaveWorksheet(chosen->path, kWorksheetChoices.at(chosen->type)); !problem.isEmpty())
        model_.Report(QString("Cannot save %1: %2").arg(QDir::toNativeSeparators(chosen->path), problem));
}

QString DocumentActions::SaveWorksheet(const QString& path, const WorksheetChoice& choice) {
    // The whole PDF is made in memory first, so a worksheet that cannot be made leaves a file
    // already at the path untouched.
    const WorksheetMaking made = SessionWorksheet(model_.Session(), choice.paper, choice.key);
    if (!made.problem.empty()) return QString::fromStdString(made.problem);
    return WriteWholeFile(path, QByteArray::fromStdString(made.pdf));
}
