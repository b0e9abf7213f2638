#include "command_line.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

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
    if (file.exists()) return !file.isDir() && ::access(name.constData(), W_OK) == 0;
    const QByteArray folder = QFile::encodeName(file.absolutePath());
    return ::access(folder.constData(), W_OK | X_OK) == 0;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        const QString text = QString::fromUtf8(bytes);
        // A name that is not UTF-8 would come back as another name.
        if (text.toUtf8() != bytes) {
            QString shown;
            for (const char c : bytes) {
                const auto byte = static_cast<unsigned char>(c);
                shown += byte >= 0x20 && byte < 0x7F ? QString(QChar(byte)) : QString("\\x%1").arg(byte, 2, 16, QChar('0'));
            }
            return Invalid(QString("'%1' is not UTF-8 text").arg(shown));
        }
        arguments << text;
    }
    return ParseCommandLine(arguments);
}

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    bool speedGiven = false;
    bool viewGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        if (option == "--help" || option == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        const bool takesValue = option == "--render" || option == "--set" || option == "--speed" ||
                                option == "--projection" || option == "--eye-distance";
        if (!takesValue) return Invalid(QString("unknown option '%1'").arg(option));
        if (i + 1 >= arguments.size()) return Invalid(QString("%1 needs a value").arg(option));
        const QString value = arguments[++i];
        if (option == "--render") {
            line.action = CommandLine::Action::Render;
            line.pictureFile = value;
        } else if (option == "--set") {
            const qsizetype equals = value.indexOf('=');
            if (equals < 0) return Invalid(QString("--set '%1' is not NAME=TEXT").arg(value));
            const QString name = value.left(equals);
            const std::optional<Field> field = FieldNamed(name);
            if (!field || !IsInputField(*field)) return Invalid(QString("--set: unknown field '%1'").arg(name));
            line.fieldTexts.append({*field, value.mid(equals + 1)});
        } else if (option == "--projection") {
            const QStringList kinds{"parallel", "central", "spherical"};
            if (!kinds.contains(value)) {
                return Invalid(QString("--projection '%1' is not parallel, central or spherical").arg(value));
            }
            line.projection = static_cast<rotaxis::Projection>(kinds.indexOf(value));
            viewGiven = true;
        } else if (option == "--eye-distance") {
            const EyeDistanceReading reading = ReadEyeDistance(value);
            if (!reading.problem.isEmpty()) return Invalid(QString("--eye-distance: %1").arg(reading.problem));
            line.eyeDistance = reading.distance;
            viewGiven = true;
        } else {
            bool isNumber = false;
            line.speed = value.toInt(&isNumber);
            if (!isNumber || line.speed < 1 || line.speed > 10) {
                return Invalid(QString("--speed '%1' is not a whole number from 1 to 10").arg(value));
            }
            speedGiven = true;
        }
    }
    if (line.action != CommandLine::Action::Render && (speedGiven || viewGiven || !line.fieldTexts.isEmpty())) {
        return Invalid("--set, --speed, --projection and --eye-distance go with --render FILE.png");
    }
    if (line.action == CommandLine::Action::Render && !CanWrite(line.pictureFile)) {
        return Invalid(QString("cannot write '%1'").arg(line.pictureFile));
    }
    return line;
}

EyeDistanceReading ReadEyeDistance(const QString& text) {
    bool isNumber = false;
    const double distance = text.trimmed().toDouble(&isNumber);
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

QString CommandLineHelp() {
    QString help =
        "Usage: rotaxis [--render FILE.png [--set NAME=TEXT]... [--speed N]\n"
        "                [--projection parallel|central|spherical] [--eye-distance D]]\n"
        "\n"
        "Without options, opens the control panel and the 3-D view.\n"
        "\n"
        "  --render FILE.png  play one Start as the Start button does, without any\n"
        "                     window and without waiting for the timer, and write the\n"
        "                     finished 500 x 500 picture\n"
        "  --set NAME=TEXT    first type TEXT into the edit field NAME (below); setting\n"
        "                     EditX1, EditX2 or EditY1 recomputes EditY2, as leaving\n"
        "                     the field does\n"
        "  --speed N          the speed track bar, 1 (fastest, the default) to 10; it\n"
        "                     does not change the picture\n"
        "  --projection KIND  parallel (the default), central or spherical: the last two\n"
        "                     look from an eye on the viewing direction\n"
        "  --eye-distance D   the eye's distance from the origin, above 1 (default 40)\n"
        "  --help             this text\n"
        "\n"
        "Fields:\n";
    for (const EditField& field : kEditFields) {
        if (!IsInputField(field.field)) continue;
        help += QString("  %1 %2 (initially %3)\n").arg(QString(field.name), -9).arg(field.meaning, field.initialText);
    }
    help += "\n" + ExitStatusTable();
    return help;
}
