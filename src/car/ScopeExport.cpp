#include "ScopeExport.h"

#include "FileErrors.h"

#include <QProgressDialog>
#include <QSaveFile>
#include <QThread>
#include <QTimer>

ScopeExport::ScopeExport(QWidget *parent)
    : QObject(parent), m_parent(parent), m_poll(new QTimer(this))
{
    m_poll->setInterval(100);
    connect(m_poll, &QTimer::timeout, this, [this] {
        if (m_progress)
            m_progress->setValue(m_rows.load());
    });
}

ScopeExport::~ScopeExport()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

void ScopeExport::start(const QString &path, const QString &sampleColumn, ScopeTable table)
{
    if (m_thread)
        return;
    m_table = std::move(table);
    m_rows = 0;
    m_cancel = false;
    m_ok = false;
    m_error.clear();

    m_progress = new QProgressDialog(
        tr("正在导出CSV……"), tr("取消"), 0, std::max(1, m_table.x.size()), m_parent);
    m_progress->setWindowTitle(tr("导出CSV"));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(400);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    connect(m_progress, &QProgressDialog::canceled, this, &ScopeExport::cancel);

    // The worker only reads m_table and writes the atomics and the result,
    // which the window reads after the thread has finished.
    m_thread = QThread::create([this, path, sampleColumn] {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            m_error = FileErrors::of(file);
            return;
        }
        // Flushed before commit(), which closes the file: a write error is
        // then still open to be asked why.
        if (!ScopeCsv::write(&file, sampleColumn, m_table, &m_rows, &m_cancel) || !file.flush()) {
            if (!m_cancel)
                m_error = FileErrors::of(file);
            file.cancelWriting();
            return;
        }
        if (m_cancel) {
            file.cancelWriting();
            return;
        }
        m_ok = file.commit();
        if (!m_ok)
            m_error = FileErrors::of(file);
    });
    connect(m_thread, &QThread::finished, this, &ScopeExport::done);
    m_poll->start();
    m_thread->start(QThread::LowPriority);
}

void ScopeExport::done()
{
    m_poll->stop();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_table = ScopeTable();
    if (m_progress)
        m_progress->deleteLater();
    emit finished(m_ok, m_error);
}
