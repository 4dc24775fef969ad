/*
 * Checks the bilingual text tables behind Messages: the sizes of the key and caption tables, that
 * every key and caption resolves in both languages, a few exact lookups, and how
 * languageFromConfig picks the starting language. A fresh Messages starts in Chinese, which
 * texts() relies on when it compares before any setLanguage call. An unknown message key yields an
 * empty but non-null string in both languages.
 */
#include "shell/messages.h"

#include <QtTest>

class TestMessages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableSizes() {
        // Fixed counts: adding or removing a message key or caption path means updating these
        // numbers.
        QCOMPARE(Messages::messageKeys().size(), 102);
        QCOMPARE(Messages::captionPaths().size(), 155);
    }

    void everyKeyHasBothLanguages() {
        Messages m;
        for (const QString &k : Messages::messageKeys() + Messages::extraKeys()) {
            m.setLanguage(Messages::Chinese, false);
            const QString zh = m.GetText(k);
            m.setLanguage(Messages::English, false);
            const QString en = m.GetText(k);
            // A text counts as present only if it is non-empty and does not begin with "msg." (for
            // captions, "cap.").
            QVERIFY2(!zh.isEmpty() && !zh.startsWith("msg."), qPrintable(k));
            QVERIFY2(!en.isEmpty() && !en.startsWith("msg."), qPrintable(k));
        }
        for (const QString &p : Messages::captionPaths()) {
            // Captions are checked only in English, the language the key loop leaves set.
            QVERIFY2(!m.caption(p).isEmpty() && !m.caption(p).startsWith("cap."), qPrintable(p));
        }
    }

    void texts_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("zh");
        QTest::addColumn<QString>("en");
        QTest::newRow("AGF") << "AGF" << QString::fromUtf8("动作组执行完毕") << "Action group has finished running";
        QTest::newRow("DownOKtis") << "DownOKtis" << QString::fromUtf8("下载完毕") << "Download Success";
        QTest::newRow("UpOKRboot") << "UpOKRboot" << QString::fromUtf8("更新完毕！点击确定立即重启生效")
                                   << "Upgrade was successful, click OK to restart.";
        // Lookups are exact and case-sensitive: an unknown key, a key in the wrong case, and a
        // caption path given as a key all yield "" in both languages.
        QTest::newRow("unknown") << "NoSuchKey" << "" << "";
        QTest::newRow("case matters") << "listisempty" << "" << "";
        QTest::newRow("caption path is not a message") << "btnplay.Text" << "" << "";
    }
    void texts() {
        QFETCH(QString, key);
        QFETCH(QString, zh);
        QFETCH(QString, en);
        Messages m;
        QCOMPARE(m.GetText(key), zh);
        // GetText never returns a null string here, even for a key it does not know.
        QVERIFY(!m.GetText(key).isNull());
        m.setLanguage(Messages::English, false);
        QCOMPARE(m.GetText(key), en);
        m.setLanguage(Messages::Chinese, false);
        QCOMPARE(m.GetText(key), zh);
    }

    void captions() {
        Messages m;
        QCOMPARE(m.caption("Tabyun.Text"), QString::fromUtf8("云存储"));
        m.setLanguage(Messages::English, false);
        QCOMPARE(m.caption("Tabyun.Text"), QString("Cloud"));
        QCOMPARE(m.caption("MenuChinese.Text"), QString::fromUtf8("中文"));
        // A null QString, unlike the empty but non-null result GetText gives for an unknown key.
        QVERIFY(m.caption("Servo1.ServoCaption").isNull());
    }

    void startupChoice_data() {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<int>("expected");
        // English is chosen only when the setting contains "English" in exactly that case,
        // anywhere in the text; null, empty, lower-case or other text gives Chinese.
        QTest::newRow("missing") << QString() << int(Messages::Chinese);
        QTest::newRow("empty") << "" << int(Messages::Chinese);
        QTest::newRow("English") << "English" << int(Messages::English);
        QTest::newRow("lower case") << "english" << int(Messages::Chinese);
        QTest::newRow("inside") << "xxEnglishyy" << int(Messages::English);
        QTest::newRow("Chinese") << "Chinese" << int(Messages::Chinese);
    }
    void startupChoice() {
        QFETCH(QString, configured);
        QFETCH(int, expected);
        QCOMPARE(int(Messages::languageFromConfig(configured)), expected);
    }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
