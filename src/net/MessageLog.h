#pragma once

#include <QString>

class QTextEdit;

// The message areas of the network sub-tabs: one HTML paragraph per event,
// bounded so that a peer streaming for hours neither eats memory nor makes
// each append slower. The oldest paragraphs go first.
namespace MessageLog {

const int kMaxParagraphs = 5000;
const int kMaxCharacters = 1000000;

enum class Scroll {
    None, // state notices
    After, // clients coming and going
    BeforeAndAfter // data lines
};

// Sets the bounds and turns off the undo history (a log is never undone).
void prepare(QTextEdit *view);

void append(QTextEdit *view, const QString &html, Scroll scroll);

} // namespace MessageLog
