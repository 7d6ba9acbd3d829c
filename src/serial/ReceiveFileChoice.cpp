#include "ReceiveFileChoice.h"

#include "Conversions.h"
#include "Dialogs.h"
#include "ReceiveFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

using Dialogs::isFile;
using Dialogs::shownPath;
using Dialogs::typedPath;

ReceiveFileChoice::ReceiveFileChoice(
    QCheckBox *box, QLineEdit *pathEdit, ReceiveFile &file, Chooser choose)
    : m_box(box), m_pathEdit(pathEdit), m_file(file), m_choose(std::move(choose))
{
}

void ReceiveFileChoice::uncheck()
{
    // Called from inside the box's own state handler. While a mouse or key
    // click is being delivered, setChecked() neither reports the change nor
    // records it as reported, so the next tick would go unreported and the
    // file never opened; setCheckState() reports it, and the file is closed
    // here whatever the box reports.
    m_file.close();
    m_box->setCheckState(Qt::Unchecked);
}

void ReceiveFileChoice::stateChanged(int state)
{
    if (state != Qt::Checked) {
        m_file.close();
        return;
    }
    if (m_file.isOpen() || m_file.isHolding())
        return;

    // The dialogs below keep the event loop running: keep what arrives.
    m_file.hold();
    // The box may be cleared while a dialog is open; then there is nothing to do.
    const auto stillWanted = [this] { return m_box->isChecked() && m_file.isHolding(); };

    QString path;
    if (!m_pathEdit->text().isEmpty()) {
        path = typedPath(m_pathEdit->text());
        if (!isFile(path)) {
            const bool again
                = Dialogs::question(nullptr, tr("询问"), tr("打开文件失败，是否重新选择文件"));
            if (!stillWanted())
                return;
            if (!again) {
                uncheck();
                return;
            }
            path = m_choose(Dialogs::anyFileFilter());
            if (!stillWanted())
                return;
            m_pathEdit->setText(shownPath(path));
        }
    } else {
        path = m_choose(Dialogs::allFilesFilter());
        if (!stillWanted())
            return;
        if (!isFile(path)) {
            uncheck();
            return;
        }
        m_pathEdit->setText(shownPath(path));
    }

    bool append = false;
    if (isFile(path) && QFileInfo(path).size() > 0) {
        append = Dialogs::question(
            nullptr, tr("询问"), tr("文件非空，是否追加？（确定则追加,取消则覆盖）"));
        if (!stillWanted())
            return;
    }
    if (!m_file.open(QFileInfo(path).absoluteFilePath(), append)) {
        uncheck();
        error_box(tr("打开文件失败"));
        return;
    }
    if (m_file.dropped() > 0)
        error_box(tr("选择文件期间收到的数据过多，%1字节未能写入文件").arg(m_file.dropped()));
}

void ReceiveFileChoice::writeFailed()
{
    const QString reason = m_file.errorString();
    const QString path = QDir::toNativeSeparators(m_file.fileName());
    uncheck();
    error_box(tr("写入文件失败，已停止接收到文件：%1（%2）").arg(reason, path));
}
