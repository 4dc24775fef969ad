// Walks the real window in each language and fails on every text that belongs to the other one: widget texts,
// titles, placeholders, tooltips, combo items, headers, tab texts, menus and actions, the file dialogs' filters
// and the whole compiled catalogue. A second walk asks every visible button with a text for a tooltip.
#include "app/tmain.h"
#include "posing/ui/robotprofiledialog.h"
#include "shell/messages.h"
#include "shell/profilefile.h"
#include "shell/ui/mainmenu.h"
#include "shell/ui/promptpanel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Data the user, the system or the board made, not the program's wording; walked past with everything in them.
// The cells of the grids and lists (board files, command rows, cloud entries, the profile's channel names) and
// the memos' contents are data too: the walk reads only the views' headers and the editors' placeholders.
const QStringList kDataObjects = {
    QStringLiteral("edityunname"),        // the cloud user's own name
    QStringLiteral("ComboBoxDeviceName"), // the system's serial device names
    QStringLiteral("Text1"),              // the About box's first line: the window caption with the open file name
};

// A text seen on screen, with the object path it was found at.
struct Seen {
    QString where;
    QString text;
};

QString nameOf(const QObject *o) {
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

QString pathOf(const QObject *o) {
    QStringList parts;
    for (; o; o = o->parent())
        parts.prepend(nameOf(o));
    return parts.join(QLatin1Char('/'));
}

bool isData(const QObject *o) {
    for (; o; o = o->parent())
        if (kDataObjects.contains(o->objectName()))
            return true;
    return false;
}

bool hasCjk(const QString &text) {
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303f) || (u >= 0x3400 && u <= 0x4dbf) || (u >= 0x4e00 && u <= 0x9fff) ||
            (u >= 0xf900 && u <= 0xfaff) || (u >= 0xff00 && u <= 0xffef))
            return true;
    }
    return false;
}

// The compiled catalogue as the program ships it, one translator per language, with every id of the sources.
struct Catalogue {
    QStringList ids;
    QTranslator zh, en;

    static QStringList idsOf(const QString &tsPath) {
        QFile f(tsPath);
        QStringList ids;
        if (!f.open(QIODevice::ReadOnly))
            return ids;
        QXmlStreamReader xml(&f);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("message"))
                ids << xml.attributes().value(QLatin1String("id")).toString();
        return ids;
    }
    QString text(const QTranslator &t, const QString &id) const { return t.translate(nullptr, id.toLatin1().constData()); }
    // English texts of the ids whose Chinese differs: seen in the Chinese window, they are untranslated.
    QHash<QString, QString> englishOnly() const {
        QHash<QString, QString> out;
        for (const QString &id : ids) {
            const QString e = text(en, id), z = text(zh, id);
            if (e != z && !e.trimmed().isEmpty())
                out.insert(e.trimmed(), id);
        }
        return out;
    }
};

} // namespace

class TestLanguageWalk : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Catalogue m_catalogue;

    QString configPath() const { return m_dir.filePath(QStringLiteral("config.ini")); }

    // Every text of a widget tree: its own properties, items, headers, menus and actions.
    static void collect(QObject *root, QList<Seen> &out) {
        QSet<QObject *> visited;
        collect(root, out, visited);
    }
    // Menus reached through buttons and actions are walked once: a menu's own action leads back to it.
    static void collect(QObject *root, QList<Seen> &out, QSet<QObject *> &visited) {
        QList<QObject *> objects;
        for (QObject *o : QList<QObject *>{root} + root->findChildren<QObject *>())
            if (!visited.contains(o)) {
                visited.insert(o);
                objects << o;
            }
        const auto add = [&out](const QObject *o, const QString &what, const QString &text) {
            if (!text.trimmed().isEmpty())
                out.append({pathOf(o) + QLatin1Char('.') + what, text});
        };
        for (QObject *o : objects) {
            if (isData(o))
                continue;
            if (auto *w = qobject_cast<QWidget *>(o)) {
                add(o, QStringLiteral("windowTitle"), w->windowTitle());
                add(o, QStringLiteral("toolTip"), w->toolTip());
                add(o, QStringLiteral("statusTip"), w->statusTip());
                add(o, QStringLiteral("whatsThis"), w->whatsThis());
                add(o, QStringLiteral("accessibleName"), w->accessibleName());
                add(o, QStringLiteral("accessibleDescription"), w->accessibleDescription());
                for (QAction *a : w->actions())
                    add(a, QStringLiteral("text"), a->text());
            }
            if (auto *b = qobject_cast<QAbstractButton *>(o))
                add(o, QStringLiteral("text"), b->text());
            if (auto *b = qobject_cast<QPushButton *>(o); b && b->menu())
                collect(b->menu(), out, visited);
            if (auto *b = qobject_cast<QToolButton *>(o); b && b->menu())
                collect(b->menu(), out, visited);
            if (auto *l = qobject_cast<QLabel *>(o))
                add(o, QStringLiteral("text"), l->text());
            if (auto *e = qobject_cast<QLineEdit *>(o)) {
                add(o, QStringLiteral("text"), e->text());
                add(o, QStringLiteral("placeholderText"), e->placeholderText());
            }
            if (auto *e = qobject_cast<QPlainTextEdit *>(o))
                add(o, QStringLiteral("placeholderText"), e->placeholderText());
            if (auto *e = qobject_cast<QTextEdit *>(o))
                add(o, QStringLiteral("placeholderText"), e->placeholderText());
            if (auto *c = qobject_cast<QComboBox *>(o))
                for (int i = 0; i < c->count(); ++i) {
                    add(o, QStringLiteral("item%1").arg(i), c->itemText(i));
                    add(o, QStringLiteral("item%1.toolTip").arg(i), c->itemData(i, Qt::ToolTipRole).toString());
                }
            if (auto *t = qobject_cast<QTabWidget *>(o))
                for (int i = 0; i < t->count(); ++i) {
                    add(o, QStringLiteral("tab%1").arg(i), t->tabText(i));
                    add(o, QStringLiteral("tab%1.toolTip").arg(i), t->tabToolTip(i));
                }
            if (auto *g = qobject_cast<QGroupBox *>(o))
                add(o, QStringLiteral("title"), g->title());
            if (auto *s = qobject_cast<QSpinBox *>(o)) {
                add(o, QStringLiteral("prefix"), s->prefix());
                add(o, QStringLiteral("suffix"), s->suffix());
            }
            if (auto *s = qobject_cast<QDoubleSpinBox *>(o)) {
                add(o, QStringLiteral("prefix"), s->prefix());
                add(o, QStringLiteral("suffix"), s->suffix());
            }
            if (auto *s = qobject_cast<QAbstractSpinBox *>(o))
                add(o, QStringLiteral("specialValueText"), s->specialValueText());
            if (auto *v = qobject_cast<QAbstractItemView *>(o); v && v->model()) {
                const QAbstractItemModel *m = v->model();
                for (int c = 0; c < m->columnCount(); ++c)
                    for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
                        add(o, QStringLiteral("header%1.%2").arg(c).arg(role),
                            m->headerData(c, Qt::Horizontal, role).toString());
            }
            if (auto *m = qobject_cast<QMenu *>(o))
                add(o, QStringLiteral("title"), m->title());
            if (auto *a = qobject_cast<QAction *>(o)) {
                add(o, QStringLiteral("text"), a->text());
                add(o, QStringLiteral("toolTip"), a->toolTip());
                add(o, QStringLiteral("statusTip"), a->statusTip());
                if (a->menu())
                    collect(a->menu(), out, visited);
            }
        }
    }

    // The texts that belong to the other language, one line each ("path: text").
    QStringList wrongTexts(const QList<Seen> &seen, Messages::Language lang) const {
        QStringList wrong;
        const QHash<QString, QString> english = m_catalogue.englishOnly();
        for (const Seen &s : seen) {
            QString plain = s.text;
            plain.remove(QLatin1Char('&'));
            if (lang == Messages::English && hasCjk(s.text))
                wrong << s.where + QStringLiteral(": ") + s.text;
            else if (lang == Messages::Chinese && (english.contains(s.text.trimmed()) || english.contains(plain.trimmed())))
                wrong << s.where + QStringLiteral(": ") + s.text + QStringLiteral(" (English of ") +
                             english.value(english.contains(s.text.trimmed()) ? s.text.trimmed() : plain.trimmed()) +
                             QLatin1Char(')');
        }
        return wrong;
    }

    // Runs trigger, and inspect on the dialog it opens; the dialog is closed after. False when none opened.
    static bool onDialog(const std::function<void()> &trigger, const std::function<void(QWidget *)> &inspect) {
        bool seen = false;
        QSet<QWidget *> before;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible())
                before.insert(top);
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The program's dialogs are modeless: the one the trigger brought up.
            QWidget *modal = QApplication::activeModalWidget();
            for (QWidget *top : QApplication::topLevelWidgets())
                if (!modal && top->isVisible() && qobject_cast<QDialog *>(top) && !before.contains(top))
                    modal = top;
            if (!modal)
                return;
            poll.stop();
            seen = true;
            inspect(modal);
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
            else
                modal->close();
        });
        poll.start();
        trigger();
        QDeadlineTimer deadline(5000);
        while (!seen && !deadline.hasExpired())
            QTest::qWait(10);
        poll.stop();
        return seen;
    }

    // Every text the window shows in its current language: the window with its floating panels, every tab
    // (the cloud tab forced), the update panel, the robot profile dialog, the About box and the file dialogs.
    void walkWindow(Tmain &w, QList<Seen> &seen, QStringList &missingTips) {
        w.cloudTab();
        MainMenu *menu = w.menu();
        for (QAction *a : {menu->Menusetting, menu->Menups2, menu->Menunrf24l01, menu->Menumpu6050})
            a->trigger();
        // The update panel, the command list's text editor and the servo panel's layout editing with its
        // visibility boxes: each shown as its menu entry or button would.
        for (const char *name : {"Upgrade", "Rectanglecmd"}) {
            QWidget *part = w.findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(part, name);
            part->show();
        }
        QAction *layoutEdit = w.findChild<QAction *>(QStringLiteral("Menu2_Move"));
        QVERIFY(layoutEdit);
        layoutEdit->trigger();
        menu->action(QStringLiteral("MenuRobotProfile"))->trigger();
        auto *profile = w.findChild<RobotProfileDialog *>();
        QVERIFY(profile);
        QTRY_VERIFY(profile->isVisible());

        // Buttons: every tab in turn, so that each tab's buttons are visible once.
        for (int i = 0; i < w.TabControl1()->count(); ++i) {
            w.TabControl1()->setCurrentIndex(i);
            QCoreApplication::processEvents();
            untippedButtons(&w, missingTips);
        }
        collect(&w, seen);

        // The file dialogs of the robot profile, then the dialog itself closed.
        auto *load = profile->findChild<QPushButton *>(QStringLiteral("ButtonProfileLoad"));
        QVERIFY(load);
        QVERIFY2(onDialog([load] { load->click(); },
                         [&seen](QWidget *d) { fileDialogTexts(d, QStringLiteral("ButtonProfileLoad"), seen); }),
                 "the robot profile's load dialog did not open");
        profile->reject();
        QTRY_VERIFY(!w.findChild<RobotProfileDialog *>());

        // The action files' dialogs: Open, Save As and the two imports.
        for (const char *name : {"Menuopen", "Menusaveas", "Menuinputtxtxd", "Menuinputtxtwz"}) {
            QAction *a = w.findChild<QAction *>(QLatin1String(name));
            QVERIFY2(a, name);
            const bool opened = onDialog([a] { a->trigger(); }, [&seen, name](QWidget *d) {
                fileDialogTexts(d, QLatin1String(name), seen);
            });
            QVERIFY2(opened, name);
        }

        // The About box.
        QVERIFY(onDialog([&w] { w.MenuaboutClick(); }, [&seen, &missingTips](QWidget *about) {
            collect(about, seen);
            untippedButtons(about, missingTips);
        }));

        // The prompt panel's two kinds of question.
        w.prompt()->ask(0, PromptKind::Confirm, w.messages().GetText(QStringLiteral("DeleteIt")));
        QTRY_VERIFY(w.prompt()->isVisible());
        untippedButtons(w.prompt(), missingTips);
        collect(w.prompt(), seen);
        w.prompt()->closeshowtip();
        w.prompt()->askSaveChanges(w.messages().GetText(QStringLiteral("SaveChanges")),
                                   w.messages().GetText(QStringLiteral("SaveChangesSave")),
                                   w.messages().GetText(QStringLiteral("SaveChangesDiscard")), [] {}, [] {});
        QTRY_VERIFY(w.prompt()->isVisible());
        untippedButtons(w.prompt(), missingTips);
        collect(w.prompt(), seen);
        w.prompt()->closeshowtip();
    }

    // What the program gives a file dialog: its title and its filters. The dialog's own labels ("Look in:",
    // "Name", "Size"...) are the toolkit's stock texts, which the program does not translate.
    static void fileDialogTexts(QWidget *dialog, const QString &opener, QList<Seen> &seen) {
        auto *f = qobject_cast<QFileDialog *>(dialog);
        QVERIFY2(f, qPrintable(opener + QStringLiteral(" opened no file dialog")));
        seen.append({opener + QStringLiteral(">QFileDialog.windowTitle"), f->windowTitle()});
        for (const QString &filter : f->nameFilters())
            seen.append({opener + QStringLiteral(">QFileDialog.nameFilter"), filter});
    }

    // Visible buttons with a text and no tooltip, by object path.
    static void untippedButtons(QWidget *root, QStringList &missing) {
        for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
            if (b->isVisible() && !b->text().trimmed().isEmpty() && b->toolTip().trimmed().isEmpty() &&
                !missing.contains(pathOf(b)))
                missing << pathOf(b);
    }

private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        const QString i18n = qEnvironmentVariable("ZELTRIX_SOURCE_DIR") + QStringLiteral("/i18n/");
        m_catalogue.ids = Catalogue::idsOf(i18n + QStringLiteral("zeltrix_en.ts"));
        QVERIFY(!m_catalogue.ids.isEmpty());
        QCOMPARE(QSet<QString>(m_catalogue.ids.cbegin(), m_catalogue.ids.cend()),
                 [&] {
                     const QStringList zh = Catalogue::idsOf(i18n + QStringLiteral("zeltrix_zh.ts"));
                     return QSet<QString>(zh.cbegin(), zh.cend());
                 }());
        QVERIFY(m_catalogue.zh.load(QStringLiteral(":/i18n/zeltrix_zh.qm")));
        QVERIFY(m_catalogue.en.load(QStringLiteral(":/i18n/zeltrix_en.qm")));
    }

    // Every entry of the catalogue in both languages: English without Chinese characters, Chinese not left
    // in English. The language menu's own names stay in their own language by design.
    void catalogue() {
        QStringList wrong;
        QList<Seen> zh, en;
        for (const QString &id : std::as_const(m_catalogue.ids)) {
            QVERIFY2(!m_catalogue.text(m_catalogue.en, id).isEmpty(), qPrintable(id));
            QVERIFY2(!m_catalogue.text(m_catalogue.zh, id).isEmpty(), qPrintable(id));
            if (id == QLatin1String("cap.MenuChinese.Text") || id == QLatin1String("cap.MenuEnglish.Text"))
                continue;
            en.append({id, m_catalogue.text(m_catalogue.en, id)});
            zh.append({id, m_catalogue.text(m_catalogue.zh, id)});
        }
        wrong << wrongTexts(en, Messages::English) << wrongTexts(zh, Messages::Chinese);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

    void window_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<int>>("switches");
        QTest::newRow("starts in Chinese") << "Chinese" << QList<int>{};
        QTest::newRow("starts in English") << "English" << QList<int>{};
        QTest::newRow("switched to English") << "Chinese" << QList<int>{Messages::English};
        QTest::newRow("switched to English and back")
            << "Chinese" << QList<int>{Messages::English, Messages::Chinese};
    }
    void window() {
        QFETCH(QString, stored);
        QFETCH(QList<int>, switches);
        QFile::remove(configPath());
        QVERIFY(ProfileFile(configPath()).writeStrings(QStringLiteral("Config"), {{QStringLiteral("Lang"), stored}}));
        Messages messages;
        Tmain w(messages, configPath());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int lang : switches)
            (lang == Messages::English ? w.menu()->MenuEnglish : w.menu()->MenuChinese)->trigger();
        const auto lang = messages.language();

        QList<Seen> seen;
        QStringList missingTips;
        walkWindow(w, seen, missingTips);
        if (QTest::currentTestFailed())
            return;
        // The language menu names each language in its own words.
        seen.erase(std::remove_if(seen.begin(), seen.end(),
                                  [](const Seen &s) { return s.where.contains(QLatin1String("/MenuChinese.")); }),
                   seen.end());
        // The walk reached every part it is meant to.
        for (const char *part : {"/Menumpu6050.text", "/qingjiaosetting/LabelTolerance.text", "/Tabyun/",
                                 "/Upgrade/", "/RobotProfileDialog/", "/TfrmAbout/", "/CheckBoxS32.toolTip",
                                 "/Rectanglecmd/", "/retangletip/", "Menuopen>QFileDialog.nameFilter",
                                 "Menusaveas>QFileDialog.nameFilter", "Menuinputtxtxd>QFileDialog.nameFilter",
                                 "ButtonProfileLoad>QFileDialog.nameFilter"})
            QVERIFY2(std::any_of(seen.cbegin(), seen.cend(),
                                 [part](const Seen &s) { return s.where.contains(QLatin1String(part)); }),
                     part);
        const QStringList wrong = wrongTexts(seen, lang);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("texts of the other language:\n") + wrong.join('\n')));
        QVERIFY2(missingTips.isEmpty(),
                 qPrintable(QStringLiteral("buttons without a tooltip:\n") + missingTips.join('\n')));
    }
};

QTEST_MAIN(TestLanguageWalk)
#include "tst_languagewalk.moc"
