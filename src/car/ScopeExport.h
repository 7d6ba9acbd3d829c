#pragma once

#include "ScopeCsv.h"

#include <QObject>
#include <QPointer>
#include <atomic>

class QProgressDialog;
class QThread;
class QTimer;
class QWidget;

// Writes a copy of oscilloscope samples to a CSV file on a worker thread,
// so that a whole store (a million rows) never stops the window. A progress
// dialog shows how far it got and can cancel; the file is written through a
// QSaveFile, so a cancelled or failed export leaves no file behind and an
// existing file stays as it was.
class ScopeExport : public QObject {
    Q_OBJECT
public:
    explicit ScopeExport(QWidget *parent);
    ~ScopeExport() override; // cancels a running export and waits for it

    bool isRunning() const { return m_thread != nullptr; }
    void start(const QString &path, const QString &sampleColumn, ScopeTable table);
    void cancel() { m_cancel = true; }

signals:
    // ok false with an empty error: cancelled.
    void finished(bool ok, const QString &error);

private:
    void done();

    QWidget *m_parent;
    QThread *m_thread = nullptr;
    QPointer<QProgressDialog> m_progress;
    QTimer *m_poll;
    ScopeTable m_table;
    std::atomic<int> m_rows {0};
    std::atomic<bool> m_cancel {false};
    bool m_ok = false;
    QString m_error;
};
