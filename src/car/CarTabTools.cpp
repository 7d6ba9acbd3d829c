// The car tab's tools: the oscilloscope's pause, y fit, frame counts and
// exports, and saving the camera frames and the CCD trajectory as pictures.
#include "CameraImage.h"
#include "CarScope.h"
#include "CarTab.h"
#include "Dialogs.h"
#include "ScopeExport.h"
#include "ui_CarTab.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QTimer>

void CarTab::setupTools()
{
    // The name fields head the readout and the export columns.
    for (QLineEdit *name : {ui->car_wave1, ui->car_wave2, ui->car_wave3, ui->car_wave4,
             ui->car_wave5, ui->car_wave6, ui->car_wave7, ui->car_wave8})
        connect(name, &QLineEdit::textChanged, this, &CarTab::updateChannelNames);
    updateChannelNames();

    auto *menu = new QMenu(ui->car_scope_csv);
    QAction *view = menu->addAction(tr("导出显示范围"));
    view->setObjectName(QStringLiteral("car_scope_csv_view"));
    connect(view, &QAction::triggered, this, [this] { exportCsv(true); });
    QAction *all = menu->addAction(tr("导出全部数据"));
    all->setObjectName(QStringLiteral("car_scope_csv_all"));
    connect(all, &QAction::triggered, this, [this] { exportCsv(false); });
    ui->car_scope_csv->setMenu(menu);

    m_export = new ScopeExport(this);
    connect(m_export, &ScopeExport::finished, this, [this](bool ok, const QString &error) {
        ui->car_scope_csv->setEnabled(true);
        if (!ok && !error.isEmpty())
            Dialogs::critical(this, tr("错误"), tr("CSV文件未能保存：%1").arg(error));
    });

    // Counts follow at a calm pace while the port is open: a number that
    // changes every frame cannot be read and costs a repaint each time.
    m_statsTimer = new QTimer(this);
    m_statsTimer->setInterval(StatsIntervalMs);
    connect(m_statsTimer, &QTimer::timeout, this, &CarTab::showStats);
    showStats();

    ui->car_img_save_info->clear();
}

bool CarTab::isExporting() const
{
    return m_export->isRunning();
}

void CarTab::showStats()
{
    const quint64 skipped = m_frames.skippedBytes();
    ui->car_frame_stats->setText(
        tr("帧数：%1  丢弃字节：%2").arg(m_frames.frameCount()).arg(skipped));
    // Red while garbage keeps coming: the frame settings do not match the board.
    const QString style
        = skipped > m_shownSkipped ? QStringLiteral("color: rgb(200, 0, 0);") : QString();
    if (ui->car_frame_stats->styleSheet() != style)
        ui->car_frame_stats->setStyleSheet(style);
    m_shownSkipped = skipped;
}

void CarTab::updateChannelNames()
{
    m_scope->setChannelNames({ui->car_wave1->text(), ui->car_wave2->text(), ui->car_wave3->text(),
        ui->car_wave4->text(), ui->car_wave5->text(), ui->car_wave6->text(), ui->car_wave7->text(),
        ui->car_wave8->text()});
}

void CarTab::on_car_scope_pause_toggled(bool paused)
{
    m_scope->setPaused(paused);
    ui->car_scope_pause->setText(paused ? tr("继续") : tr("暂停"));
}

void CarTab::on_car_y_auto_clicked()
{
    m_scope->fitYToView();
}

QString CarTab::askSavePath(const QString &caption, const QString &filter, const QString &suffix)
{
    QString path = Dialogs::saveFileName(this, caption, m_lastDir, filter);
    if (path.isEmpty())
        return path;
    if (QFileInfo(path).suffix().isEmpty())
        path += suffix;
    m_lastDir = QFileInfo(path).absolutePath();
    return path;
}

void CarTab::exportCsv(bool viewOnly)
{
    if (m_export->isRunning() || !m_scope->isValid())
        return;
    const QString path = askSavePath(tr("导出CSV"), tr("CSV文件(*.csv)"), QStringLiteral(".csv"));
    if (path.isEmpty())
        return;
    ui->car_scope_csv->setEnabled(false);
    m_export->start(path, tr("序号"), m_scope->table(viewOnly));
}

void CarTab::on_car_scope_png_clicked()
{
    const QString path = askSavePath(tr("保存图片"), tr("PNG图片(*.png)"), QStringLiteral(".png"));
    if (path.isEmpty())
        return;
    QString error;
    if (!ImageFiles::savePng(ui->car_scope->grab().toImage(), path, &error))
        Dialogs::critical(this, tr("错误"), tr("图片未能保存：%1").arg(error));
}

void CarTab::on_car_ccd_save_clicked()
{
    const QPixmap track = ui->car_ccd_img->pixmap(Qt::ReturnByValue);
    if (track.isNull()) {
        Dialogs::information(this, tr("提示"), tr("还没有轨迹可以保存"));
        return;
    }
    const QString path = askSavePath(tr("保存轨迹"), tr("PNG图片(*.png)"), QStringLiteral(".png"));
    if (path.isEmpty())
        return;
    QString error;
    if (!ImageFiles::savePng(track.toImage(), path, &error))
        Dialogs::critical(this, tr("错误"), tr("图片未能保存：%1").arg(error));
}

// ---- camera frames to a folder

void CarTab::on_car_img_save_dir_clicked()
{
    const QString dir = Dialogs::existingDirectory(
        this, tr("选择保存图像的文件夹"), ui->car_img_save_Edit->text());
    if (dir.isEmpty())
        return;
    ui->car_img_save_Edit->setText(QDir::toNativeSeparators(dir));
    if (ui->car_img_save_checkBox->isChecked())
        m_savingFrames = startSavingFrames();
}

void CarTab::on_car_img_save_checkBox_toggled(bool checked)
{
    m_savingFrames = false;
    if (!checked)
        return;
    if (ui->car_img_save_Edit->text().trimmed().isEmpty())
        on_car_img_save_dir_clicked();
    else
        m_savingFrames = startSavingFrames();
    if (!m_savingFrames)
        ui->car_img_save_checkBox->setChecked(false);
}

bool CarTab::startSavingFrames()
{
    const QString dir = QDir::fromNativeSeparators(ui->car_img_save_Edit->text().trimmed());
    if (dir.isEmpty())
        return false;
    if (!m_frameFolder.setFolder(dir)) {
        const QString text = tr("不是文件夹：%1").arg(dir);
        ui->car_img_save_info->setText(text);
        Dialogs::critical(this, tr("错误"), text);
        return false;
    }
    ui->car_img_save_info->setText(tr("已保存%1张").arg(0));
    return true;
}

void CarTab::saveFrame(const uchar *payload)
{
    if (!m_savingFrames)
        return;
    const int w = m_link.imgW, h = m_link.imgH, n = w * h;
    QImage frame;
    switch (m_link.imgMode) {
    case CameraImage::Binary:
        m_saveBuf.resize(n);
        CameraImage::unpackBinary(payload, n, ui->car_bin_b->isChecked(),
            ui->car_img_color_1b->isChecked(), reinterpret_cast<uchar *>(m_saveBuf.data()));
        frame = QImage(reinterpret_cast<const uchar *>(m_saveBuf.constData()), w, h, w,
            QImage::Format_Grayscale8);
        break;
    case CameraImage::Gray:
        frame = QImage(payload, w, h, w, QImage::Format_Grayscale8);
        break;
    case CameraImage::Rgb565:
        m_saveBuf.resize(2 * n);
        CameraImage::decodeRgb565(payload, n, ui->car_img_rgb565_b->isChecked(),
            reinterpret_cast<quint16 *>(m_saveBuf.data()));
        frame = QImage(reinterpret_cast<const uchar *>(m_saveBuf.constData()), w, h, 2 * w,
            QImage::Format_RGB16);
        break;
    default:
        return;
    }
    QString error;
    if (!m_frameFolder.save(frame, &error)) {
        // Stop at the first failure: a full disk or a folder that went away
        // would otherwise bring one message per frame.
        m_savingFrames = false;
        const QString text = tr("图像未能保存到%1：%2")
                                 .arg(QDir::toNativeSeparators(m_frameFolder.folder()), error);
        ui->car_img_save_info->setText(text);
        ui->car_img_save_checkBox->setChecked(false);
        Dialogs::critical(this, tr("错误"), text);
        return;
    }
    ui->car_img_save_info->setText(tr("已保存%1张").arg(m_frameFolder.saved()));
}
