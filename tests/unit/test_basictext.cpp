// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The BASIC text-file primitives: line ends, delimited fields, numbers, Windows-1252, and the
// line each read starts on.
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <QtTest>

#include "quiz/basictext.h"

using basic::TextReader;

namespace {
// Every result of repeated reads until one fails.
template <typename Read>
QStringList readAll(const QByteArray& bytes, Read read) {
    // The reader covers the whole byte array from its start, and each call to read advances it.
    TextReader in(bytes);
    QStringList out;
    // The cap of 100 reads ends the loop even if a read kept succeeding without using up input.
    // Every row in this file needs far fewer reads.
    for (int guard = 0; guard < 100; ++guard) {
        const auto value = read(in);
        // The first empty result stops the loop and is never recorded, so these lists show only
        // successful reads in order.
        if (!value) break;
        out << *value;
    }
    return out;
}
}  // namespace

// Each X_data and X pair is a Qt data-driven test. The _data slot declares columns and adds named
// rows, and QtTest runs X once per row, taking the columns with QFETCH.
class TestBasicText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readLine_data();
    void readLine();
    void readField_data();
    void readField();
    void readNumber_data();
    void readNumber();
    void failedNumberAtEndConsumesNothing();
    void lastNumberConsumesItsLineEnd_data();
    void lastNumberConsumesItsLineEnd();
    void numberFieldsAsWritten_data();
    void numberFieldsAsWritten();
    void linesOfTheReads_data();
    void linesOfTheReads();
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void everyByteRoundTrips();
    void everyByteAsTheSystemDecoderReadsIt();
    void numberLine_data();
    void numberLine();
    void textLine_data();
    void textLine();
    void leadingNumber_data();
    void leadingNumber();
};

void TestBasicText::readLine_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::addRow("cr alone") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::addRow("lf alone") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    // A last line with no line end is still returned whole.
    QTest::addRow("last line without end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    // Empty data gives no lines at all, while a single CRLF gives one empty line.
    QTest::addRow("empty data") << QByteArray() << QStringList{};
    QTest::addRow("one empty line") << QByteArray("\r\n") << QStringList{""};
    // The first CR ends an empty line and the CRLF ends a second one, so a CR is not merged with a
    // CRLF that follows it.
    QTest::addRow("cr then crlf is two lines") << QByteArray("\r\r\n") << QStringList{"", ""};
    // Only CR followed by LF is one line end. LF followed by CR counts as two, which leaves an
    // empty line between "a" and "b".
    QTest::addRow("lf cr is two line ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::addRow("empty lines between")
        << QByteArray("a\r\n\r\n\r\nb\r\n") << QStringList{"a", "", "", "b"};
    // A line is returned exactly as written, with no field splitting, unquoting or trimming.
    QTest::addRow("commas quotes blanks kept")
        << QByteArray("  Chi disse: \"Io sono la via\", e dove?  \r\n")
        << QStringList{"  Chi disse: \"Io sono la via\", e dove?  "};
    // Bytes are decoded as Windows-1252, where 0xE9 is é and 0x80 is €.
    QTest::addRow("windows-1252") << QByteArray("perch\xE9 \x80\r\n")
                                  << QStringList{QString::fromUtf8("perché €")};
}

void TestBasicText::readLine() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(readAll(bytes, [](TextReader& in) { return in.readLine(); }), lines);
}

void TestBasicText::readField_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fields");
    QTest::addRow("plain") << QByteArray("700\r\n") << QStringList{"700"};
    // Blanks and tabs around an unquoted field are trimmed, and the comma ends the field.
    QTest::addRow("blanks around")
        << QByteArray(" \t 700 \t ,abc\r\n") << QStringList{"700", "abc"};
    // A line end with no text before it gives an empty field. It is not skipped.
    QTest::addRow("empty line is an empty field")
        << QByteArray("\r\n 1 \r\n") << QStringList{"", "1"};
    QTest::addRow("blank line is an empty field") << QByteArray("   \r\nx") << QStringList{"", "x"};
    QTest::addRow("cr alone ends a field") << QByteArray("a\rb") << QStringList{"a", "b"};
    QTest::addRow("lf alone ends a field") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::addRow("empty between commas") << QByteArray("a,,b") << QStringList{"a", "", "b"};
    QTest::addRow("comma then line end") << QByteArray("a,\r\n") << QStringList{"a", ""};
    QTest::addRow("quoted keeps commas and blanks")
        << QByteArray("\" a, b \",next\r\n") << QStringList{" a, b ", "next"};
    // Once a quote closes, the text up to the next delimiter is dropped, so only the quoted part
    // is kept.
    QTest::addRow("after closing quote skipped to delimiter")
        << QByteArray("\"700\" junk,next\r\n") << QStringList{"700", "next"};
    // An unclosed quote ends at the line end, which is not part of the field. The next read starts
    // on the following line.
    QTest::addRow("unterminated quote stops at line end")
        << QByteArray("\"open\r\nx\r\n") << QStringList{"open", "x"};
    // A quote that does not open the field is kept as ordinary text.
    QTest::addRow("quote inside a field kept")
        << QByteArray("say \"hi\",x") << QStringList{"say \"hi\"", "x"};
    QTest::addRow("empty data") << QByteArray() << QStringList{};
    // Blanks after the last line end, with nothing after them, give no field. Compare "   \r\nx",
    // where the blank line counts as an empty field.
    QTest::addRow("blanks only at the end") << QByteArray("a\r\n  ") << QStringList{"a"};
}

void TestBasicText::readField() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fields);
    QCOMPARE(readAll(bytes, [](TextReader& in) { return in.readField(); }), fields);
}

void TestBasicText::readNumber_data() {
    // Each read's result, "x" for a failed read; reads go on past failures.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("results");
    // This is the form numberLine writes: a blank or minus sign, the digits, a blank, then CRLF.
    // The third read fails at the end of the data.
    QTest::addRow("printed form") << QByteArray(" 3 \r\n-5 \r\n") << QStringList{"3", "-5", "x"};
    QTest::addRow("line ends and blanks skipped")
        << QByteArray("\r\n\r\n \t 7") << QStringList{"7", "x"};
    QTest::addRow("commas on one line")
        << QByteArray("1, 2 ,3\r\n") << QStringList{"1", "2", "3", "x"};
    // Values must fit a qint16, so 32768 and -32769 fail. A leading plus and leading zeros are
    // accepted, and the seventh read fails at the end.
    QTest::addRow("range edges") << QByteArray("32767,-32768,32768,-32769,+5,007")
                                 << QStringList{"32767", "-32768", "x", "x", "5", "7", "x"};
    // Traced in order: 3.0, "1 2" with a blank inside, the empty field, "- 4" and the 20-digit
    // value all fail, as does abc. Then 4 is read, and a read at the end fails.
    QTest::addRow("not whole numbers") << QByteArray("3.0,1 2,,- 4,99999999999999999999,abc,4\r\n")
                                       << QStringList{"x", "x", "x", "x", "x", "x", "4", "x"};
    // A field that is not a number uses up only itself, so the next read still finds 3 on the
    // following line.
    QTest::addRow("bad line skips one field only")
        << QByteArray("1\r\nabc\r\n3\r\n") << QStringList{"1", "x", "3", "x"};
    QTest::addRow("empty data") << QByteArray() << QStringList{"x"};
}

void TestBasicText::readNumber() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, results);
    TextReader in(bytes);
    QStringList got;
    // The read count is fixed by the row, and a failure does not stop the loop, unlike readAll.
    for (int i = 0; i < results.size(); ++i) {
        const auto n = in.readNumber();
        got << (n ? QString::number(*n) : QStringLiteral("x"));
    }
    QCOMPARE(got, results);
    // Every row ends with a failed read, and the reader must by then stand at the end of the data.
    QVERIFY(in.atEnd());
}

void TestBasicText::failedNumberAtEndConsumesNothing() {
    // Only blank lines are left, so readNumber finds nothing. It must then leave the position
    // where it was, and both lines must still read back as written.
    TextReader in("\r\n  \r\n");
    QVERIFY(!in.readNumber());
    QCOMPARE(in.readLine().value_or("<none>"), QString(""));
    QCOMPARE(in.readLine().value_or("<none>"), QString("  "));
}

void TestBasicText::lastNumberConsumesItsLineEnd_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("crlf") << QByteArray(" 3 \r\nnext\r\n");
    QTest::addRow("cr") << QByteArray(" 3 \rnext\r");
    QTest::addRow("lf") << QByteArray(" 3 \nnext\n");
    QTest::addRow("after commas") << QByteArray("1,2, 3 \r\nnext\r\n");
}

// Reading the last number on a line also takes that line's end, whether CRLF, CR or LF. The
// following readLine must therefore give "next" and not an empty line.
void TestBasicText::lastNumberConsumesItsLineEnd() {
    QFETCH(QByteArray, bytes);
    TextReader in(bytes);
    std::optional<qint16> last;
    while (auto n = in.readNumber()) {
        last = n;
        // Stopping at 3 matters, because another readNumber would fail on "next" and use that
        // field up.
        if (*n == 3) break;
    }
    // -1 means no number was read at all.
    QCOMPARE(last.value_or(-1), 3);
    QCOMPARE(in.readLine().value_or("<none>"), QString("next"));
}

void TestBasicText::numberFieldsAsWritten_data() {
    // Each field's text and value ("x": not a number) until a read finds none.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("values");
    // The text keeps the trailing blank but not the leading one. For example, " 3 " gives the text
    // "3 " and the value 3.
    QTest::addRow("printed form") << QByteArray(" 3 \r\n-5 \r\n") << QStringList{"3 ", "-5 "}
                                  << QStringList{"3", "-5"};
    QTest::addRow("commas and words")
        << QByteArray("1, 2 ,due\r\n") << QStringList{"1", "2 ", "due"}
        << QStringList{"1", "2", "x"};
    // An empty field before a comma is still a field: its text is empty and it has no value.
    QTest::addRow("empty field before a comma")
        << QByteArray(",9") << QStringList{"", "9"} << QStringList{"x", "9"};
    // A tab does not split a field, so é, tab and 7 form one field, and that field is not a
    // number.
    QTest::addRow("windows-1252") << QByteArray("\xE9\t7") << QStringList{QString::fromUtf8("é\t7")}
                                  << QStringList{"x"};
}

void TestBasicText::numberFieldsAsWritten() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, values);
    TextReader in(bytes);
    QStringList gotTexts, gotValues;
    // The loop goes on through fields without a value and stops only when no field is found.
    while (const std::optional<basic::NumberField> field = in.readNumberField()) {
        gotTexts << field->text;
        gotValues << (field->value ? QString::number(*field->value) : QStringLiteral("x"));
    }
    QCOMPARE(gotTexts, texts);
    QCOMPARE(gotValues, values);
    QVERIFY(in.atEnd());
}

void TestBasicText::linesOfTheReads_data() {
    // Reads in turn ("l" a line, "f" a field, "n" a number field) and the line each one's
    // text starts on, 0 for a read that finds nothing.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reads");
    QTest::addColumn<QList<int>>("lines");
    QTest::addRow("crlf, cr and lf each end a line")
        << QByteArray("a\r\nb\rc\nd") << "llll" << QList<int>{1, 2, 3, 4};
    QTest::addRow("cr then crlf is two lines")
        << QByteArray("\r\r\nx") << "lll" << QList<int>{1, 2, 3};
    QTest::addRow("numbers after blank lines")
        << QByteArray("q\r\n\r\n \r\n 1 \r\n\n2") << "lnn" << QList<int>{1, 4, 6};
    QTest::addRow("numbers on one line")
        << QByteArray("1,2,\r\n3\r\nnext") << "nnnl" << QList<int>{1, 1, 2, 3};
    QTest::addRow("a line, a field, a number")
        << QByteArray("Record\r\n  700\r\n 3 \r\n") << "lfn" << QList<int>{1, 2, 3};
    QTest::addRow("a field that is not a number has its line")
        << QByteArray("x\r\ndue\r\n 3") << "lnn" << QList<int>{1, 2, 3};
    QTest::addRow("a number past the end leaves the lines as they were")
        << QByteArray("\r\n  \r\n") << "nll" << QList<int>{0, 1, 2};
}

void TestBasicText::linesOfTheReads() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reads);
    QFETCH(QList<int>, lines);
    TextReader in(bytes);
    QList<int> got;
    for (const QChar read : reads) {
        // "l" reads a line and "f" reads a field. Any other letter reads a number field.
        const bool found = read == u'l'   ? in.readLine().has_value()
                           : read == u'f' ? in.readField().has_value()
                                          : in.readNumberField().has_value();
        // lastReadLine is recorded only after a successful read. A failed read is written down as
        // 0.
        got << (found ? in.lastReadLine() : 0);
    }
    QCOMPARE(got, lines);
}

void TestBasicText::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // In this code page 0x80 is the euro sign, U+20AC.
    QTest::addRow("euro") << QByteArray("\x80") << QString(QChar(0x20AC));
    QTest::addRow("accents") << QByteArray("\xE0\xE8\xE9\xEC\xF2\xF9")
                             << QString::fromUtf8("àèéìòù");
    QTest::addRow("typographic quotes") << QByteArray("\x93\x94\x85") << QString::fromUtf8("“”…");
    // 0x81 has no character in the code page and decodes to U+0081, the code with the same value.
    QTest::addRow("unassigned byte") << QByteArray("\x81") << QString(QChar(0x81));
}

void TestBasicText::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(basic::decode1252(bytes), text);
}

void TestBasicText::encode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("ascii") << QString("Record: 700") << QByteArray("Record: 700");
    QTest::addRow("euro and accents")
        << QString::fromUtf8("€ perché") << QByteArray("\x80 perch\xE9");
    // Any character outside the code page is written as '?'.
    QTest::addRow("not in the code page") << QString::fromUtf8("Ā中") << QByteArray("??");
    // A character outside the 16-bit range is stored as a surrogate pair, and it becomes one '?',
    // not two.
    QTest::addRow("surrogate pair is one") << QString::fromUtf8("a😀b") << QByteArray("a?b");
    // A lone surrogate is also written as a single '?'.
    QTest::addRow("lone surrogate") << (QString("a") + QChar(0xD800) + "b") << QByteArray("a?b");
    // The control byte 0x1A is written as itself, not replaced.
    QTest::addRow("control 0x1A kept") << QString(QChar(0x1A)) << QByteArray("\x1A");
    // Empty text encodes to no bytes.
    QTest::addRow("empty") << QString() << QByteArray();
}

void TestBasicText::encode() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(basic::encode1252(text), bytes);
}

void TestBasicText::everyByteRoundTrips() {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    // Each of the 256 bytes must come back unchanged. This holds only if unassigned bytes such as
    // 0x81 encode back from U+0081.
    QCOMPARE(basic::encode1252(basic::decode1252(all)), all);
}

void TestBasicText::everyByteAsTheSystemDecoderReadsIt() {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
#ifdef Q_OS_WIN
    // The system's own converter of the code page.
    QString expected(256, QChar());
    QCOMPARE(MultiByteToWideChar(1252, 0, all.constData(), 256,
                                 reinterpret_cast<wchar_t*>(expected.data()), 256),
             256);
#else
    // The codec is looked up by name. If this Qt build has no such codec, isValid fails and the
    // test fails with it.
    QStringDecoder system("windows-1252");
    QVERIFY(system.isValid());
    const QString expected = system.decode(all);
#endif
    const QString decoded = basic::decode1252(all);
    QCOMPARE(decoded.size(), 256);
    // The check runs byte by byte, so a mismatch names the byte and both code points.
    for (int b = 0; b < 256; ++b)
        QVERIFY2(decoded.at(b) == expected.at(b),
                 qPrintable(QString::asprintf("byte 0x%02X: U+%04X, the system reads U+%04X", b,
                                              decoded.at(b).unicode(), expected.at(b).unicode())));
}

void TestBasicText::numberLine_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("bytes");
    // A value that is not negative gets a leading blank where a minus sign would go, and every
    // value is followed by a blank and CRLF.
    QTest::addRow("3") << 3 << QByteArray(" 3 \r\n");
    QTest::addRow("0") << 0 << QByteArray(" 0 \r\n");
    QTest::addRow("-5") << -5 << QByteArray("-5 \r\n");
    QTest::addRow("max") << 32767 << QByteArray(" 32767 \r\n");
    QTest::addRow("min") << -32768 << QByteArray("-32768 \r\n");
}

void TestBasicText::numberLine() {
    QFETCH(int, value);
    QFETCH(QByteArray, bytes);
    QCOMPARE(basic::numberLine(qint16(value)), bytes);
    // Reading back what numberLine wrote must give the same value and reach the end, so the
    // trailing blank and CRLF are used up as well.
    TextReader in(bytes);
    const auto read = in.readNumber();
    QVERIFY(read);
    QCOMPARE(int(*read), value);
    QVERIFY(in.atEnd());
}

void TestBasicText::textLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Empty text still gives a line end.
    QTest::addRow("empty") << QString() << QByteArray("\r\n");
    QTest::addRow("commas and quotes")
        << QString("Record: 700 Rossi, \"Gio\"") << QByteArray("Record: 700 Rossi, \"Gio\"\r\n");
    // ë is encoded as 0xEB, while 中 is outside the code page and becomes '?'.
    QTest::addRow("accents") << QString::fromUtf8("Zoë 中") << QByteArray("Zo\xEB ?\r\n");
}

void TestBasicText::textLine() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(basic::textLine(text), bytes);
}

void TestBasicText::leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // leadingNumber skips leading blanks and tabs and reads a number as far as it goes, ignoring
    // what follows. If text comes first, the result is 0.
    QTest::addRow("digits") << "700" << 700.0;
    QTest::addRow("blanks and rest") << " \t700 abc" << 700.0;
    QTest::addRow("words first") << "Record: 700" << 0.0;
    QTest::addRow("empty") << "" << 0.0;
    QTest::addRow("signs") << "-5" << -5.0;
    QTest::addRow("plus") << "+5" << 5.0;
    QTest::addRow("fraction") << "1.5x" << 1.5;
    QTest::addRow("fraction only") << ".5" << 0.5;
    // A trailing decimal point is accepted, so "5." reads as 5.
    QTest::addRow("trailing point") << "5." << 5.0;
    QTest::addRow("sign alone") << "-" << 0.0;
    // A blank between the sign and the digits means there is no number, giving 0.
    QTest::addRow("blank inside sign") << "- 5" << 0.0;
}

void TestBasicText::leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(basic::leadingNumber(text), value);
}

QTEST_GUILESS_MAIN(TestBasicText)
#include "test_basictext.moc"
