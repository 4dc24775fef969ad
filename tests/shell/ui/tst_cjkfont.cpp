/*
 * Renders single characters in black on a 64×64 white image, using the default font at 40 pixels,
 * and compares the pictures. A character must differ from an empty render, and two different
 * characters must differ from each other.
 */
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QtTest>

// The Chinese interface needs a CJK font; without one Qt silently draws every character as the same box.
class TestCjkFont : public QObject {
    Q_OBJECT
    static QImage render(const QString &text) {
        QImage img(64, 64, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        QFont f;
        f.setPixelSize(40);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(img.rect(), Qt::AlignCenter, text);
        return img;
    }
private Q_SLOTS:
    void chineseGlyphsRender() {
        QVERIFY2(!QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty(), "no Chinese font installed");
        const QImage a = render(QString::fromUtf8("动"));
        const QImage b = render(QString::fromUtf8("作"));
        // An empty render is plain white, so a match here means nothing was drawn at all.
        QVERIFY(a != render(QString()));
        QVERIFY2(a != b, "two different characters render alike: boxes instead of glyphs");
    }
};

QTEST_MAIN(TestCjkFont)
#include "tst_cjkfont.moc"
