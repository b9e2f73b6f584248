// Message boxes with the classic style values: 16 critical + OK, 48 exclamation + OK,
// 52 exclamation + Yes/No, 64 information + OK, 68 information + Yes/No.
// The answer is 1 for OK, 6 for Yes, 7 for No.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace msgbox {
constexpr int Critical = 16, Exclamation = 48, Information = 64, YesNo = 4;
constexpr int Ok = 1, Yes = 6, No = 7;

int show(const QString& text, int style, const QString& title, QWidget* parent = nullptr);

// Tests answer message boxes themselves; a null handler restores the real boxes.
using Handler = std::function<int(const QString& text, int style, const QString& title)>;
void setHandler(Handler handler);
}  // namespace msgbox
