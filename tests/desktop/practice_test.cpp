// The Practice window: a student opens it from the menu, types answers,
// checks them and copies the code for the teacher; the Matrices window and
// the decomposition keep back what the tasks ask while it is open.
#include "rotaxis/engine/practice.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "desktop_test_support.h"
#include "matrices_window.h"
#include "practice_window.h"
#include "presentation_window.h"
#include "program_run.h"

using namespace rotaxis;

namespace {

using Numbers = std::vector<double>;
// The answers of a practice by task id, every number row by row.
using Answers = std::map<QString, Numbers>;

QJsonObject JsonOf(const ProgramOutcome& outcome) { return QJsonDocument::fromJson(outcome.output).object(); }

// The tasks as the command line prints them, without answers.
QJsonArray TasksOf(const QStringList& options = {}) {
    return JsonOf(RunProgram(QStringList{"--practice", "--format", "json"} + options))["tasks"].toArray();
}

Numbers Flattened(const QJsonValue& answer) {
    if (answer.isDouble()) return {answer.toDouble()};
    Numbers numbers;
    for (const QJsonValue& item : answer.toArray()) {
        const Numbers inner = Flattened(item);
        numbers.insert(numbers.end(), inner.begin(), inner.end());
    }
    return numbers;
}

// The right answers, as --reveal prints them.
Answers RevealedAnswers(const QStringList& options = {}) {
    const QJsonObject revealed =
        JsonOf(RunProgram(QStringList{"--practice", "--reveal", "--format", "json"} + options));
    Answers answers;
    for (const QJsonValue& item : revealed["answers"].toArray())
        answers[item["id"].toString()] = Flattened(item["answer"]);
    return answers;
}

// 4 x 4 matrices row by row, as the program writes them for points as rows.
Numbers Product(const Numbers& a, const Numbers& b) {
    Numbers product(16, 0.0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) product[i * 4 + j] += a[i * 4 + k] * b[k * 4 + j];
    return product;
}

Numbers Transposed(const Numbers& m) {
    Numbers transposed(16);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) transposed[j * 4 + i] = m[i * 4 + j];
    return transposed;
}

// How a student writes a number: six decimals, a comma or a point, the
// hyphen or the minus sign U+2212.
enum class Writing { Plain, CommaAndMinusSign };
QString Written(double number, Writing writing) {
    QString text = QString::number(number, 'f', 6);
    if (writing == Writing::CommaAndMinusSign) text.replace('.', ',').replace('-', QChar(0x2212));
    return text;
}

// The answers file of the command line for the same numbers.
QJsonValue AnswerJson(const Numbers& numbers) {
    if (numbers.size() == 1) return numbers[0];
    QJsonArray flat;
    for (double number : numbers) flat.append(number);
    if (numbers.size() == 3) return flat;
    QJsonArray rows;
    for (int i = 0; i < 4; ++i) rows.append(QJsonArray{flat[i * 4], flat[i * 4 + 1], flat[i * 4 + 2], flat[i * 4 + 3]});
    return rows;
}

// The line the window shows for a task, made from what --answers prints.
QString ExpectedLine(const QJsonObject& result) {
    const QString feedback = result["feedback"].toString();
    if (result["correct"].toBool() || feedback == "No answer.") return feedback;
    if (result["mistake"].isNull()) return "Wrong: " + feedback;
    return QString("Wrong (%1): %2").arg(result["mistake"].toString(), feedback);
}

// Key by key; a character beyond ASCII, such as the minus sign, as a key
// whose text it is, as an input method gives it.
void TypeText(QWidget* field, const QString& text) {
    for (const QChar character : text) {
        if (character.unicode() < 128) {
            QTest::keyClick(field, character.toLatin1());
            continue;
        }
        for (auto action : {QTest::Press, QTest::Release})
            QTest::sendKeyEvent(action, field, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
}

struct PracticeUnderTest : PanelUnderTest {
    // "Practice…" from the view window's context menu.
    PracticeWindow* Open() {
        QAction* practise = Window()->findChild<QAction*>("PracticeAction");
        if (!practise) return nullptr;
        practise->trigger();
        return Program().Practice();
    }
    QLineEdit* Cell(const QString& name) { return Program().Practice()->findChild<QLineEdit*>(name); }
    QString ResultLineOf(const QString& id) { return Program().Practice()->findChild<QLabel*>("result-" + id)->text(); }
    QPushButton* Button(const QString& name) { return Program().Practice()->findChild<QPushButton*>(name); }
    // Typed into the task's cells one after another, as a student types.
    void Type(const QJsonObject& task, const Numbers& numbers, Writing writing) {
        for (int cell = 0; cell < static_cast<int>(numbers.size()); ++cell) {
            QLineEdit* field = Cell(CellNameOf(task, cell));
            QVERIFY2(field, qPrintable(CellNameOf(task, cell)));
            field->setFocus();
            TypeText(field, Written(numbers[cell], writing));
        }
    }
    // The object names, from the task's kind as the command line names it.
    static QString CellNameOf(const QJsonObject& task, int cell) {
        const QString id = task["id"].toString(), kind = task["answer"].toString();
        if (kind == "matrix") return QString("answer-%1-%2-%3").arg(id).arg(cell / 4 + 1).arg(cell % 4 + 1);
        if (kind == "vector") return QString("answer-%1-%2").arg(id, QString("xyz")[cell]);
        return "answer-" + id;
    }
};

QJsonObject TaskWithId(const QJsonArray& tasks, const QString& id) {
    for (const QJsonValue& task : tasks)
        if (task["id"].toString() == id) return task.toObject();
    return {};
}

QString MatricesText(PanelUnderTest& panel) {
    return panel.Program().Matrices()->findChild<QPlainTextEdit*>("MatricesText")->toPlainText();
}

}  // namespace

// A student's answers: which task, the numbers typed, made from the right
// answers, and the mistake the program should name.
using Answering = std::function<Numbers(const Answers& right)>;
Q_DECLARE_METATYPE(Answering)
Q_DECLARE_METATYPE(Writing)

class PracticeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseApplicationName(); }

    // The view's menu opens the window with every task of the lesson's
    // scene, in the order the command line lists them, and "Check what is
    // typed" on.
    void theMenuOpensTheTasks() {
        PracticeUnderTest panel;
        QVERIFY(!panel.Session().Practising());
        PracticeWindow* practice = panel.Open();
        QVERIFY(practice && practice->isVisible());
        QCOMPARE(practice->windowTitle(), QString("Practice"));
        const QJsonArray tasks = TasksOf();
        QVERIFY(tasks.size() >= 19);
        const QList<QWidget*> shown = practice->findChildren<QWidget*>(QRegularExpression("^task-"));
        QCOMPARE(shown.size(), tasks.size());
        QWidget* before = nullptr;
        for (const QJsonValue& task : tasks) {
            const QString id = task["id"].toString();
            auto* block = practice->findChild<QWidget*>("task-" + id);
            QVERIFY2(block, qPrintable(id));
            QCOMPARE(block->findChild<QLabel*>("prompt-" + id)->text(), task["prompt"].toString());
            if (before) QVERIFY2(block->y() > before->y(), qPrintable(id));
            before = block;
            const int cells = task["answer"].toString() == "matrix"   ? 16
                              : task["answer"].toString() == "vector" ? 3
                                                                      : 1;
            QCOMPARE(block->findChildren<QLineEdit*>().size(), cells);
            // What a screen reader calls each cell: "M, row 2, column 3",
            // "d, y", "phi".
            for (int cell = 0; cell < cells; ++cell) {
                auto* field = block->findChild<QLineEdit*>(PracticeUnderTest::CellNameOf(task.toObject(), cell));
                QVERIFY2(field, qPrintable(id));
                const QString heard = cells == 16
                                          ? QString("%1, row %2, column %3").arg(id).arg(cell / 4 + 1).arg(cell % 4 + 1)
                                      : cells == 3 ? QString("%1, %2").arg(id, QString("xyz")[cell])
                                                   : id;
                QCOMPARE(field->accessibleName(), heard);
            }
        }
        QAction* strict = panel.Window()->findChild<QAction*>("StrictInputAction");
        QVERIFY(strict->isChecked());
        QVERIFY(!strict->isEnabled());
        QVERIFY(panel.Button("PracticeCheck")->isEnabled());
        QVERIFY(!panel.Button("PracticeCopy")->isEnabled());
        // Closing the window closes the practice and gives the choice back.
        practice->close();
        QVERIFY(!panel.Session().Practising());
        QVERIFY(!strict->isChecked());
        QVERIFY(strict->isEnabled());
    }

    void aStudentsAnswersAreChecked_data() {
        QTest::addColumn<QString>("task");
        QTest::addColumn<Answering>("answering");
        QTest::addColumn<Writing>("writing");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("mistake");
        auto answer = [](const char* id) { return Answering([id](const Answers& a) { return a.at(id); }); };
        QTest::newRow("d") << "d" << answer("d") << Writing::Plain << true << "";
        QTest::newRow("phi with a comma and the minus sign")
            << "phi" << answer("phi") << Writing::CommaAndMinusSign << true << "";
        QTest::newRow("phi negated") << "phi" << Answering([](const Answers& a) { return Numbers{-a.at("phi")[0]}; })
                                     << Writing::Plain << false << "sign";
        QTest::newRow("theta in radians")
            << "theta" << Answering([](const Answers& a) { return Numbers{a.at("theta")[0] * std::numbers::pi / 180}; })
            << Writing::Plain << false << "radians";
        QTest::newRow("Rz(phi) with the opposite angle")
            << "factor-2" << answer("factor-6") << Writing::Plain << false << "sign";
        QTest::newRow("T(P) for T(-P)") << "factor-1" << answer("factor-7") << Writing::Plain << false << "sign";
        QTest::newRow("M") << "M" << answer("M") << Writing::CommaAndMinusSign << true << "";
        QTest::newRow("M transposed") << "M" << Answering([](const Answers& a) { return Transposed(a.at("M")); })
                                      << Writing::Plain << false << "transposed";
        QTest::newRow("M in the reverse order") << "M" << Answering([](const Answers& a) {
            Numbers reverse = a.at("factor-7");
            for (const char* factor : {"factor-6", "factor-5", "factor-4", "factor-3", "factor-2", "factor-1"})
                reverse = Product(reverse, a.at(factor));
            return reverse;
        }) << Writing::Plain << false << "order";
        QTest::newRow("M without its translations") << "M" << Answering([](const Answers& a) {
            Numbers m = a.at("M");
            m[12] = m[13] = m[14] = 0;
            return m;
        }) << Writing::Plain << false << "translation";
        QTest::newRow("corner D'") << "corner-D'" << answer("corner-D'") << Writing::CommaAndMinusSign << true << "";
        QTest::newRow("corner A far off") << "corner-A" << Answering([](const Answers&) {
            return Numbers{1, 2, 3};
        }) << Writing::Plain << false << "";
    }

    // Typed as a student types, checked with Check: the window says what
    // --answers says of the same numbers, right or wrong with the mistake,
    // and its code decodes to the same results.
    void aStudentsAnswersAreChecked() {
        QFETCH(QString, task);
        QFETCH(Answering, answering);
        QFETCH(Writing, writing);
        QFETCH(bool, right);
        QFETCH(QString, mistake);
        const Numbers typed = answering(RevealedAnswers());
        const QJsonArray tasks = TasksOf();

        PracticeUnderTest panel;
        QVERIFY(panel.Open());
        panel.Type(TaskWithId(tasks, task), typed, writing);
        QTest::mouseClick(panel.Button("PracticeCheck"), Qt::LeftButton);

        QTemporaryDir folder;
        QFile answersFile(folder.filePath("answers.json"));
        QVERIFY(answersFile.open(QIODevice::WriteOnly));
        QVERIFY(answersFile.write(QJsonDocument(QJsonObject{{task, AnswerJson(typed)}}).toJson()) > 0);
        answersFile.close();
        const QJsonObject checked =
            JsonOf(RunProgram({"--practice", "--answers", answersFile.fileName(), "--format", "json"}));
        const QJsonArray results = checked["results"].toArray();
        QCOMPARE(results.size(), tasks.size());
        for (const QJsonValue& result : results) {
            const QString id = result["id"].toString();
            QCOMPARE(panel.ResultLineOf(id), ExpectedLine(result.toObject()));
            if (id != task) continue;
            QCOMPARE(result["correct"].toBool(), right);
            QCOMPARE(result["mistake"].toString(), mistake);
        }
        const QString code = checked["code"].toString();
        QCOMPARE(panel.Program().Practice()->findChild<QLabel*>("PracticeScore")->text(),
                 QString("Score: %1 of %2. Code for your teacher: %3")
                     .arg(checked["score"].toInt())
                     .arg(checked["of"].toInt())
                     .arg(code));

        // Copy puts the code on the clipboard; the teacher's program reads
        // the same results from it.
        QVERIFY(panel.Button("PracticeCopy")->isEnabled());
        QTest::mouseClick(panel.Button("PracticeCopy"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), code);
        const QJsonObject decoded = JsonOf(RunProgram({"--practice", "--check-code", code, "--format", "json"}));
        const QJsonArray decodedResults = decoded["results"].toArray();
        QCOMPARE(decodedResults.size(), results.size());
        for (int i = 0; i < results.size(); ++i) {
            QCOMPARE(decodedResults[i]["id"], results[i]["id"]);
            QCOMPARE(decodedResults[i]["correct"], results[i]["correct"]);
        }
    }

    void revealOnlyWhereTheLessonAllows_data() {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("allowed") << true;
        QTest::newRow("not allowed") << false;
    }

    // Reveal fills every field with its answer, where the lesson allows it;
    // the Matrices window then shows again.
    void revealOnlyWhereTheLessonAllows() {
        QFETCH(bool, allowed);
        PracticeUnderTest panel;
        Lesson lesson = panel.Session().CurrentLesson();
        lesson.practice = PracticeSettings{{}, allowed};
        panel.Model().OpenLesson(lesson);
        panel.Program().ShowMatrices();
        PracticeWindow* practice = panel.Open();
        QVERIFY(practice);
        QPushButton* reveal = panel.Button("PracticeReveal");
        QCOMPARE(reveal->isEnabled(), allowed);
        QTest::mouseClick(reveal, Qt::LeftButton);
        const QJsonArray tasks = TasksOf();
        const Answers right = RevealedAnswers();
        for (const QJsonValue& task : tasks) {
            const QString id = task["id"].toString();
            const Numbers& numbers = right.at(id);
            for (int cell = 0; cell < static_cast<int>(numbers.size()); ++cell) {
                const QString shown = panel.Cell(PracticeUnderTest::CellNameOf(task.toObject(), cell))->text();
                if (!allowed) {
                    QCOMPARE(shown, QString());
                    continue;
                }
                bool number = false;
                QVERIFY2(std::abs(shown.toDouble(&number) - numbers[cell]) <= 5e-7 && number, qPrintable(id));
            }
        }
        QCOMPARE(MatricesText(panel).contains("Rz(phi)"), allowed);
        QVERIFY(!reveal->isEnabled());
    }

    // While practising, the Matrices window and the decomposition keep back
    // what the tasks ask; closing the practice shows them again.
    void theMatricesHideWhilePractising() {
        PracticeUnderTest panel;
        panel.Program().ShowMatrices();
        panel.Program().ShowPresentation();
        const QString before = MatricesText(panel);
        QVERIFY(before.contains("M = T(-P) Rz(phi) Ry(theta) Rz(angle) Ry(-theta) Rz(-phi) T(P)"));
        QAction* decomposition = panel.Program().Presentation()->findChild<QAction*>("ShowDecompositionAction");
        QVERIFY(decomposition->isEnabled());
        decomposition->trigger();
        QVERIFY(panel.Session().ShowingDecomposition());

        PracticeWindow* practice = panel.Open();
        QVERIFY(practice);
        QCOMPARE(MatricesText(panel).simplified(), QString(kMatricesHiddenWhilePractising));
        QVERIFY(!panel.Session().ShowingDecomposition());
        QVERIFY(!decomposition->isEnabled());
        // The Presentation's menu offers it too.
        QVERIFY(
            panel.Program().Presentation()->actions().contains(panel.Window()->findChild<QAction*>("PracticeAction")));

        practice->close();
        QCOMPARE(MatricesText(panel), before);
        QVERIFY(decomposition->isEnabled());
    }

    // A student's key gives the axis and the check angle of their own, as
    // the command line's --seed gives them, into the panel's fields too.
    void aKeyGivesAnAxisOfOnesOwn() {
        PracticeUnderTest panel;
        QVERIFY(panel.Open());
        QLineEdit* key = panel.Program().Practice()->findChild<QLineEdit*>("PracticeKey");
        key->setFocus();
        QTest::keyClicks(key, "Anna Lee");
        QTest::keyClick(key, Qt::Key_Return);
        const QJsonObject own = JsonOf(RunProgram({"--practice", "--seed", "anna lee", "--format", "json"}));
        const QJsonArray P = own["scene"]["P"].toArray(), Q = own["scene"]["Q"].toArray();
        const char* fields[] = {"EditP1", "EditP2", "EditP3", "EditQ1", "EditQ2", "EditQ3"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(panel.EditNamed(fields[i])->text().toDouble(), P[i].toDouble());
            QCOMPARE(panel.EditNamed(fields[i + 3])->text().toDouble(), Q[i].toDouble());
        }
        for (const QJsonValue& task : own["tasks"].toArray()) {
            const QString id = task["id"].toString();
            QCOMPARE(panel.Program().Practice()->findChild<QLabel*>("prompt-" + id)->text(), task["prompt"].toString());
        }
    }

    // Tab goes from the key through every cell, a matrix row by row, to
    // Check, Reveal and Copy.
    void tabGoesThroughTheCellsRowByRow() {
        PracticeUnderTest panel;
        PracticeWindow* practice = panel.Open();
        QVERIFY(practice);
        practice->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(practice));
        QStringList expected;
        for (const QJsonValue& task : TasksOf()) {
            const int cells = task["answer"].toString() == "matrix"   ? 16
                              : task["answer"].toString() == "vector" ? 3
                                                                      : 1;
            for (int cell = 0; cell < cells; ++cell) expected << PracticeUnderTest::CellNameOf(task.toObject(), cell);
        }
        expected << "PracticeCheck"
                 << "PracticeReveal";
        practice->findChild<QLineEdit*>("PracticeKey")->setFocus();
        QStringList visited;
        auto* scroller = practice->findChild<QScrollArea*>("PracticeTasks");
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            visited << focus->objectName();
            // The cell with the focus is in sight.
            if (focus->objectName().startsWith("answer-")) {
                const QRect inView(focus->mapTo(scroller->viewport(), QPoint()), focus->size());
                QVERIFY2(scroller->viewport()->rect().contains(inView), qPrintable(focus->objectName()));
            }
        }
        QCOMPARE(visited, expected);
    }

    void everythingFitsAndScrolls_data() {
        QTest::addColumn<double>("fontScale");
        QTest::newRow("the desktop's font") << 1.0;
        QTest::newRow("a font half as large again") << 1.5;
    }

    // On a 1024 x 768 screen and with larger fonts, the window fits, its
    // list scrolls, no text is cut and a cell holds "-123.456789" whole.
    void everythingFitsAndScrolls() {
        QFETCH(double, fontScale);
        const QFont desktop = QApplication::font();
        QFont larger = desktop;
        larger.setPointSizeF(desktop.pointSizeF() * fontScale);
        QApplication::setFont(larger);
        const auto restore = qScopeGuard([&desktop] { QApplication::setFont(desktop); });
        PracticeUnderTest panel;
        PracticeWindow* practice = panel.Open();
        QVERIFY(practice);
        practice->resize(practice->size().boundedTo(QSize(1000, 700)));
        QVERIFY(QTest::qWaitForWindowExposed(practice));
        QVERIFY(practice->width() <= 1000 && practice->height() <= 700);
        auto* scroller = practice->findChild<QScrollArea*>("PracticeTasks");
        QVERIFY(scroller->verticalScrollBar()->maximum() > 0);
        QCOMPARE(scroller->horizontalScrollBar()->maximum(), 0);
        for (QLabel* label : practice->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(practice) || label->text().isEmpty()) continue;
            const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            QVERIFY2(label->height() >= needed, qPrintable(label->objectName() + ": " + label->text()));
            if (!label->wordWrap()) QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }
        for (QLineEdit* cell : practice->findChildren<QLineEdit*>(QRegularExpression("^answer-"))) {
            const int text = cell->fontMetrics().horizontalAdvance("-123.456789");
            QVERIFY2(cell->contentsRect().width() - cell->textMargins().left() - cell->textMargins().right() > text,
                     qPrintable(cell->objectName()));
        }
    }
};

QTEST_MAIN(PracticeTest)
#include "practice_test.moc"
