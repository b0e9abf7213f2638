#pragma once

#include <QObject>
#include <QString>
#include <map>

#include "rotaxis/engine/session.h"

class QAction;
class QKeySequence;
class QWidget;
class SessionModel;

// The actions that the session's table puts in one window's context menu,
// as that window's QActions, in the table's order with its lines and
// submenus: each named by its id, with its caption and keys, checked and
// enabled as the session says whenever that changes. Triggering one does it
// in the session; one that needs a dialog, a window or a file is asked of
// the desktop instead.
class SessionActions : public QObject {
    Q_OBJECT

public:
    SessionActions(SessionModel& model, rotaxis::ActionPlace place, QWidget& window);

    QAction* Action(const QString& id) const;
    // The enabled action of this place that the key triggers; null for none.
    QAction* EnabledActionFor(const QKeySequence& key) const;

signals:
    // An action that the desktop does itself was triggered.
    void frontEndRequested(const QString& id);

private:
    void ShowStates();

    SessionModel& model_;
    rotaxis::ActionPlace place_;
    std::map<QString, QAction*> actions_;
};
