// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows executable as the system sees it: its version record (1, 0, 15), its
// icon, and the manifest that asks for per-monitor DPI awareness, the common controls'
// visual styles and the rights of whoever starts it.
#include <windows.h>

#include <QDir>
#include <QtTest>

namespace {
// Takes the path in STELLARO_EXE, switches it to backslash separators, and converts it to the wide
// string the Windows calls take.
std::wstring executable() { return QDir::toNativeSeparators(STELLARO_EXE).toStdWString(); }
}  // namespace

class TestExecutableWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void versionRecord();
    void icon();
    void manifest();
};

void TestExecutableWindows::versionRecord() {
    DWORD handle = 0;
    // A size of 0 means the executable has no version resource. The handle output is not used.
    const DWORD size = GetFileVersionInfoSizeW(executable().c_str(), &handle);
    QVERIFY(size > 0);
    QByteArray data(int(size), '\0');
    QVERIFY(GetFileVersionInfoW(executable().c_str(), 0, size, data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // Querying the root path "\\" gives the fixed-size version block.
    QVERIFY(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Major 1, minor 0, revision 15.
    QCOMPARE(HIWORD(fixed->dwFileVersionMS), 1);
    QCOMPARE(LOWORD(fixed->dwFileVersionMS), 0);
    // The low word of dwFileVersionLS is the fourth version field. The third field is not checked.
    QCOMPARE(LOWORD(fixed->dwFileVersionLS), 15);
    wchar_t* text = nullptr;
    // The string table is looked up under the language-and-code-page key 041004E4. A table stored
    // under any other key makes this query fail.
    QVERIFY(VerQueryValueW(data.data(), L"\\StringFileInfo\\041004E4\\ProductName",
                           reinterpret_cast<void**>(&text), &length));
    QCOMPARE(QString::fromWCharArray(text), QString("Stellaro"));
    QVERIFY(VerQueryValueW(data.data(), L"\\StringFileInfo\\041004E4\\FileVersion",
                           reinterpret_cast<void**>(&text), &length));
    // The version string is checked separately from the numeric fields and is zero-padded.
    QCOMPARE(QString::fromWCharArray(text), QString("1.00.0015"));
}

void TestExecutableWindows::icon() {
    // With index -1 and no output arrays, ExtractIconExW returns how many icons the file holds.
    QVERIFY(ExtractIconExW(executable().c_str(), -1, nullptr, nullptr, 0) >= 1);
}

void TestExecutableWindows::manifest() {
    // Loading the file as a data file maps its resources without running any of its code.
    const HMODULE module = LoadLibraryExW(executable().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    QVERIFY(module);
    // Resource type 24 is RT_MANIFEST, and ID 1 is the manifest the system reads when an
    // executable starts.
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    QVERIFY(found);
    const HGLOBAL loaded = LoadResource(module, found);
    const QByteArray manifest(static_cast<const char*>(LockResource(loaded)),
                              int(SizeofResource(module, found)));
    // The QByteArray has already copied the resource bytes, so unloading the module here leaves
    // the manifest readable.
    FreeLibrary(module);
    QVERIFY(manifest.contains("<dpiAwareness"));
    QVERIFY(manifest.contains("PerMonitorV2"));
    QVERIFY(manifest.contains("Microsoft.Windows.Common-Controls"));
    QVERIFY(manifest.contains("level=\"asInvoker\""));
}

QTEST_GUILESS_MAIN(TestExecutableWindows)
#include "test_executable_windows.moc"
