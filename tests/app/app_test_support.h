#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <memory>
#include <vector>

#include "control_panel.h"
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

inline std::vector<uint8_t> Snapshot(const rotaxis::Picture& picture) {
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < picture.Height(); ++y)
        bytes.insert(bytes.end(), picture.Row(y), picture.Row(y) + 3 * picture.Width());
    return bytes;
}

inline void UseApplicationName() { QApplication::setApplicationName("rotaxis"); }
