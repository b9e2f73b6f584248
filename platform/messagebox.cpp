#include "platform/messagebox.h"

#include <QMessageBox>

namespace msgbox {
namespace {
Handler& handler() {
    static Handler h;
    return h;
}

// The program's texts break lines with CR alone. The box shows them as plain text with
// the breaks as line feeds: Qt takes a text that looks like markup for rich text, and
// rich text draws a CR as a blank.
QString plainLines(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QChar(13), QChar(10));
    return text;
}
}  // namespace

void setHandler(Handler h) { handler() = std::move(h); }

int show(const QString& text, int style, const QString& title, QWidget* parent) {
    if (handler()) return handler()(text, style, title);
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(plainLines(text));
    switch (style & 0x70) {
        case Critical: box.setIcon(QMessageBox::Critical); break;
        case Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Information: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
    }
    if ((style & 0x7) == YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::No ? No : Yes;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Ok;
}
}  // namespace msgbox
