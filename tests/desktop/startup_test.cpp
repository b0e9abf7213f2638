// What the user sees on start: both windows, their places, captions and
// every control of the control panel.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QtTest>

#include "desktop_test_support.h"

using namespace rotaxis;

// Checks the state right after construction, before any Start, except for the error box test,
// which needs one faulty Start. Tests with a _data function run once for each of its rows.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this once, before the first test function.
    void initTestCase() { UseApplicationName(); }

    void windows() {
        PanelUnderTest panel;
        QVERIFY(QTest::qWaitForWindowExposed(panel.Panel()));
        QCOMPARE(panel->windowTitle(), QString("Control panel"));
        // The frame geometry includes the title bar and borders that the window system adds, so
        // the window must be exposed before it is read.
        QCOMPARE(panel->frameGeometry(), QRect(39, 121, 360, 355));

        ViewWindow* view = panel.Window();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QCOMPARE(view->windowTitle(), QString("Rotation arround General Axis"));
        // For a top-level window, pos() counts the frame while size() does not: the corner of the
        // frame is at (400, 120), and the area inside it is 500 by 500.
        QCOMPARE(view->pos(), QPoint(400, 120));
        QCOMPARE(view->size(), QSize(500, 500));
        // A child's geometry is given relative to its parent widget, not to the screen.
        QCOMPARE(view->findChild<QWidget*>("Panel")->geometry(), QRect(0, 0, 500, 500));
        QCOMPARE(view->findChild<QWidget*>("Image")->geometry(), QRect(1, 1, 500, 500));
        QVERIFY(view->findChild<QWidget*>("MemoryImage")->isHidden());
        QCOMPARE(panel.View().Image.Width(), 500);
        QCOMPARE(panel.View().Image.Height(), 500);
        // The picture starts out white: three bytes of 255 for each of its 500 by 500 pixels.
        QCOMPARE(Snapshot(panel.View().Image), std::vector<uint8_t>(500 * 500 * 3, 255));
    }

    // The row's name is also the object name by which the test finds the control, so renaming a
    // control in the panel means renaming its row.
    void controls_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("enabled");
        // Takes left, top, width and height in the order of QRect. A control counts as enabled
        // unless the row says otherwise.
        auto row = [](const char* name, const char* text, int l, int t, int w, int h, bool enabled = true) {
            QTest::newRow(name) << QString(text) << QRect(l, t, w, h) << enabled;
        };
        row("StaticText4", "Box", 39, 7, 27, 20);
        row("StaticText1", "A =", 7, 33, 23, 20);
        row("StaticText3", "B =", 7, 59, 23, 20);
        row("StaticText5", "C =", 7, 85, 23, 20);
        row("StaticText6", "D =", 7, 111, 24, 20);
        row("StaticText2", "A' =", 169, 33, 26, 20);
        row("StaticText7", "B' =", 169, 59, 26, 20);
        row("StaticText8", "C' =", 169, 85, 26, 20);
        row("StaticText9", "D' =", 169, 111, 27, 20);
        const char* corners[] = {"A", "B", "C", "D", "Ac", "Bc", "Cc", "Dc"};
        const char* texts[8][3] = {{"0", "0", "3"}, {"1", "0", "3"}, {"1", "5", "3"}, {"0", "5", "3"},
                                   {"0", "0", "8"}, {"1", "0", "8"}, {"1", "5", "8"}, {"0", "5", "8"}};
        // The eight corners make two blocks of four lines: A to D on the left, Ac to Dc on the
        // right. For c = 5, "Bc", the top is 33 + 26 * 1 = 59 and the left edge 202, so EditBc1 to
        // EditBc3 stand at 202, 247 and 293 with the texts 1, 0 and 8.
        for (int c = 0; c < 8; ++c) {
            const int top = 33 + 26 * (c % 4);
            const int left = c < 4 ? 33 : 202;
            const int lefts[3] = {left, left + 45, left + 91};
            // The middle field is one pixel wider than its neighbours, which is why the steps
            // between the left edges are 45 and 46.
            const int widths[3] = {39, 40, 39};
            for (int k = 0; k < 3; ++k) {
                const QByteArray name = QByteArray("Edit") + corners[c] + QByteArray::number(k + 1);
                row(name.constData(), texts[c][k], lefts[k], top, widths[k], 21);
            }
        }
        row("StaticText10", "Viewing Angles", 33, 137, 96, 20);
        row("StaticText11", "Horizont. angle", 7, 156, 93, 20);
        row("EditAlfa", "30", 106, 156, 39, 21);
        row("StaticText12", "Vertical angle", 7, 182, 86, 20);
        row("EditBeta", "20", 106, 182, 39, 21);
        row("StaticText14", "Scale", 202, 137, 39, 20);
        row("StaticText15", "x =", 169, 156, 20, 20);
        row("EditX1", "-10", 202, 156, 39, 21);
        row("EditX2", "20", 247, 156, 40, 21);
        row("StaticText16", "y =", 169, 182, 21, 20);
        row("EditY1", "-15", 202, 182, 39, 21);
        // The one control that starts disabled; it is also left out of the tab order below.
        row("EditY2", "15", 247, 182, 40, 21, false);
        row("Start_Button", "Start", 293, 156, 39, 20);
        row("Exit_Button", "Exit", 293, 182, 39, 20);
        row("StaticText17", "Speed", 168, 216, 45, 20);
        row("StaticText22", "max", 112, 240, 23, 17);
        // The text is empty because a slider has none; the test compares texts of fields, labels
        // and buttons only.
        row("TrackBar1", "", 137, 233, 120, 32);
        row("StaticText23", "min", 264, 240, 20, 17);
        row("StaticText13", "Rot. axis", 9, 247, 55, 20);
        row("StaticText18", "P=", 0, 281, 20, 20);
        row("EditP1", "1", 33, 281, 39, 21);
        row("EditP2", "1", 78, 281, 40, 21);
        row("EditP3", "-15", 124, 281, 39, 21);
        row("StaticText19", "Q=", 176, 281, 21, 20);
        row("EditQ1", "10", 202, 281, 39, 21);
        row("EditQ2", "20", 247, 281, 40, 21);
        row("EditQ3", "20", 293, 281, 39, 21);
    }

    void controls() {
        QFETCH(QString, text);
        QFETCH(QRect, geometry);
        QFETCH(bool, enabled);
        PanelUnderTest panel;
        const QString name = QTest::currentDataTag();
        auto* control = panel->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        // The control must be a direct child of the panel, since the expected positions are
        // measured from the panel's corner.
        QCOMPARE(control->parentWidget(), panel.Panel());
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(control->isEnabled(), enabled);
        // A control matches at most one of these three casts, so its text is compared once,
        // through the accessor of its own class.
        if (auto* edit = qobject_cast<QLineEdit*>(control)) QCOMPARE(edit->text(), text);
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
            // Labels must stay out of the way of the Tab key.
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        }
        if (auto* button = qobject_cast<QPushButton*>(control)) QCOMPARE(button->text(), text);
    }

    // The character height is the font's pixel size, the height of the
    // characters without the internal leading; every text keeps within the
    // room its control leaves it.
    void characterHeights_data() {
        QTest::addColumn<int>("pixels");
        PanelUnderTest panel;
        // The rows come from the panel itself, so a new label, field or button is tested without
        // being listed here. Only direct children are taken, which leaves out widgets that a
        // control creates inside itself.
        for (QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QString name = control->objectName();
            // Static texts are 15 pixels high, "Speed" 13, "max" and "min"
            // take the window's 10, as do the fields and the buttons.
            int pixels = 10;
            if (qobject_cast<QLabel*>(control) && name != "StaticText22" && name != "StaticText23")
                pixels = name == "StaticText17" ? 13 : 15;
            // Other children, such as the track bar, get no row, as they show no text to measure.
            if (qobject_cast<QLabel*>(control) || qobject_cast<QLineEdit*>(control) ||
                qobject_cast<QPushButton*>(control))
                QTest::newRow(qPrintable(name)) << pixels;
        }
    }

    void characterHeights() {
        QFETCH(int, pixels);
        PanelUnderTest panel;
        auto* control = panel->findChild<QWidget*>(QTest::currentDataTag());
        QCOMPARE(control->font().pixelSize(), pixels);
        const QFontMetrics metrics(control->font());
        QString text;
        // Labels and buttons are measured against their whole area; for a field this is narrowed
        // below.
        QRect room = control->rect();
        if (auto* label = qobject_cast<QLabel*>(control)) {
            text = label->text();
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            text = button->text();
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            text = edit->text();
            QStyleOptionFrame frame;
            // Copies the field's rectangle and state into the option; the style works out the
            // contents from that rectangle, so without this step the room would not be that of the
            // field.
            frame.initFrom(edit);
            frame.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit);
            // The style says how much is left for the text inside the frame, which is less than
            // the field's own width and height.
            room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit);
        }
        // A text exactly as wide as its room still passes. On failure the message gives both
        // sizes, which helps when another font or style is in use.
        QVERIFY2(metrics.horizontalAdvance(text) <= room.width(),
                 qPrintable(QString("%1 px wide in %2").arg(metrics.horizontalAdvance(text)).arg(room.width())));
        QVERIFY2(metrics.height() <= room.height(),
                 qPrintable(QString("%1 px high in %2").arg(metrics.height()).arg(room.height())));
    }

    // Asks for the real clock because the last check wants the timer running, not ticks given by
    // hand.
    void trackBarAndTimer() {
        PanelUnderTest panel(PanelUnderTest::Clock::Real);
        QCOMPARE(panel.TrackBar()->orientation(), Qt::Horizontal);
        QCOMPARE(panel.TrackBar()->minimum(), 1);
        QCOMPARE(panel.TrackBar()->maximum(), 10);
        QCOMPARE(panel.TrackBar()->value(), 1);
        QCOMPARE(panel.TrackBar()->tickPosition(), QSlider::TicksBelow);
        QCOMPARE(panel.TrackBar()->tickInterval(), 1);
        QCOMPARE(panel.TrackBar()->singleStep(), 1);
        QCOMPARE(panel.TrackBar()->pageStep(), 2);
        // The timer starts at one second although the track bar stands at 1; the bar's value is
        // not applied until a tick.
        QCOMPARE(panel.Timer()->interval(), 1000);
        QCOMPARE(panel.Timer()->timerType(), Qt::PreciseTimer);
        QVERIFY(panel.Timer()->isActive());
    }

    void tabOrder() {
        PanelUnderTest panel;
        panel->activateWindow();
        // Only an active window has a focus widget. Without the wait, focusWidget() could be null
        // and the next lines would dereference it.
        QVERIFY(QTest::qWaitForWindowActive(panel.Panel()));
        panel.StartButton()->setFocus(Qt::TabFocusReason);
        QStringList visited{QApplication::focusWidget()->objectName()};
        // There are 38 stops: 35 enabled fields, two buttons and the track bar. After 38 presses
        // the list holds 39 names, and the last must be Start_Button again, which shows that the
        // order closes into a ring.
        for (int i = 0; i < 38; ++i) {
            // The key goes to whichever widget has the focus now, so the focus widget is asked for
            // anew at each step.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        const QStringList expected{
            "Start_Button", "EditA1",  "EditA2",  "EditA3",  "EditB1",  "EditB2",  "EditB3",  "EditC1",
            "EditC2",       "EditC3",  "EditD1",  "EditD2",  "EditD3",  "EditAc1", "EditAc2", "EditAc3",
            "EditBc1",      "EditBc2", "EditBc3", "EditCc1", "EditCc2", "EditCc3", "EditDc1", "EditDc2",
            "EditDc3",      "EditAlfa", "EditBeta", "EditX1", "EditX2", "EditY1", "Exit_Button", "EditP1",
            "EditP2",       "EditP3",  "EditQ1",  "EditQ2",  "EditQ3",  "TrackBar1", "Start_Button"};
        QCOMPARE(visited, expected);
    }

    // The standard error box, as the program shows it when nothing replaces it.
    void aFaultShowsTheStandardErrorBox() {
        // Uses the program's own windows instead of PanelUnderTest, so that a real message box
        // appears and not an entry in an error list.
        ProgramWindows windows;
        ControlPanel& panel = *windows.Panel();
        // X2 now equals X1, the cheapest way to a fault: it comes before any drawing.
        panel.Edit(Field::X2)->setText("-10");
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        // Has to be set up before the click. The box is modal and the click does not return until
        // it is closed, so this function runs from the box's own event loop, reads the box while
        // it is open and then presses OK.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(panel.findChild<QPushButton*>("Start_Button"), Qt::LeftButton);
        // The box is gone by now; these checks use the values copied while it was open.
        QCOMPARE(caption, QString("rotaxis"));
        QCOMPARE(text, QString("Floating point division by zero."));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // A full stop is added after a letter or a digit, so "Code 7" becomes "Code 7." A text that
    // ends in punctuation stays as it is, and so does an empty one, which has no last character to
    // look at.
    void errorBoxText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("division") << "Floating point division by zero" << "Floating point division by zero.";
        QTest::newRow("invalid") << "Invalid floating point operation" << "Invalid floating point operation.";
        QTest::newRow("overflow") << "Floating point overflow" << "Floating point overflow.";
        QTest::newRow("ends in a stop") << "Done." << "Done.";
        QTest::newRow("ends in a digit") << "Code 7" << "Code 7.";
        QTest::newRow("ends in a parenthesis") << "Failed (see above)" << "Failed (see above)";
        QTest::newRow("ends in a comma") << "Failed," << "Failed,";
        QTest::newRow("empty") << "" << "";
    }

    void errorBoxText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
