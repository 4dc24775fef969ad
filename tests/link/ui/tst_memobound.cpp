// The debug memos stay bounded by characters when the board sends text that never breaks its line.
#include "link/ui/memobound.h"

#include <QPlainTextEdit>
#include <QtTest>

class TestMemoBound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bounded_data() {
        QTest::addColumn<bool>("lineBreaks");
        QTest::newRow("one endless line") << false;
        QTest::newRow("many lines") << true;
    }
    void bounded() {
        QFETCH(bool, lineBreaks);
        QPlainTextEdit memo;
        memo.setMaximumBlockCount(5000);
        MemoBound::install(&memo, 1000);
        QTextCursor end(memo.document());
        for (int i = 0; i < 200; ++i) {
            end.movePosition(QTextCursor::End);
            end.insertText(QString(40, QChar(u'a' + i % 26)) + (lineBreaks ? QStringLiteral("\n") : QString()));
            QVERIFY2(memo.document()->characterCount() <= 1000, qPrintable(QString::number(i)));
        }
        // The newest text stays.
        QVERIFY(memo.toPlainText().trimmed().endsWith(QString(40, QChar(u'a' + 199 % 26))));
        QVERIFY(memo.document()->characterCount() >= 500);
    }
};

QTEST_MAIN(TestMemoBound)
#include "tst_memobound.moc"
