#pragma once

#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QTranslator>

// The two-language message catalogue and caption table. Texts live in Qt Linguist files (i18n/*.ts,
// id-based, compiled into the core); message "Key" has the id "msg.Key", caption "comp.Prop" the id
// "cap.comp.Prop". One instance per program, created at start-up and handed to whoever shows text.
class Messages : public QObject {
    Q_OBJECT
public:
    enum Language { Chinese = 0, English = 1 };
    Q_ENUM(Language)

    explicit Messages(QObject *parent = nullptr);
    ~Messages() override;

    // Start-up choice from the configured text: any text containing "English" (case-sensitive) is English.
    static Language languageFromConfig(const QString &configured);
    // The language at start: the stored one when config.ini holds one, else the system's (Chinese for a Chinese
    // system, English for any other).
    static Language languageAtStart(const QString &stored, const QLocale &system = QLocale::system());
    static QString configName(Language lang) { return lang == English ? QStringLiteral("English") : QStringLiteral("Chinese"); }

    Language language() const { return m_language; }
    // Selects the language. With install = true the translator also goes to the application, so that
    // widgets receive QEvent::LanguageChange.
    bool setLanguage(Language lang, bool install = true);

    // GetText: the catalogue text of key in the current language; the empty text for an unknown key.
    QString GetText(const QString &key) const;
    QString text(const QString &key) const { return GetText(key); }
    // A text of the window's own beyond the catalogue (id "win.Key"): status, hints, key names.
    QString windowText(const QString &key) const { return lookup(QStringLiteral("win.") + key); }
    // The caption of "component.Property" in the current language; a null string for a path not in the table.
    QString caption(const QString &path) const;

    static const QStringList &messageKeys();
    // Keys of the workbench's own additions (undo, easing, motion view, verify); GetText knows them too.
    static const QStringList &extraKeys();
    static const QStringList &captionPaths();

Q_SIGNALS:
    void languageChanged(Messages::Language lang);

private:
    QString lookup(const QString &id) const;

    Language m_language = Chinese;
    QTranslator m_translator;
    bool m_installed = false;
};
