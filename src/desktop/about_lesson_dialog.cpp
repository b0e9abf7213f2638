#include "about_lesson_dialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "exact_text.h"
#include "rotaxis/engine/lesson.h"
#include "session_model.h"
#include "rotaxis/engine/window_texts.h"

using namespace rotaxis;

AboutLessonDialog::AboutLessonDialog(SessionModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    SetupControls();
    connect(this, &QDialog::accepted, this, &AboutLessonDialog::TakeDescription);
}

void AboutLessonDialog::SetupControls() {
    setObjectName("AboutLessonBox");
    setWindowTitle(TextOf(WindowText::AboutLessonTitle));
    description_ = new QPlainTextEdit(this);
    description_->setObjectName("LessonDescription");
    description_->setAccessibleName(TextOf(WindowText::DescriptionName));
    description_->setAccessibleDescription(TextOf(WindowText::DescriptionDescription));
    // A description is plain text, whatever it looks like.
    description_->setPlainText(ExactText(model_.Session().Description()));
    shown_ = description_->toPlainText();
    // Without a description the box says there is none, as it always did.
    description_->setPlaceholderText(QString::fromStdString(AboutLesson("")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(description_);
    layout->addWidget(buttons);
    resize(480, 240);
}

// A text left as it was stays the lesson's exactly, line ends and all.
void AboutLessonDialog::TakeDescription() {
    const QString text = description_->toPlainText();
    if (text != shown_) model_.Session().SetDescription(text.toStdString());
}
