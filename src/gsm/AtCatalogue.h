#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// What the explanation pane shows for a command: a title, a sample of the
// modem's answer (may be empty) and an explanation, in UTF-8. The title and
// the explanation (with its optional second part) are the untranslated
// source strings of the translation context "MainWindow"; text() looks them
// up at the moment of use. The sample is what the modem says, never
// translated.
struct CommandInfo {
    const char *title;
    const char *sample;
    const char *explanation;
    const char *explanationMore = nullptr;

    QString titleText() const { return text(title); }
    QString sampleText() const { return QString::fromUtf8(sample); }
    QString explanationText() const { return text(explanation) + text(explanationMore); }
    static QString text(const char *source);
};

// A fixed command of the GSM tab: the button that sends it, the exact bytes
// (an ASCII command ending in one carriage return) and its explanation.
struct AtEntry {
    const char *button; // object name of the push button
    QByteArray command;
    CommandInfo info;
};

// The seventeen fixed commands, in the order of the tab's buttons.
const QVector<AtEntry> &atCatalogue();
// The entry sent by the button of that object name, or nullptr.
const AtEntry *atEntry(const QString &button);

// The explanations of the commands built from the user's input.
const CommandInfo &dialInfo();
const CommandInfo &readSmsInfo();
const CommandInfo &sendSmsInfo();
