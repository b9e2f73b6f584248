// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes with the classic style values: an icon (16 critical, 48 exclamation,
// 64 information) plus the buttons (0 OK, 4 Yes/No); the answer is 1 for OK, 6 for Yes,
// 7 for No.
#pragma once

#include <QString>

class QWidget;

namespace msgbox {
// A box's icon and buttons, combined with |: Exclamation | YesNo is 52.
enum Style : int { Critical = 16, Exclamation = 48, Information = 64, YesNo = 4 };
constexpr Style operator|(Style a, Style b) {
    return static_cast<Style>(static_cast<int>(a) | static_cast<int>(b));
}
// The button that answered a box.
enum Answer : int { Ok = 1, Yes = 6, No = 7 };
}  // namespace msgbox

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box modally and returns the answer.
    virtual msgbox::Answer show(const QString& text, msgbox::Style style, const QString& title,
                                QWidget* parent = nullptr) = 0;
};

// The real boxes. A Yes/No box can be answered by its two buttons only.
class SystemMessageBoxes : public MessageBoxes {
public:
    msgbox::Answer show(const QString& text, msgbox::Style style, const QString& title,
                        QWidget* parent = nullptr) override;
};
