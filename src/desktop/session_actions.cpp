/*
 * Turns the rows of the session's action table that belong to one place into actions of a window,
 * and keeps them in step with that table. The constructor builds the actions and stores them by
 * id; ShowStates walks the table again and finds each one by that id. A trigger goes either to the
 * model or out as frontEndRequested, depending on who does the action.
 */
#include "session_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include "session_model.h"

using namespace rotaxis;

namespace {

// The object names of the submenus, by their captions.
QString SubmenuName(const std::string& caption) {
    if (caption == "Projection") return "ProjectionMenu";
    if (caption == "Line width") return "LineWidthMenu";
    if (caption == "Colours") return "PaletteMenu";
    // A submenu with another caption is still built, only without an object name.
    return {};
}

}  // namespace

SessionActions::SessionActions(SessionModel& model, ActionPlace place, QWidget& window)
    : QObject(&window), model_(model), place_(place) {
    // Each submenu with the group of its choices.
    std::map<std::string, std::pair<QMenu*, QActionGroup*>> submenus;
    for (const SessionAction& row : model.Session().Actions()) {
        if (row.place != place) continue;
        const QString id = QString::fromStdString(row.id);
        auto* action = new QAction(QString::fromStdString(row.caption), &window);
        action->setObjectName(id);
        // One text can list several keys. The portable form reads the same on each platform and in
        // each language.
        action->setShortcuts(
            QKeySequence::listFromString(QString::fromStdString(row.shortcut), QKeySequence::PortableText));
        action->setCheckable(row.checkable);
        // Copied, like the id, so that the lambda holds nothing of `row`, which lasts only for
        // this pass of the loop.
        const bool ownDoing = row.doer == ActionDoer::FrontEnd;
        connect(action, &QAction::triggered, this, [this, id, ownDoing] {
            if (ownDoing) {
                emit frontEndRequested(id);
                return;
            }
            model_.Trigger(id.toStdString());
            // A check that the session refused to change goes back.
            ShowStates();
        });
        actions_[id] = action;
        if (row.separatorBefore) {
            auto* line = new QAction(&window);
            line->setSeparator(true);
            window.addAction(line);
        }
        if (row.submenu.empty()) {
            window.addAction(action);
            continue;
        }
        // The first row of a submenu finds a null pair here and creates the menu, which so takes
        // its place in the window at that row. Later rows with the same caption join it, even if
        // other rows come between.
        auto& [submenu, choices] = submenus[row.submenu];
        if (!submenu) {
            submenu = new QMenu(QString::fromStdString(row.submenu), &window);
            submenu->setObjectName(SubmenuName(row.submenu));
            // Its choices exclude each other.
            choices = new QActionGroup(submenu);
            window.addAction(submenu->menuAction());
        }
        submenu->addAction(action);
        choices->addAction(action);
    }
    ShowStates();
    connect(&model, &SessionModel::actionsChanged, this, &SessionActions::ShowStates);
}

QAction* SessionActions::Action(const QString& id) const {
    const auto found = actions_.find(id);
    return found == actions_.end() ? nullptr : found->second;
}

QAction* SessionActions::EnabledActionFor(const QKeySequence& key) const {
    // The map is ordered by id, so of two enabled actions with the same key the lower id wins. A
    // disabled one is passed over and does not hide another.
    for (const auto& [id, action] : actions_)
        if (action->isEnabled() && action->shortcuts().contains(key)) return action;
    return nullptr;
}

void SessionActions::ShowStates() {
    for (const SessionAction& row : model_.Session().Actions()) {
        if (row.place != place_) continue;
        // at() throws for an id without an action, so the rows of this place must keep the ids
        // they had in the constructor.
        QAction* action = actions_.at(QString::fromStdString(row.id));
        action->setEnabled(row.enabled);
        // setChecked emits toggled but not triggered, so showing a state does not do the action
        // again.
        if (row.checkable) action->setChecked(row.checked);
    }
}
