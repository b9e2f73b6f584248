// The new record dialog: the player types a name, OK stores the record.
#pragma once

#include <QDialog>

#include "ui/common/vbcontrols.h"

class QLineEdit;
class QPushButton;

class Dialog : public QDialog {
    Q_OBJECT
public:
    // recordLabel: the main window's record label, which OK updates and shows.
    Dialog(QWidget* mainWindow, VbLabel* recordLabel);

    void OKButton_Click();

    QLineEdit* Text1 = nullptr;
    QPushButton* OKButton = nullptr;
    VbLabel* Label2 = nullptr;
    VbLabel* Label1 = nullptr;
    VbShape* Shape1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    VbLabel* recordLabel_;
};
