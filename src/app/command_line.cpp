/*
 * Turns the program's arguments into one CommandLine that holds the action, its settings and a
 * lesson with the options applied over it, or an Invalid one with the reason. The raw arguments
 * are first decoded from UTF-8, then read in a single pass that checks each value by itself. What
 * depends on several options together is checked after that pass, so options may stand in any
 * order. The output path is tested next, and only then is the lesson loaded and overridden. The
 * help text at the end draws its list of fields from the same table of edit fields that the
 * program defines.
 */
#include "command_line.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

// Starts from a fresh CommandLine, so a refusal carries nothing of the options read before the
// mistake; a caller gets the action and the message, with the other members at their defaults.
CommandLine Invalid(const QString& error) {
    CommandLine invalid;
    invalid.action = CommandLine::Action::Invalid;
    invalid.error = error;
    return invalid;
}

// Whether the picture can be written there, found without opening anything:
// opening a pipe would take its one reader.
bool CanWrite(const QString& path) {
    const QFileInfo file(path);
    const QByteArray name = QFile::encodeName(path);
    // An existing path needs write permission on itself, whatever its folder allows; a folder is
    // refused even if it is writable. This also covers pipes and devices such as /dev/stdout.
    if (file.exists()) return !file.isDir() && ::access(name.constData(), W_OK) == 0;
    const QByteArray folder = QFile::encodeName(file.absolutePath());
    // A new file needs both write and search permission on its folder. For a bare name such as
    // turn.gif that is the current folder, and a folder that does not exist fails here too.
    return ::access(folder.constData(), W_OK | X_OK) == 0;
}

}  // namespace

// Decodes the raw arguments and hands them to the overload below, refusing the first one whose
// bytes do not survive the trip to QString and back.
CommandLine ParseCommandLine(int argc, const char* const argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        // Malformed bytes do not fail here: they become replacement characters. A lone byte E9,
        // for example, encodes back as three other bytes, and the comparison below notices it.
        const QString text = QString::fromUtf8(bytes);
        // A name that is not UTF-8 would come back as another name. The
        // program's own name is only shown, never opened.
        if (i > 0 && text.toUtf8() != bytes) {
            QString shown;
            for (const char c : bytes) {
                const auto byte = static_cast<unsigned char>(c);
                // Printable ASCII is shown as it is and the other bytes as two hex digits, so the
                // message stays readable on any terminal: "caf", the byte E9 and ".png" come out
                // as caf\xe9.png.
                shown += byte >= 0x20 && byte < 0x7F ? QString(QChar(byte)) : QString("\\x%1").arg(byte, 2, 16, QChar('0'));
            }
            return Invalid(QString("'%1' is not UTF-8 text").arg(shown));
        }
        arguments << text;
    }
    return ParseCommandLine(arguments);
}

// Expects the program's name at index 0 and skips it. The first mistake met ends the parse, so at
// most one problem is reported.
CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    QString lessonFile;
    QList<QPair<Field, QString>> fieldTexts;
    // These wait in optionals instead of going straight into the lesson, because loading a lesson
    // later replaces it whole. Being empty also tells "not given" from a value that equals the
    // default, which the checks after the loop need.
    std::optional<int> speed;
    std::optional<rotaxis::Projection> projection;
    std::optional<double> eyeDistance;
    bool matricesOnly = false;
    std::optional<QString> format;
    bool lineWidthGiven = false, paletteGiven = false, drawingChoices = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        // Takes effect at once, before the checks after the loop: "--help --bogus" gives the help,
        // while "--bogus --help" reports the unknown option.
        if (option == "--help" || option == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (option == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (option == "--matrices") {
            line.action = CommandLine::Action::Matrices;
            continue;
        }
        if (option == "--robust-axis") {
            line.robustAxis = true;
            continue;
        }
        // A bare word is the lesson file. A file whose name begins with a dash can still be given
        // through --lesson, whose value is taken unread.
        if (!option.startsWith('-')) {
            if (!lessonFile.isEmpty()) return Invalid(QString("one lesson at a time, not also '%1'").arg(option));
            lessonFile = option;
            continue;
        }
        // Each option that takes a value needs both an entry here and a branch below. The last
        // branch has no test of its own and reads whatever is left as --speed, so an entry without
        // a branch would be parsed as a speed.
        const QStringList valued{"--render",       "--animate", "--lesson", "--set",  "--speed",      "--projection",
                                 "--eye-distance", "--angle",   "--format", "--style", "--size", "--line-width",
                                 "--palette"};
        if (!valued.contains(option)) return Invalid(QString("unknown option '%1'").arg(option));
        if (i + 1 >= arguments.size()) return Invalid(QString("%1 needs a value").arg(option));
        // Moves the loop past the value, so a value is never read as an option, even if it looks
        // like one: "--lesson --render" names a file called --render.
        const QString value = arguments[++i];
        if (option == "--render" || option == "--animate") {
            if (!line.outputFile.isEmpty()) return Invalid(QString("one output at a time, not also %1").arg(option));
            line.action = option == "--render" ? CommandLine::Action::Render : CommandLine::Action::Animate;
            line.outputFile = value;
        } else if (option == "--lesson") {
            if (!lessonFile.isEmpty()) return Invalid(QString("one lesson at a time, not also '%1'").arg(value));
            lessonFile = value;
        } else if (option == "--set") {
            // Splits at the first equals sign only: the text may contain more of them, or be
            // empty. NAME=a=b sets the text a=b.
            const qsizetype equals = value.indexOf('=');
            if (equals < 0) return Invalid(QString("--set '%1' is not NAME=TEXT").arg(value));
            const QString name = value.left(equals);
            const std::optional<Field> field = FieldNamed(name);
            if (!field || !IsInputField(*field)) return Invalid(QString("--set: unknown field '%1'").arg(name));
            // Kept in the order given, so when a field is set twice the later text wins.
            fieldTexts.append({*field, value.mid(equals + 1)});
        } else if (option == "--angle") {
            bool isNumber = false;
            line.handAngleDegrees = value.toDouble(&isNumber);
            if (!isNumber || !std::isfinite(line.handAngleDegrees)) {
                return Invalid(QString("--angle '%1' is not a number of degrees").arg(value));
            }
            // Only noted here, since --matrices may still follow.
            matricesOnly = true;
        } else if (option == "--format") {
            format = value;  // which formats depends on the action
        } else if (option == "--style") {
            const QStringList styles{"plain", "presentation"};
            if (!styles.contains(value)) return Invalid(QString("--style '%1' is not plain or presentation").arg(value));
            // The position in the list becomes the enum's value, so the list must keep the order
            // of the enumerators. The same holds for the palettes, the projections and the formats
            // below.
            line.look.style = static_cast<rotaxis::OutlineStyle>(styles.indexOf(value));
            drawingChoices = true;
        } else if (option == "--size") {
            line.size = ParseDrawingSize(value);
            if (!line.size) {
                return Invalid(QString("--size '%1' is not WIDTHxHEIGHT, each from 1 to %2 pixels")
                                   .arg(value, QString::number(kLargestDrawingSide)));
            }
            drawingChoices = true;
        } else if (option == "--line-width") {
            bool isNumber = false;
            line.look.lineWidth = value.toInt(&isNumber);
            if (!isNumber || line.look.lineWidth < PresentationLook::kThinnest ||
                line.look.lineWidth > PresentationLook::kThickest) {
                return Invalid(QString("--line-width '%1' is not a whole number from %2 to %3")
                                   .arg(value, QString::number(PresentationLook::kThinnest),
                                        QString::number(PresentationLook::kThickest)));
            }
            lineWidthGiven = drawingChoices = true;
        } else if (option == "--palette") {
            const QStringList palettes{"program", "colourblind"};
            if (!palettes.contains(value)) return Invalid(QString("--palette '%1' is not program or colourblind").arg(value));
            line.look.palette = static_cast<PresentationLook::Palette>(palettes.indexOf(value));
            paletteGiven = drawingChoices = true;
        } else if (option == "--projection") {
            const QStringList kinds{"parallel", "central", "spherical"};
            if (!kinds.contains(value)) {
                return Invalid(QString("--projection '%1' is not parallel, central or spherical").arg(value));
            }
            projection = static_cast<rotaxis::Projection>(kinds.indexOf(value));
        } else if (option == "--eye-distance") {
            // An empty problem means that the distance is valid.
            const EyeDistanceReading reading = ReadEyeDistance(value);
            if (!reading.problem.isEmpty()) return Invalid(QString("--eye-distance: %1").arg(reading.problem));
            eyeDistance = reading.distance;
        } else {
            // Only --speed gets here.
            bool isNumber = false;
            speed = value.toInt(&isNumber);
            if (!isNumber || *speed < 1 || *speed > 10) {
                return Invalid(QString("--speed '%1' is not a whole number from 1 to 10").arg(value));
            }
        }
    }
    const bool writes = line.action == CommandLine::Action::Render || line.action == CommandLine::Action::Animate;
    const bool headless = writes || line.action == CommandLine::Action::Matrices;
    // Without a headless action the windows would open, and these options have no use there. A
    // lesson is not in the list, because the windows can open on one.
    if (!headless && (speed || projection || eyeDistance || line.robustAxis || !fieldTexts.isEmpty())) {
        return Invalid("--set, --speed, --projection, --eye-distance and --robust-axis go with --render FILE.png, "
                       "--animate FILE.gif or --matrices");
    }
    if (matricesOnly && line.action != CommandLine::Action::Matrices) return Invalid("--angle goes with --matrices");
    if (drawingChoices && line.action != CommandLine::Action::Render) {
        return Invalid("--style, --size, --line-width and --palette go with --render");
    }
    // Catches both an explicit --style plain and a missing --style.
    if ((lineWidthGiven || paletteGiven) && line.look.style != rotaxis::OutlineStyle::Presentation) {
        return Invalid("--line-width and --palette go with --style presentation");
    }
    // The meaning of --format depends on the action, so it is resolved only now. --matrices
    // without --format passes through all the branches and keeps the default; --format with
    // --animate or with the windows reaches the last one and is refused.
    if (line.action == CommandLine::Action::Matrices && format) {
        const QStringList formats{"text", "latex", "json"};
        if (!formats.contains(*format)) return Invalid(QString("--format '%1' is not text, latex or json").arg(*format));
        line.format = static_cast<CommandLine::Format>(formats.indexOf(*format));
    } else if (line.action == CommandLine::Action::Render && format) {
        const QStringList formats{"png", "svg", "pdf"};
        if (!formats.contains(*format)) return Invalid(QString("--format '%1' is not png, svg or pdf").arg(*format));
        line.drawingFormat = static_cast<DrawingFormat>(formats.indexOf(*format));
    } else if (line.action == CommandLine::Action::Render) {
        // By the name; a name without an extension, such as a pipe's or
        // /dev/stdout, gets PNG.
        const std::optional<DrawingFormat> named = DrawingFormatOf(line.outputFile);
        if (!named && HasExtension(line.outputFile)) {
            return Invalid(QString("'%1' does not end in .png, .svg or .pdf; name the format with --format")
                               .arg(line.outputFile));
        }
        line.drawingFormat = named.value_or(DrawingFormat::Png);
    } else if (format) {
        return Invalid("--format goes with --render or --matrices");
    }
    // Tested before the lesson is read or anything is drawn, so that a bad path fails early. It is
    // only a forecast: the write itself can still fail.
    if (writes && !CanWrite(line.outputFile)) return Invalid(QString("cannot write '%1'").arg(line.outputFile));

    // The lesson first, wherever it stood; then the options over it.
    if (!lessonFile.isEmpty()) {
        const LessonReading reading = LoadLesson(lessonFile);
        if (!reading.problem.isEmpty()) return Invalid(QString("lesson '%1': %2").arg(lessonFile, reading.problem));
        // Replaces the whole lesson, so the options must be applied after this line or they would
        // be lost.
        line.lesson = reading.lesson;
        line.lessonGiven = true;
    }
    for (const auto& [field, text] : fieldTexts) {
        // The text is stored as typed, without checking that it is a number.
        line.lesson.texts[static_cast<size_t>(field)] = text;
        // Stays set once one scale field was given, whatever fields follow.
        line.scaleFieldSet |= IsScaleField(field);
    }
    if (speed) line.lesson.speed = *speed;
    if (projection) line.lesson.projection = *projection;
    if (eyeDistance) line.lesson.eyeDistance = *eyeDistance;
    return line;
}

// Spaces around the number are allowed. A failure returns distance 0 with the reason, so look at
// the problem before using the distance.
EyeDistanceReading ReadEyeDistance(const QString& text) {
    bool isNumber = false;
    const double distance = text.trimmed().toDouble(&isNumber);
    // Exactly 1 is refused and 1.5 passes. Written as a negated comparison, the last test also
    // rejects a NaN by itself.
    if (!isNumber || !std::isfinite(distance) || !(distance > 1)) {
        return {0, QString("the eye distance must be a finite number above 1, not '%1'").arg(text)};
    }
    return {distance, {}};
}

QString ExitStatusTable() {
    return "Exit status:\n"
           "  0   done\n"
           "  1   a write failed (the reason on standard error), or no display was found\n"
           "  2   a floating-point fault (its message on standard error; a render still\n"
           "      writes the picture as it stands)\n"
           "  64  a bad option (nothing done)\n";
}

// The limits and defaults in this text are typed in, unlike those in the error messages for --size
// and --line-width, which come from constants. A change to a range or default must be repeated
// here by hand.
QString CommandLineHelp() {
    QString help =
        "Usage: rotaxis [LESSON.rotaxis]\n"
        "       rotaxis --render FILE.png|FILE.svg|FILE.pdf [OPTION]... [DRAWING OPTION]...\n"
        "       rotaxis --animate FILE.gif [OPTION]...\n"
        "       rotaxis --matrices [OPTION]... [--angle DEGREES] [--format text|latex|json]\n"
        "\n"
        "Without options, opens the control panel and the 3-D view, on the lesson if\n"
        "one is given.\n"
        "\n"
        "  --render FILE.png  play one Start as the Start button does, without any\n"
        "                     window and without waiting for the timer, and write the\n"
        "                     finished 500 x 500 picture; FILE.svg and FILE.pdf\n"
        "                     write it as a vector drawing (a name without an\n"
        "                     extension, such as /dev/stdout, gets PNG)\n"
        "  --animate FILE.gif write the turn as an animated GIF that loops: the picture\n"
        "                     while each of the 100 frames waits, then the finished one\n"
        "  --matrices         print how the turn is composed: the axis, phi and theta,\n"
        "                     the seven factors of one step and their product M, the\n"
        "                     check by Rodrigues' formula, and the box turned by\n"
        "                     --angle DEGREES (default 3.6), as --format text (the\n"
        "                     default), latex or json\n"
        "Drawing options of --render:\n"
        "  --format png|svg|pdf  the file's format, whatever its name\n"
        "  --style plain|presentation\n"
        "                     plain (the default): the picture's lines, 1 pixel wide\n"
        "                     at its 500 x 500 scale; presentation: what the\n"
        "                     Presentation window (F5) shows, thick antialiased lines\n"
        "                     with labels, the sense of the turn and the step\n"
        "  --size WxH         in pixels (plain 500x500, presentation 1920x1080); a\n"
        "                     plain PNG at 500x500 is the picture itself\n"
        "  --line-width N     with --style presentation: 1 to 6 pixels (default 3)\n"
        "  --palette program|colourblind\n"
        "                     with --style presentation: the program's colours with\n"
        "                     PQ darkened, or Okabe-Ito colours safe for colour-blind\n"
        "                     viewers\n"
        "Options of all three:\n"
        "  --lesson FILE      first take the fields, speed and projection of a lesson\n"
        "                     file, wherever this option stands\n"
        "  --set NAME=TEXT    then type TEXT into the edit field NAME (below); setting\n"
        "                     EditX1, EditX2 or EditY1 recomputes EditY2, as leaving\n"
        "                     the field does\n"
        "  --speed N          the speed track bar, 1 (fastest, the default) to 10: the\n"
        "                     animation's 20 ms to 200 ms a frame; it does not change\n"
        "                     the picture\n"
        "  --projection KIND  parallel (the default), central or spherical: the last two\n"
        "                     look from an eye on the viewing direction\n"
        "  --eye-distance D   the eye's distance from the origin, above 1 (default 40)\n"
        "  --robust-axis      find phi and theta with atan2, so that every axis but\n"
        "                     P = Q turns: the same turn where the classic method\n"
        "                     works; an axis parallel to the x-y plane turns\n"
        "                     counter-clockwise seen from Q looking toward P\n"
        "  --help             this text\n"
        "  --version          the program's version\n"
        "\n"
        "Fields (lengths in units of space, angles in degrees; initial texts in brackets):\n";
    // Runs by index, because a point takes three entries of the table in one pass.
    for (size_t i = 0; i < kEditFields.size(); ++i) {
        const EditField& field = kEditFields[i];
        // The same test by which --set refuses a field, so the list does not offer a name that
        // --set would reject.
        if (!IsInputField(field.field)) continue;
        // A group marks the x entry of a point. Its y and z must be the next two entries of the
        // table, since they are read without a further check.
        if (field.group) {
            // x, y and z of one point on one line.
            const EditField& y = kEditFields[i + 1];
            const EditField& z = kEditFields[i + 2];
            // A negative width pads on the right. Three names of 7 with two spaces between them
            // make 23 characters, the width given to a single name below, so the meanings line up
            // in both kinds of row.
            help += QString("  %1 %2 %3  %4: x y z  [%5 %6 %7]\n")
                        .arg(QString(field.name), -7)
                        .arg(QString(y.name), -7)
                        .arg(QString(z.name), -7)
                        .arg(QString::fromUtf8(field.group))
                        .arg(field.initialText, y.initialText, z.initialText);
            // Together with the loop's own step this passes y and z: a point at index 0 is
            // followed by index 3.
            i += 2;
        } else {
            help += QString("  %1  %2  [%3]\n").arg(QString(field.name), -23).arg(MeaningOf(field), field.initialText);
        }
    }
    help += "  (EditY2, the top edge, is computed: one unit has the same length along both\n"
            "  picture axes. A turn is always one full turn in 100 steps of 3.6 degrees.)\n";
    help += "\n" + ExitStatusTable();
    return help;
}
