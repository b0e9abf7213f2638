#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <memory>
#include <vector>

#include "control_panel.h"
#include "picture_bytes.h"
#include "rotaxis/draw3d.h"
#include "view_window.h"

// A fresh control panel whose faults are collected instead of shown.
struct PanelUnderTest {
    PanelUnderTest() : panel(std::make_unique<TControl_Panel>()) {
        panel->SetErrorReporter([this](const QString& message) { errors << ErrorBoxText(message); });
    }
    TControl_Panel& operator*() { return *panel; }
    TControl_Panel* operator->() { return panel.get(); }
    rotaxis::TDraw3D& View() { return panel->Draw3D()->Draw3D(); }
    QLineEdit* Field(const QString& name) { return panel->findChild<QLineEdit*>(name); }

    std::unique_ptr<TControl_Panel> panel;
    QStringList errors;
};

inline void UseApplicationName() { QApplication::setApplicationName("rotaxis"); }
