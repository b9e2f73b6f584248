// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A window's control as a test reaches it: by its object name.
#pragma once

#include <QObject>
#include <QString>

namespace fixtures {
// The child of `window` named `name`, of type T; a name that is not found ends the test.
template <class T>
T* named(const QObject* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    if (!found) qFatal("%s has no %s", qPrintable(window->objectName()), qPrintable(name));
    return found;
}
}  // namespace fixtures
