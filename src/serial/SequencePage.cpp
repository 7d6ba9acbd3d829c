#include "SequencePage.h"

#include "Dialogs.h"
#include "SendSequence.h"
#include "SequenceRunner.h"
#include "SequenceText.h"
#include "TuneText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

SequencePage::SequencePage(const Widgets &widgets, SequenceRunner *runner,
    std::function<bool()> canRun, std::function<void(const QString &)> note, QWidget *tab)
    : QObject(tab)
    , m_w(widgets)
    , m_runner(runner)
    , m_canRun(std::move(canRun))
    , m_note(std::move(note))
    , m_tab(tab)
    , m_dir(QCoreApplication::applicationDirPath())
{
    connect(m_w.run, &QPushButton::clicked, this, &SequencePage::run);
    connect(m_w.stop, &QPushButton::clicked, m_runner, &SequenceRunner::stop);
    connect(m_w.load, &QPushButton::clicked, this, &SequencePage::load);
    connect(m_w.save, &QPushButton::clicked, this, &SequencePage::save);
    connect(m_runner, &SequenceRunner::finished, this,
        [this](SequenceRunner::Outcome, const QString &message) { finished(message); });
    connect(m_runner, &SequenceRunner::stepStarted, this, [this](int pass, int index) {
        m_w.status->setText(tr("第 %1 遍，第 %2 步：%3")
                                .arg(pass)
                                .arg(index + 1)
                                .arg(m_runner->sequence().steps.at(index).text()));
    });
    updateControls();
}

void SequencePage::updateControls()
{
    const bool running = m_runner->isRunning();
    m_w.run->setEnabled(m_canRun() && !running);
    m_w.stop->setEnabled(running);
    m_w.load->setEnabled(!running);
    m_w.loops->setEnabled(!running);
    m_w.edit->setReadOnly(running);
}

void SequencePage::takeLoopLine()
{
    const SequenceText::Split split = SequenceText::takeLoop(m_w.edit->toPlainText());
    if (!split.loops)
        return;
    m_w.edit->setPlainText(split.steps);
    m_w.loops->setValue(*split.loops);
}

void SequencePage::run()
{
    if (!m_canRun() || m_runner->isRunning())
        return;
    takeLoopLine();
    QString error;
    std::optional<SendSequence> sequence
        = SendSequence::parse(m_w.edit->toPlainText().toUtf8(), &error);
    if (!sequence) {
        m_w.status->setText(error);
        Dialogs::information(
            m_tab->window(), tr("出错啦！"), tr("发送序列有误，没有运行：%1").arg(error));
        return;
    }
    if (sequence->steps.isEmpty()) {
        m_w.status->setText(tr("发送序列里没有步骤"));
        return;
    }
    sequence->loops = m_w.loops->value();
    if (m_runner->start(*sequence))
        m_w.status->setText(tr("运行中"));
    updateControls();
}

void SequencePage::finished(const QString &message)
{
    m_w.status->setText(message);
    m_note(tr("发送序列：%1").arg(message));
    updateControls();
}

QString SequencePage::filter() const
{
    return tr("发送序列 (*.txt)") + QStringLiteral(";;") + Dialogs::allFilesFilter();
}

void SequencePage::load()
{
    const QString path
        = Dialogs::openFileName(m_tab->window(), tr("打开发送序列"), m_dir, filter());
    if (path.isEmpty())
        return;
    QByteArray bytes;
    QString error;
    if (!TuneText::readFile(path, SendSequence::kMaxFileBytes, &bytes, &error)
        || !SendSequence::parse(bytes, &error)) {
        Dialogs::information(m_tab->window(), tr("出错啦！"),
            tr("不能打开发送序列 %1：%2").arg(Dialogs::shownPath(path), error));
        return;
    }
    m_dir = QFileInfo(path).absolutePath();
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_w.edit->setPlainText(text);
    // A file that names no passes runs once, whatever the last one said.
    m_w.loops->setValue(1);
    takeLoopLine();
    m_w.status->setText(tr("已打开 %1").arg(QFileInfo(path).fileName()));
}

void SequencePage::save()
{
    takeLoopLine();
    const QString text = SequenceText::withLoop(m_w.edit->toPlainText(), m_w.loops->value());
    QString error;
    if (!SendSequence::parse(text.toUtf8(), &error)) {
        Dialogs::information(
            m_tab->window(), tr("出错啦！"), tr("发送序列有误，没有保存：%1").arg(error));
        return;
    }
    const QString path
        = Dialogs::saveFileName(m_tab->window(), tr("保存发送序列"), m_dir, filter());
    if (path.isEmpty())
        return;
    if (!TuneText::writeFile(path, text.toUtf8(), &error)) {
        Dialogs::information(m_tab->window(), tr("出错啦！"),
            tr("不能保存发送序列 %1：%2").arg(Dialogs::shownPath(path), error));
        return;
    }
    m_dir = QFileInfo(path).absolutePath();
    m_w.status->setText(tr("已保存 %1").arg(QFileInfo(path).fileName()));
}
