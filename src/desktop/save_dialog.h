#pragma once

#include <QStandardPaths>
#include <QString>
#include <optional>
#include <vector>

class QWidget;

// A type of file a save dialog offers: "PNG pictures" and "png".
struct SaveType {
    QString label;
    QString extension;  // lower case, without the dot
};

struct SaveChoice {
    QString path;     // the name that will be written, extension included
    size_t type = 0;  // the index of the type chosen in the dialog
};

// Asks where to save, offering `types` (the first one chosen at first) and
// suggesting `suggested`. The name is settled first, the chosen type's
// extension added where the typed name has none of the types', and only then
// is the user asked whether to replace a file of that very name; No goes
// back to the dialog. Nothing when the dialog is cancelled.
std::optional<SaveChoice> AskSaveName(QWidget* parent, const QString& title, const QString& suggested,
                                      const std::vector<SaveType>& types);

// The folder a dialog starts in: the user's folder of that kind (Documents,
// Pictures), or the home folder where there is none, so that the name it
// suggests can be written as it stands.
QString StartingFolder(QStandardPaths::StandardLocation kind);
