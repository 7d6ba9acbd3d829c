#pragma once

#include <QString>
#include <functional>

class QWidget;

// Every message box and file dialog of the program goes through here, so that
// a test can answer them without a window ever blocking.
namespace Dialogs {

enum class Kind { Information, Critical, Question, OpenFile, SaveFile, Directory };

struct Request {
    Kind kind;
    QString title;
    QString text; // message text, or the file dialog's start directory
    QString filter; // the file dialog's filter
};

// A question answers with a non-empty string for "确定"; a file dialog with
// the chosen path (empty: cancelled). Notices ignore the answer.
using Responder = std::function<QString(const Request &)>;

// Installs a responder for tests; an empty one restores the real dialogs.
void setResponder(Responder responder);

// Notices: modal to the application but shown without a nested event loop,
// so the caller goes on at once and timers keep running.
void information(QWidget *parent, const QString &title, const QString &text);
void critical(QWidget *parent, const QString &title, const QString &text);

// A question with the buttons "确定" and "取消"; true for "确定".
bool question(QWidget *parent, const QString &title, const QString &text);

QString openFileName(QWidget *parent, const QString &caption, const QString &dir = QString(),
                     const QString &filter = QString());
QString saveFileName(QWidget *parent, const QString &caption, const QString &dir = QString(),
                     const QString &filter = QString());
// An existing folder (empty: cancelled).
QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir = QString());

// Filters that list every file, also one without a dot in its name, which
// "*.*" hides outside Windows: "所有文件(*)" and the bare "*".
// Paths are shown in the platform's own form and read back from it.
QString shownPath(const QString &path);
QString typedPath(const QString &text);
// A path naming an existing plain file.
bool isFile(const QString &path);

QString allFilesFilter();
QString anyFileFilter();

} // namespace Dialogs

// The shared error box: a critical box without parent, titled "错误" unless a
// title is given.
void error_box(const QString &text, const QString &title = QString());
