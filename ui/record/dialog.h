// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The new record dialog: the player types a name and confirms it with OK.
#pragma once

#include <QDialog>
#include <functional>

#include "ui/common/twipscontrols.h"

class QLineEdit;
class QPushButton;

class Dialog : public QDialog {
    Q_OBJECT
public:
    explicit Dialog(QWidget* mainWindow);

    // OK hands the typed name on, then closes the dialog. Closing it any other way
    // hands nothing on.
    std::function<void(const QString& name)> onOK;
    void OKButton_Click();

    QLineEdit* Text1 = nullptr;
    QPushButton* OKButton = nullptr;
    CaptionLabel* Label2 = nullptr;
    CaptionLabel* Label1 = nullptr;
    RoundedShape* Shape1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
