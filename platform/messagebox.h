// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes with the classic style values: 16 critical + OK, 48 exclamation + OK,
// 52 exclamation + Yes/No, 64 information + OK, 68 information + Yes/No.
// The answer is 1 for OK, 6 for Yes, 7 for No.
#pragma once

#include <QString>

class QWidget;

namespace msgbox {
constexpr int Critical = 16, Exclamation = 48, Information = 64, YesNo = 4;
constexpr int Ok = 1, Yes = 6, No = 7;
}  // namespace msgbox

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box modally and returns the answer.
    virtual int show(const QString& text, int style, const QString& title,
                     QWidget* parent = nullptr) = 0;
};

// The real boxes. A Yes/No box can be answered by its two buttons only.
class SystemMessageBoxes : public MessageBoxes {
public:
    int show(const QString& text, int style, const QString& title,
             QWidget* parent = nullptr) override;
};
