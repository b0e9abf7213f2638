/*
 * Shows the session's practice sheet as labelled fields and carries what is typed, checked or
 * revealed back to the session. The session holds the state: the slots call it, and ShowPractice,
 * run on practiceChanged, brings prompts, fields, result lines and buttons into line with it. The
 * task widgets are rebuilt when the tasks' ids or prompts differ from those last built, so typing
 * and checking keep the fields and the focus. The maps by task id point into the current list of
 * widgets and have to be renewed with it.
 */
#include "practice_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "rotaxis/engine/window_texts.h"
#include "session_model.h"

using namespace rotaxis;

namespace {

// The widest number a cell is made to show whole: a sign, four digits and
// the six decimals that Reveal writes.
constexpr const char* kWidestCellSample = "-8888.888888";

// Wide enough for the sample and the field's frame and margins, in the
// field's own font, so that larger fonts widen it too.
int CellWidth(const QLineEdit& cell) {
    const int frame = cell.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &cell);
    const QMargins margins = cell.textMargins();
    // Qt keeps two pixels on each side of the text, and one for the cursor.
    return cell.fontMetrics().horizontalAdvance(kWidestCellSample) + 2 * frame + margins.left() + margins.right() + 5;
}

// Right, wrong or unanswered, as the line's colour says besides its words.
QPalette ResultPalette(const QPalette& base, const TaskResult& result) {
    QPalette palette = base;
    // An unanswered task matches neither branch and keeps the base colour.
    if (result.correct) {
        palette.setColor(QPalette::WindowText, QColor(0, 100, 0));
    } else if (result.answered) {
        palette.setColor(QPalette::WindowText, QColor(170, 0, 0));
    }
    return palette;
}

}  // namespace

PracticeWindow::PracticeWindow(SessionModel& model) : model_(model) {
    setObjectName("PracticeWindow");
    setWindowTitle(TextOf(WindowText::PracticeTitle));
    SetupControls();
    connect(&model_, &SessionModel::practiceChanged, this, &PracticeWindow::ShowPractice);
    // A matrix's four fields side by side and several tasks below one
    // another, within a 1024 x 768 screen with its frame.
    const QSize wanted(760, 720);
    const QRect screenArea = screen()->availableGeometry();
    // An available area of 1024 x 768 gives a bound of 691 in height, so the window becomes 760 x
    // 691; a large screen leaves it at 760 x 720.
    resize(wanted.boundedTo(screenArea.size() * 9 / 10));
    // Centred, so that Check and Copy at its foot are on the screen.
    move(screenArea.center() - rect().center());
}

// Names a field by its task and its place, counted from one. Cells are numbered row by row, so
// cell 6 of a matrix is row 6 / 4 + 1 = 2 and column 6 % 4 + 1 = 3, ending in "-2-3"; cell 2 of a
// vector ends in "-z". An angle or a choice has a single field and needs no suffix.
QString PracticeWindow::CellObjectName(const PracticeTask& task, int cell) {
    const QString id = QString::fromStdString(task.id);
    switch (task.kind) {
        case AnswerKind::Matrix:
            return QString("answer-%1-%2-%3").arg(id).arg(cell / 4 + 1).arg(cell % 4 + 1);
        case AnswerKind::Vector:
            return QString("answer-%1-%2").arg(id).arg(QLatin1Char("xyz"[cell]));
        case AnswerKind::Angle:
        case AnswerKind::Choice:
            break;
    }
    return "answer-" + id;
}

void PracticeWindow::SetupControls() {
    auto* keyQuestion = new QLabel(TextOf(WindowText::PracticeKeyQuestion), this);
    keyQuestion->setWordWrap(true);
    key_ = new QLineEdit(this);
    key_->setObjectName("PracticeKey");
    key_->setAccessibleName(TextOf(WindowText::PracticeKeyName));
    key_->setAccessibleDescription(TextOf(WindowText::PracticeKeyQuestion));
    keyQuestion->setBuddy(key_);

    scene_ = new QLabel(this);
    scene_->setObjectName("PracticeScene");
    scene_->setWordWrap(true);
    scene_->setTextFormat(Qt::PlainText);
    scene_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    scroller_ = new QScrollArea(this);
    scroller_->setObjectName("PracticeTasks");
    scroller_->setAccessibleName(TextOf(WindowText::PracticeTasksName));
    // The list takes the width of the view, so long prompts wrap instead of running out of sight.
    scroller_->setWidgetResizable(true);
    // Tab goes from cell to cell, and the list follows the focus.
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    check_ = new QPushButton(TextOf(WindowText::PracticeCheck), this);
    check_->setObjectName("PracticeCheck");
    check_->setAccessibleDescription(TextOf(WindowText::PracticeCheckDescription));
    reveal_ = new QPushButton(TextOf(WindowText::PracticeReveal), this);
    reveal_->setObjectName("PracticeReveal");
    reveal_->setAccessibleDescription(TextOf(WindowText::PracticeRevealDescription));
    score_ = new QLabel(this);
    score_->setObjectName("PracticeScore");
    score_->setAccessibleName(TextOf(WindowText::PracticeScoreName));
    score_->setWordWrap(true);
    score_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    copy_ = new QPushButton(TextOf(WindowText::PracticeCopy), this);
    copy_->setObjectName("PracticeCopy");
    copy_->setAccessibleDescription(TextOf(WindowText::PracticeCopyDescription));
    copy_->setEnabled(false);

    // The score and code above the buttons, Copy at the end of their row.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(check_);
    buttons->addWidget(reveal_);
    buttons->addStretch();
    buttons->addWidget(copy_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(keyQuestion);
    layout->addWidget(key_);
    layout->addWidget(scene_);
    layout->addWidget(scroller_, 1);
    layout->addWidget(score_);
    layout->addLayout(buttons);

    // editingFinished comes with Return or when the field loses the focus, so a half-typed key
    // opens nothing. It can also come with the text unchanged, which TakeKey sorts out.
    connect(key_, &QLineEdit::editingFinished, this, &PracticeWindow::TakeKey);
    connect(check_, &QPushButton::clicked, this, &PracticeWindow::Check);
    connect(reveal_, &QPushButton::clicked, this, &PracticeWindow::Reveal);
    connect(copy_, &QPushButton::clicked, this, &PracticeWindow::CopyCode);
}

bool PracticeWindow::Begin() {
    // A practice under way is kept with its answers. Otherwise the key field as it stands opens
    // one, and false means that the reason has already been reported.
    if (model_.Session().Practising()) return true;
    return OpenWithKey(key_->text().trimmed());
}

bool PracticeWindow::OpenWithKey(const QString& key) {
    // The session answers with the reason for a failure, or an empty text. After a failure
    // keyInUse_ keeps the earlier key, so leaving the key field again tries the new one again.
    const std::string problem = model_.Session().OpenPractice(key.toStdString());
    if (!problem.empty()) {
        model_.Report(QString::fromStdString(problem));
        return false;
    }
    keyInUse_ = key;
    ShowPractice();
    return true;
}

void PracticeWindow::closeEvent(QCloseEvent* event) {
    // Once the session has no practice, ShowPractice returns at once and the next Begin opens one
    // from the key field.
    model_.Session().ClosePractice();
    QWidget::closeEvent(event);
}

void PracticeWindow::TakeKey() {
    const QString key = key_->text().trimmed();
    // Without the first test, merely tabbing through the key field would open the sheet anew.
    // Without a practice the key just waits in its field for Begin.
    if (key == keyInUse_ || !model_.Session().Practising()) return;
    OpenWithKey(key);
}

void PracticeWindow::TakeAnswer(const std::string& taskId, int cell, const QString& text) {
    model_.Session().SetAnswerText(taskId, cell, text.toStdString());
}

void PracticeWindow::Check() {
    // Showing a result line only asks for a new layout, which Qt would do in a later event. The
    // layout is therefore activated before scrolling, or the scroll would aim at the old
    // positions.
    const PracticeResults& results = model_.Session().CheckAnswers();
    // The first task that is not right comes into sight, for its feedback,
    // where the lines just shown have moved it.
    taskList_->layout()->activate();
    for (const TaskResult& result : results.results) {
        // An unanswered task counts as not right too. When every task is right, the list stays
        // where it is.
        if (result.correct) continue;
        const auto line = resultLines_.find(result.id);
        if (line != resultLines_.end()) scroller_->ensureWidgetVisible(line->second);
        break;
    }
}

void PracticeWindow::Reveal() { model_.Session().RevealAnswers(); }

void PracticeWindow::CopyCode() {
    const PracticeState* state = model_.Session().Practice();
    // Before a check there are no results and so no code; the clipboard then keeps what it had.
    if (state && state->results) QApplication::clipboard()->setText(QString::fromStdString(state->results->code));
}

void PracticeWindow::ShowPractice() {
    const PracticeState* state = model_.Session().Practice();
    if (!state) return;
    std::vector<std::pair<std::string, std::string>> tasks;
    for (const PracticeTask& task : state->sheet.tasks) tasks.emplace_back(task.id, task.prompt);
    // Prompts are compared along with ids, since another sheet may use the same ids. The rebuild
    // comes first because the steps below fill the fields and lines it makes.
    if (tasks != shownTasks_) BuildTasks(state->sheet);
    // P and Q on a line, then the four corners of each face.
    const std::vector<std::string> points = PracticeScenePoints(state->sheet.scene);
    QString scene = QString::fromStdString(PracticeSceneSentence(state->sheet.scene));
    for (size_t i = 0; i < points.size(); ++i)
        scene += (i == 0 || i == 2 || i == 6 ? "\n" : "   ") + QString::fromStdString(points[i]);
    scene_->setText(scene);
    for (const auto& [id, cells] : cells_) {
        const auto typed = state->typed.find(id);
        if (typed == state->typed.end()) continue;
        // Both lengths bound the loop: a field without a stored text keeps what it shows, and a
        // surplus text is passed over.
        for (size_t cell = 0; cell < cells.size() && cell < typed->second.size(); ++cell) {
            const QString text = QString::fromStdString(typed->second[cell]);
            // The field being typed in already holds it: its cursor stays.
            if (cells[cell]->text() != text) cells[cell]->setText(text);
        }
    }
    ShowResults(*state);
    reveal_->setEnabled(model_.Session().CanReveal() && !state->revealed);
    check_->setEnabled(model_.Session().CanCheck());
}

void PracticeWindow::ShowResults(const PracticeState& state) {
    // All lines are hidden first, so a task missing from the new results does not go on showing an
    // earlier verdict.
    for (const auto& [id, line] : resultLines_) line->setVisible(false);
    if (!state.results) {
        score_->clear();
        copy_->setEnabled(false);
        return;
    }
    for (const TaskResult& result : state.results->results) {
        const auto line = resultLines_.find(result.id);
        if (line == resultLines_.end()) continue;
        line->second->setText(QString::fromStdString(ResultLine(result)));
        // The colours start from the window's palette, not the line's own, so a line that was red
        // does not stay red when its task is now unanswered.
        line->second->setPalette(ResultPalette(palette(), result));
        line->second->setVisible(true);
    }
    score_->setText(QString::fromStdString(ScoreLine(*state.results)));
    copy_->setEnabled(!state.results->code.empty());
}

void PracticeWindow::BuildTasks(const PracticeSheet& sheet) {
    // The maps are emptied before building, because BuildTask appends to a task's entry: old
    // pointers would stay in front of the new fields and dangle once the old list is deleted.
    cells_.clear();
    resultLines_.clear();
    shownTasks_.clear();
    // The old list goes with its fields; the new one scrolls from the top.
    taskList_ = new QWidget;
    taskList_->setObjectName("PracticeTaskList");
    auto* list = new QVBoxLayout(taskList_);
    for (const PracticeTask& task : sheet.tasks) {
        list->addWidget(BuildTask(task, taskList_));
        shownTasks_.emplace_back(task.id, task.prompt);
    }
    list->addStretch();
    // The scroll area deletes its previous widget here and owns the new one. The tab order is
    // chained afterwards, since setTabOrder needs both widgets in the same window and the list has
    // no parent until now.
    scroller_->setWidget(taskList_);
    ChainTabOrder(sheet);
}

QWidget* PracticeWindow::BuildTask(const PracticeTask& task, QWidget* parent) {
    auto* block = new QWidget(parent);
    block->setObjectName("task-" + QString::fromStdString(task.id));
    auto* prompt = new QLabel(QString::fromStdString(task.prompt), block);
    prompt->setObjectName("prompt-" + QString::fromStdString(task.id));
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(true);

    // The cells row by row: a matrix in four rows of four, a vector in one
    // row of three, an angle or a choice alone.
    auto* grid = new QGridLayout;
    const int count = CellCount(task.kind);
    // With four columns, cell 6 of a matrix lands in grid row 1, column 2, counted from zero; a
    // vector's three cells all fall in row 0.
    const int columns = task.kind == AnswerKind::Matrix ? 4 : count;
    std::vector<QLineEdit*>& cells = cells_[task.id];
    for (int cell = 0; cell < count; ++cell) {
        auto* field = new QLineEdit(block);
        field->setObjectName(CellObjectName(task, cell));
        field->setAccessibleName(QString::fromStdString(CellName(task, cell)));
        field->setAccessibleDescription(QString::fromStdString(task.prompt));
        field->setAlignment(Qt::AlignRight);
        field->setMinimumWidth(CellWidth(*field));
        field->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        // textEdited reports the user's edits and not setText, so the texts that ShowPractice
        // fills in are not sent back as answers. The id is copied into the lambda because the task
        // reference need not outlive the build.
        connect(field, &QLineEdit::textEdited, this,
                [this, id = task.id, cell](const QString& text) { TakeAnswer(id, cell, text); });
        grid->addWidget(field, cell / columns, cell % columns);
        cells.push_back(field);
    }
    // The empty column after the last field takes the spare width, so the fields stay together on
    // the left.
    grid->setColumnStretch(columns, 1);
    prompt->setBuddy(cells.front());

    auto* result = new QLabel(block);
    result->setObjectName("result-" + QString::fromStdString(task.id));
    result->setTextFormat(Qt::PlainText);
    result->setWordWrap(true);
    result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until ShowResults has a verdict for this task.
    result->setVisible(false);
    resultLines_[task.id] = result;

    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, fontMetrics().height() / 2);
    layout->addWidget(prompt);
    layout->addLayout(grid);
    layout->addWidget(result);
    return block;
}

void PracticeWindow::ChainTabOrder(const PracticeSheet& sheet) {
    // Each call links one pair, so the last widget linked is carried along: from the key through
    // the cells in sheet order, then to the buttons. With no tasks, the key leads straight to
    // Check.
    QWidget* before = key_;
    for (const PracticeTask& task : sheet.tasks) {
        // at() throws for an unknown id, so every task of the sheet needs its fields built before
        // this runs.
        for (QLineEdit* cell : cells_.at(task.id)) {
            setTabOrder(before, cell);
            before = cell;
        }
    }
    for (QWidget* button :
         {static_cast<QWidget*>(check_), static_cast<QWidget*>(reveal_), static_cast<QWidget*>(copy_)}) {
        setTabOrder(before, button);
        before = button;
    }
}
