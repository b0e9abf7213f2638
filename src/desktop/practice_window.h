#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rotaxis/engine/session.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SessionModel;

// The Practice window: the student's key, the session's practice tasks in
// the sheet's order, each with its prompt, its fields (three for a vector,
// one for an angle or a choice, four rows of four for a matrix) and, after
// Check, its result; the score with the code for the teacher, which Copy
// puts on the clipboard; Reveal where the lesson allows it. It shows the
// session's practice and hands it what is typed; closing the window closes
// the practice.
class PracticeWindow : public QWidget {
    Q_OBJECT

public:
    explicit PracticeWindow(SessionModel& model);

    // The object name of a task's cell: "answer-phi" for a task of one
    // cell, "answer-d-x" for a vector's, "answer-M-2-3" for a matrix's
    // (row 2, column 3).
    static QString CellObjectName(const rotaxis::PracticeTask& task, int cell);

public slots:
    // A practice with the key in the field, unless one is open; false, with
    // the reason in the error box, when none can be made.
    bool Begin();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    // The key field left or Enter pressed: a practice on the axis of the new
    // key (the lesson's own for an empty one).
    void TakeKey();
    void Check();
    void Reveal();
    void CopyCode();
    // The session's practice as it stands: its tasks, what is typed, the
    // results of the last Check and the buttons that may be used.
    void ShowPractice();

private:
    void SetupControls();
    bool OpenWithKey(const QString& key);
    void TakeAnswer(const std::string& taskId, int cell, const QString& text);
    // The tasks' prompts, fields and result lines, built anew for a sheet.
    void BuildTasks(const rotaxis::PracticeSheet& sheet);
    QWidget* BuildTask(const rotaxis::PracticeTask& task, QWidget* parent);
    void ShowResults(const rotaxis::PracticeState& state);
    // Tab goes from the key through every cell, row by row, to the buttons.
    void ChainTabOrder(const rotaxis::PracticeSheet& sheet);

    SessionModel& model_;
    QLineEdit* key_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    QWidget* taskList_ = nullptr;
    QPushButton* check_ = nullptr;
    QPushButton* reveal_ = nullptr;
    QLabel* score_ = nullptr;
    // What the tasks are about: the turn, P, Q and the corners.
    QLabel* scene_ = nullptr;
    QPushButton* copy_ = nullptr;
    // The key of the practice on show, as typed and trimmed.
    QString keyInUse_;
    // The tasks on show, by id and prompt: a sheet with others is built anew.
    std::vector<std::pair<std::string, std::string>> shownTasks_;
    std::map<std::string, std::vector<QLineEdit*>> cells_;
    std::map<std::string, QLabel*> resultLines_;
};
