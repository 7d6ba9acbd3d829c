#include "CarTab.h"

#include "CameraImage.h"
#include "CarScope.h"
#include "Link.h"
#include "LinkPanel.h"
#include "ParameterPanel.h"
#include "ParameterSet.h"
#include "ReplayLink.h"
#include "ScopeSamples.h"
#include "SerialPanel.h"
#include "ViewPacer.h"
#include "ui_CarTab.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QSettings>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

namespace {
// A pause this long inside a frame ends it.
constexpr quint64 kFrameSilenceUs = 1000 * 1000;
// The source panel fills the left column under the port panel.
const QRect kLinkPanelGeometry(5, 282, 134, 304);

QImage scaledTo(const QImage &image, int w, int h)
{
    return image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Gray pixels as a 32-bit picture of the view's size. Converted before
// scaling: Qt scales 32-bit pictures several times faster than 8-bit gray.
QImage grayView(const uchar *pixels, int w, int h, int viewW, int viewH)
{
    const QImage gray(pixels, w, h, w, QImage::Format_Grayscale8);
    return scaledTo(gray.convertToFormat(QImage::Format_RGB32), viewW, viewH);
}

void paintRow(QImage &img, int y, quint32 colour)
{
    auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
    std::fill(line, line + img.width(), colour);
}

void paintPixel(QImage &img, int x, int y, quint32 colour)
{
    reinterpret_cast<QRgb *>(img.scanLine(y))[x] = colour;
}
} // namespace

CarTab::CarTab(QWidget *parent) : ToolTab(parent), ui(new Ui::CarTab)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("car_tab"));

    SerialPanelWidgets w;
    w.portBox = ui->car_portBox;
    w.baudRateBox = ui->car_baudRateBox;
    w.dataBitsBox = ui->car_dataBitsBox;
    w.parityBox = ui->car_parityBox;
    w.stopBitsBox = ui->car_stopBitsBox;
    w.openCloseButton = ui->car_OpenCloseButton;
    w.noErrorCheck = ui->car_iserror_check;
    w.relinkCheck = ui->car_is_relink_check;
    m_panel = new SerialPanel(w, SerialPanel::Kind::Terminal, this);

    const QStringList types = ScopeSamples::typeNames();
    for (int i = 0; i < types.size(); ++i)
        ui->car_ware_type->addItem(types.at(i), i);
    m_link.waveNum = ui->car_ware_num->value();
    m_link.ccdNum = ui->car_ccd_num->currentText().toInt();
    car_set_controls(false);

    // The source of the bytes, under the port panel.
    m_links = new LinkPanel(m_panel, ui->groupBox_12, QStringLiteral("car_"), this);
    m_links->setGeometry(kLinkPanelGeometry);
    m_links->setRecordingStem(QStringLiteral("car"));
    m_links->setRecordingProperties([this] { return frameProperties(); });
    m_links->setStepper(tr("单帧"), tr("暂停，再送出一帧"),
        [this](ReplayLink *replay) { return stepFrame(replay); });
    connect(m_links, &LinkPanel::received, this, &CarTab::linkReceived);
    connect(m_links, &LinkPanel::started, this, &CarTab::portOpened);
    connect(m_links, &LinkPanel::runningChanged, this, &CarTab::car_set_controls);
    connect(m_links, &LinkPanel::stopped, this, &CarTab::portClosed);
    connect(m_links, &LinkPanel::discontinuity, this, &CarTab::resynchronise);

    // The parameters go out over whatever link runs. Their window sits beside
    // the main window, so every page stays in view while a value moves; its
    // button at the corner of the pages is in reach from each of them.
    m_params = new ParameterPanel(this);
    m_params->setWriter([this](const QByteArray &bytes, QString *error) {
        if (m_links->write(bytes) >= 0)
            return true;
        const Link *link = m_links->link();
        *error = link && !link->writeError().isEmpty() ? link->writeError() : tr("没有打开的连接");
        return false;
    });
    connect(m_links, &LinkPanel::sourceChanged, this, &CarTab::showParameterLink);
    showParameterLink();
    // A tool button: a push button stands taller than the tab bar.
    auto *paramButton = new QToolButton(ui->tabWidget);
    paramButton->setText(tr("参数调节"));
    paramButton->setObjectName(QStringLiteral("car_param_open"));
    paramButton->setToolTip(tr("在旁边的窗口里调节开发板的参数，示波器照常显示"));
    ui->tabWidget->setCornerWidget(paramButton, Qt::TopRightCorner);
    connect(paramButton, &QToolButton::clicked, this, [this] { m_params->showBeside(window()); });

    for (QWidget *page : {static_cast<QWidget *>(this), ui->tab_16, ui->tab_19, ui->tab_20})
        page->installEventFilter(this);

    ui->car_imgBox->clear();
    ui->car_imgBox->addItems({tr("二值化图像"), tr("灰度图像"), tr("彩色图像")});

    m_scope = new CarScope(ui->car_scope, this);
    m_scope->setFrameFormat(m_link.waveType, m_link.waveNum);
    // Pictures are drawn at the oscilloscope's pace: a board sending faster
    // costs one picture per interval, the newest.
    m_imagePacer = new ViewPacer(
        CarScope::MinReplotIntervalMs, [this] { showImage(); }, this);
    m_ccdPacer = new ViewPacer(
        CarScope::MinReplotIntervalMs, [this] { showCcd(); }, this);

    setupTools();
}

CarTab::~CarTab()
{
    // Values changed in the last second go to the file now, while the link
    // the panel writes through is still there.
    delete m_params;
    // The port closes when the panel goes, after this tab's widgets.
    disconnect(m_links, nullptr, this, nullptr);
    if (m_paramLink)
        disconnect(m_paramLink, nullptr, this, nullptr);
    delete ui;
}

void CarTab::car_set_controls(bool open)
{
    const QList<QWidget *> settings {ui->car_portBox, ui->car_baudRateBox, ui->car_dataBitsBox,
        ui->car_parityBox, ui->car_stopBitsBox, ui->car_imgBox, ui->car_img_w, ui->car_img_h,
        ui->car_bin_b, ui->car_bin_l, ui->car_img_color_1b, ui->car_img_color_0b,
        ui->car_img_rgb565_l, ui->car_img_rgb565_b, ui->car_ccd_num, ui->car_ware_num,
        ui->car_ware_type};
    for (QWidget *w : settings)
        w->setEnabled(!open);

    QWidget *const rows[][2]
        = {{ui->car_wave1, ui->car_wave1_chk}, {ui->car_wave2, ui->car_wave2_chk},
            {ui->car_wave3, ui->car_wave3_chk}, {ui->car_wave4, ui->car_wave4_chk},
            {ui->car_wave5, ui->car_wave5_chk}, {ui->car_wave6, ui->car_wave6_chk},
            {ui->car_wave7, ui->car_wave7_chk}, {ui->car_wave8, ui->car_wave8_chk}};
    for (int k = 0; k < 8; ++k) {
        rows[k][0]->setVisible(m_link.waveNum >= k + 1);
        rows[k][1]->setVisible(m_link.waveNum >= k + 1);
    }

    const QList<QWidget *> secondCcd {ui->car_ccd_img2, ui->car_ccd_val2_max, ui->car_ccd_val2_text,
        ui->car_ccd_val2_min, ui->car_ccd_val2, ui->car_ccd_lin2, ui->car_ccd_label2,
        ui->car_ccd_gray2_max, ui->car_ccd_gray2_min, ui->car_ccd_gray2_ave, ui->car_ccd_maxdiff2};
    for (QWidget *w : secondCcd)
        w->setVisible(m_link.ccdNum > 1);

    // Another source leaves the port closed.
    ui->car_OpenCloseButton->setText(open && m_panel->isOpen() ? tr("关闭串口") : tr("打开串口"));
}

void CarTab::portOpened()
{
    if (ReplayLink *replay = m_links->replay()) {
        // A recording plays with the settings it was made with, from a
        // clean start, as its run began.
        applyFrameProperties(replay->recordedProperties());
        m_frames.reset();
        m_lastReadUs = 0;
    }
    LinkSettings &s = m_link;
    s.waveType = ui->car_ware_type->currentData().toInt();
    s.waveNum = ui->car_ware_num->value();
    const int samplesLen = CarFrame::samplesPayloadLength(s.waveType, s.waveNum);
    if (samplesLen >= 0)
        m_frames.setPayloadLength(CarFrame::Samples, samplesLen);
    m_scope->setFrameFormat(s.waveType, s.waveNum);
    m_scope->startRun();

    s.imgW = ui->car_img_w->value();
    s.imgH = ui->car_img_h->value();
    s.imgMode = ui->car_imgBox->currentIndex();
    m_imgBuf = QByteArray(
        s.imgMode == CameraImage::Rgb565 ? 2 * s.imgW * s.imgH : s.imgW * s.imgH, '\0');
    ui->car_img_bin->setVisible(s.imgMode != CameraImage::Rgb565);
    // The view size is taken after the processed label has been shown or
    // hidden, so that pictures are made at the size they are shown.
    ui->car_img_column->layout()->activate();
    s.imgViewW = ui->car_img_original->width();
    s.imgViewH = ui->car_img_original->height();
    const int imageLen = CarFrame::imagePayloadLength(s.imgMode, s.imgW, s.imgH);
    if (imageLen >= 0)
        m_frames.setPayloadLength(CarFrame::Image, imageLen);

    s.ccdNum = ui->car_ccd_num->currentText().toInt();
    s.ccdLine = ui->car_ccd_line->value();
    s.ccdViewW = ui->car_ccd_img1->width();
    s.ccdViewH = ui->car_ccd_img1->height();
    const int ccdLen = CarFrame::ccdPayloadLength(s.ccdLine, s.ccdNum);
    m_frames.setPayloadLength(CarFrame::Ccd, ccdLen);
    m_ccdBuf = QByteArray(2 * ccdLen, '\0');

    ui->car_ccd_img_sel->clear();
    for (int i = 1; i <= s.ccdNum; ++i)
        ui->car_ccd_img_sel->addItem(QString::number(i));
    s.trackIndex = ui->car_ccd_img_sel->currentIndex();

    // The trajectory fills the height the CCD plots leave free, one row per
    // pixel inside its frame, and the column ends inside its page: a row
    // under the frame or below the page would hide the newest lines.
    car_set_controls(true);
    QWidget *column = ui->car_ccd_column;
    QWidget *page = column->parentWidget();
    if (page->isVisible() && column->geometry().bottom() > page->rect().bottom())
        column->resize(column->width(), page->height() - column->y());
    column->layout()->activate();
    s.trackViewW = ui->car_ccd_img->contentsRect().width();
    s.trackViewH = ui->car_ccd_img->contentsRect().height();
    m_track.reset(s.trackViewH, s.ccdLine);

    // Counted anew for each opening, so a wrong setting shows at once.
    m_frames.resetCounts();
    m_shownSkipped = 0;
    showStats();
    m_statsTimer->start();
}

namespace {
const char *const kFrameKeys[] = {"img_mode", "img_w", "img_h", "img_low_bit_first",
    "img_zero_black", "img_big_endian", "ccd_num", "ccd_line", "wave_num", "wave_type"};
}

LinkProperties CarTab::frameProperties() const
{
    const LinkSettings &s = m_link;
    const int values[]
        = {s.imgMode, s.imgW, s.imgH, ui->car_bin_l->isChecked(), ui->car_img_color_0b->isChecked(),
            ui->car_img_rgb565_b->isChecked(), s.ccdNum, s.ccdLine, s.waveNum, s.waveType};
    LinkProperties p;
    for (int i = 0; i < int(std::size(kFrameKeys)); ++i)
        p.append({QLatin1String(kFrameKeys[i]), QString::number(values[i])});
    return p;
}

void CarTab::applyFrameProperties(const LinkProperties &properties)
{
    // Each value that is there and in range; the others stay as they are.
    const auto value = [&properties](const char *key, int lo, int hi, int *out) {
        bool ok = false;
        const int v = linkProperty(properties, QLatin1String(key)).toInt(&ok);
        if (ok && v >= lo && v <= hi)
            *out = v;
        return ok && v >= lo && v <= hi;
    };
    int v = 0;
    if (value("img_mode", 0, ui->car_imgBox->count() - 1, &v))
        ui->car_imgBox->setCurrentIndex(v);
    if (value("img_w", ui->car_img_w->minimum(), ui->car_img_w->maximum(), &v))
        ui->car_img_w->setValue(v);
    if (value("img_h", ui->car_img_h->minimum(), ui->car_img_h->maximum(), &v))
        ui->car_img_h->setValue(v);
    if (value("img_low_bit_first", 0, 1, &v))
        (v ? ui->car_bin_l : ui->car_bin_b)->setChecked(true);
    if (value("img_zero_black", 0, 1, &v))
        (v ? ui->car_img_color_0b : ui->car_img_color_1b)->setChecked(true);
    if (value("img_big_endian", 0, 1, &v))
        (v ? ui->car_img_rgb565_b : ui->car_img_rgb565_l)->setChecked(true);
    if (value("ccd_num", 1, 2, &v))
        ui->car_ccd_num->setCurrentIndex(ui->car_ccd_num->findText(QString::number(v)));
    if (value("ccd_line", ui->car_ccd_line->minimum(), ui->car_ccd_line->maximum(), &v))
        ui->car_ccd_line->setValue(v);
    if (value("wave_num", ui->car_ware_num->minimum(), ui->car_ware_num->maximum(), &v))
        ui->car_ware_num->setValue(v);
    if (value("wave_type", 0, 7, &v))
        ui->car_ware_type->setCurrentIndex(ui->car_ware_type->findData(v));
}

bool CarTab::stepFrame(ReplayLink *replay)
{
    // Pieces no longer than the shortest frame: one piece never completes two.
    int shortest = INT_MAX;
    for (int command : {CarFrame::Image, CarFrame::Ccd, CarFrame::Samples})
        shortest = std::min(shortest, std::max(0, m_frames.payloadLength(command)) + 4);
    const quint64 before = m_frames.frameCount();
    const bool stepped
        = replay->stepUntil([&] { return m_frames.frameCount() > before; }, shortest);
    car_read();
    return stepped;
}

void CarTab::readLinkChoice(const QSettings &settings)
{
    m_links->setChoice(LinkChoice::read(settings, QStringLiteral("car")));
}

void CarTab::writeLinkChoice(QSettings &settings) const
{
    m_links->choice().write(settings, QStringLiteral("car"));
}

void CarTab::useFilesBeside(const QString &settingsFile)
{
    m_params->useFile(ParameterSet::fileBeside(settingsFile));
}

void CarTab::showParameterLink()
{
    Link *link = m_links->link();
    if (link != m_paramLink) {
        if (m_paramLink)
            disconnect(m_paramLink, &Link::stateChanged, this, &CarTab::showParameterLink);
        m_paramLink = link;
        if (link)
            connect(link, &Link::stateChanged, this, &CarTab::showParameterLink);
    }
    // A server without its peer, a client between attempts, UDP before the
    // board's first datagram: a value moved now would reach nobody.
    const bool sendable = m_links->canWrite() && link && link->state() == Link::State::Open;
    QString state;
    if (m_links->mode() == LinkPanel::Mode::Replay)
        state = tr("回放中：数值不发送");
    else if (!m_links->canWrite() || !link)
        state = tr("未连接：数值不发送");
    else if (!sendable)
        state = tr("等待对方：数值不发送");
    else
        state = tr("发送到：%1").arg(link->displayName());
    m_params->setSendable(sendable, state);
}

bool CarTab::viewsCurrent() const
{
    return !m_imagePacer->isPending() && !m_ccdPacer->isPending();
}

void CarTab::portClosed()
{
    m_imagePacer->flush();
    m_ccdPacer->flush();
    m_imgBuf = QByteArray();
    m_imgFrame = QByteArray();
    m_scope->flush(ui->car_ware_autox->isChecked(), true);
    m_statsTimer->stop();
    showStats();
}

void CarTab::car_read()
{
    m_scope->flush(ui->car_ware_autox->isChecked());
}

void CarTab::linkReceived(const QByteArray &bytes)
{
    // A board that fell silent inside a frame gave that frame up; its header
    // must not take the next frames' bytes as its payload. The times are the
    // reads' arrival times, so that a replay makes the same decisions.
    const quint64 t = m_links->readTimeUs();
    if (m_lastReadUs != 0 && (t < m_lastReadUs || t - m_lastReadUs > kFrameSilenceUs))
        m_frames.reset();
    m_lastReadUs = t;
    receive(bytes);
    car_read();
}

void CarTab::resynchronise()
{
    m_frames.reset();
    m_lastReadUs = 0;
}

void CarTab::receive(const QByteArray &bytes)
{
    m_frames.feed(bytes);
    FrameRecogniser::Frame frame;
    while (m_frames.next(&frame)) {
        switch (frame.command) {
        case CarFrame::Image:
            handleImage(frame.payload);
            break;
        case CarFrame::Ccd:
            handleCcd(frame.payload);
            break;
        case CarFrame::Samples:
            m_scope->handleFrame(frame.payload);
            ++m_counters.sampleFrames;
            break;
        }
    }
}

// ---- camera

void CarTab::handleImage(const char *payload)
{
    const int w = m_link.imgW, h = m_link.imgH, n = w * h;
    const int need = m_link.imgMode == CameraImage::Rgb565 ? 2 * n : n;
    if (m_imgBuf.size() < need || n == 0 || m_link.imgMode < 0 || m_link.imgMode > 2)
        return;
    // The payload is the frame's own length (eight pixels a byte in binary
    // mode), not the size of the decoded picture.
    const int length = CarFrame::imagePayloadLength(m_link.imgMode, w, h);
    if (length <= 0)
        return;
    m_imgFrame.resize(length);
    std::memcpy(m_imgFrame.data(), payload, size_t(length));
    ++m_counters.imageFrames;
    saveFrame(reinterpret_cast<const uchar *>(payload));
    m_imagePacer->request();
}

void CarTab::showImage()
{
    const int w = m_link.imgW, h = m_link.imgH, n = w * h;
    const int need = m_link.imgMode == CameraImage::Rgb565 ? 2 * n : n;
    const int length = CarFrame::imagePayloadLength(m_link.imgMode, w, h);
    if (m_imgBuf.size() < need || n == 0 || length <= 0 || m_imgFrame.size() < length)
        return;
    QElapsedTimer timer;
    timer.start();
    const auto *p = reinterpret_cast<const uchar *>(m_imgFrame.constData());
    auto *buf = reinterpret_cast<uchar *>(m_imgBuf.data());
    switch (m_link.imgMode) {
    case CameraImage::Binary:
        CameraImage::unpackBinary(
            p, n, ui->car_bin_b->isChecked(), ui->car_img_color_1b->isChecked(), buf);
        showGray(buf, buf);
        break;
    case CameraImage::Gray:
        ui->car_avr->setText(QString::number(CameraImage::grayMean(p, n)));
        ui->car_mid->setText(QStringLiteral("%1").arg(CameraImage::grayMedian(p, n)));
        CameraImage::binarise(p, n, ui->car_thr_val->value(), buf);
        showGray(p, buf);
        break;
    case CameraImage::Rgb565: {
        auto *pixels = reinterpret_cast<quint16 *>(buf);
        CameraImage::decodeRgb565(p, n, ui->car_img_rgb565_b->isChecked(), pixels);
        const QImage image(buf, w, h, 2 * w, QImage::Format_RGB16);
        ui->car_img_original->setPixmap(QPixmap::fromImage(scaledTo(
            image.convertToFormat(QImage::Format_RGB32), m_link.imgViewW, m_link.imgViewH)));
        break;
    }
    default:
        return;
    }
    ++m_counters.imagesShown;
    m_counters.imageNs += timer.nsecsElapsed();
}

void CarTab::showGray(const uchar *original, const uchar *processed)
{
    const int w = m_link.imgW, h = m_link.imgH;
    const int vw = m_link.imgViewW, vh = m_link.imgViewH;
    const QImage shown = grayView(original, w, h, vw, vh);
    ui->car_img_original->setPixmap(QPixmap::fromImage(shown));

    QImage picture = processed == original ? shown : grayView(processed, w, h, vw, vh);
    for (const CameraImage::GridLine &line : CameraImage::gridLines(w, h, vw, vh)) {
        const quint32 colour = line.centre ? CameraImage::GridNavy : CameraImage::GridGray;
        if (line.column) {
            for (int y = 0; y < picture.height(); ++y)
                paintPixel(picture, line.pos, y, colour);
        } else {
            paintRow(picture, line.pos, colour);
        }
    }
    ui->car_img_bin->setPixmap(QPixmap::fromImage(picture));
}

void CarTab::on_car_imgBox_currentIndexChanged(int index)
{
    ui->car_img_stacked->setCurrentIndex(index);
}

void CarTab::on_car_thr_val_valueChanged(int)
{
    // Read when the next grayscale frame arrives.
}

// ---- linear CCD

void CarTab::handleCcd(const char *payload)
{
    const int n = m_link.ccdLine, num = m_link.ccdNum;
    if (n <= 0 || m_ccdBuf.size() < 2 * n * num)
        return;
    if (!payload) {
        m_ccdPacer->cancel();
        showCcd();
        return;
    }
    std::memcpy(m_ccdBuf.data(), payload, size_t(n) * size_t(num));
    ++m_counters.ccdFrames;
    // Every line goes into the trajectory; only the drawing waits.
    if (m_link.trackIndex >= 0 && m_link.trackIndex < num) {
        m_track.append(reinterpret_cast<const uchar *>(payload) + m_link.trackIndex * n);
        m_trackDirty = true;
    }
    m_ccdPacer->request();
}

void CarTab::showCcd()
{
    const int n = m_link.ccdLine, num = m_link.ccdNum;
    if (m_trackDirty) {
        m_trackDirty = false;
        m_trackImg.resize(m_track.rows() * n);
        m_track.copyTo(reinterpret_cast<uchar *>(m_trackImg.data()));
        ui->car_ccd_img->setPixmap(
            QPixmap::fromImage(grayView(reinterpret_cast<const uchar *>(m_trackImg.constData()), n,
                m_track.rows(), m_link.trackViewW, m_track.rows())));
    }
    for (int i = 0; i < num; ++i)
        drawCcd(i);
    m_ccdHaveData = true;
}

void CarTab::drawCcd(int i)
{
    const int n = m_link.ccdLine, num = m_link.ccdNum;
    const int W = m_link.ccdViewW, H = m_link.ccdViewH;
    if (W <= 0 || H < 3)
        return;
    const auto *v = reinterpret_cast<const uchar *>(m_ccdBuf.constData()) + i * n;
    auto *d = reinterpret_cast<uchar *>(m_ccdBuf.data()) + num * n + i * n;

    QImage picture = grayView(v, n, 1, W, H);
    const CcdLine::Stats st = CcdLine::analyse(v, n, d);

    QLabel *const maxLabel[] = {ui->car_ccd_gray1_max, ui->car_ccd_gray2_max};
    QLabel *const minLabel[] = {ui->car_ccd_gray1_min, ui->car_ccd_gray2_min};
    QLabel *const aveLabel[] = {ui->car_ccd_gray1_ave, ui->car_ccd_gray2_ave};
    QLabel *const diffLabel[] = {ui->car_ccd_maxdiff1, ui->car_ccd_maxdiff2};
    maxLabel[i]->setText(tr("最大灰度值：%1").arg(st.max));
    minLabel[i]->setText(tr("最小灰度值：%1").arg(st.min));
    aveLabel[i]->setText(tr("平均灰度值：%1").arg(st.mean));
    diffLabel[i]->setText(tr("最大差分值：%1").arg(st.maxDiff));

    const CcdLine::Dots dots = CcdLine::dots(v, d, n, st.maxDiff, W, H);
    for (int x = 0; x < dots.grayY.size(); ++x)
        paintPixel(picture, x, dots.grayY[x], CcdLine::GrayDot);
    for (int x = 0; x < dots.diffY.size(); ++x)
        paintPixel(picture, x, dots.diffY[x], CcdLine::DiffDot);

    QSlider *const sliders[] = {ui->car_ccd_val1, ui->car_ccd_val2};
    QLabel *const sliderMax[] = {ui->car_ccd_val1_max, ui->car_ccd_val2_max};
    QLabel *const sliderText[] = {ui->car_ccd_val1_text, ui->car_ccd_val2_text};
    QSlider *slider = sliders[i];
    const bool grayBasis = ui->car_ccd_gray->isChecked();
    const CcdLine::Threshold t = CcdLine::threshold(grayBasis, slider->value(), st.maxDiff, H);
    if (!grayBasis && t.value != slider->value()) {
        slider->setValue(t.value); // may redraw once from the slot, with the port closed
        sliderText[i]->setText(QStringLiteral("%1").arg(t.value));
    }
    slider->setMaximum(t.maximum);
    sliderMax[i]->setText(QStringLiteral("%1").arg(t.maximum));
    paintRow(picture, t.row, CcdLine::ThresholdLine);

    QLabel *const plots[] = {ui->car_ccd_img1, ui->car_ccd_img2};
    plots[i]->setPixmap(QPixmap::fromImage(picture));
}

void CarTab::redrawCcdIfClosed()
{
    if (m_links && !m_links->isRunning() && m_ccdHaveData)
        handleCcd(nullptr);
}

void CarTab::on_car_ccd_val1_valueChanged(int value)
{
    ui->car_ccd_val1_text->setText(QStringLiteral("%1").arg(value));
    redrawCcdIfClosed();
}

void CarTab::on_car_ccd_val2_valueChanged(int value)
{
    ui->car_ccd_val2_text->setText(QStringLiteral("%1").arg(value));
    redrawCcdIfClosed();
}

void CarTab::on_car_ccd_gray_toggled(bool)
{
    redrawCcdIfClosed();
}

void CarTab::on_car_ccd_img_sel_currentIndexChanged(int index)
{
    m_link.trackIndex = index;
    m_track.clear();
}

// ---- oscilloscope

void CarTab::channelChecked(int channel, int state)
{
    m_scope->setChannelVisible(channel, state == Qt::Checked);
}

void CarTab::on_car_wave1_chk_stateChanged(int state)
{
    channelChecked(0, state);
}
void CarTab::on_car_wave2_chk_stateChanged(int state)
{
    channelChecked(1, state);
}
void CarTab::on_car_wave3_chk_stateChanged(int state)
{
    channelChecked(2, state);
}
void CarTab::on_car_wave4_chk_stateChanged(int state)
{
    channelChecked(3, state);
}
void CarTab::on_car_wave5_chk_stateChanged(int state)
{
    channelChecked(4, state);
}
void CarTab::on_car_wave6_chk_stateChanged(int state)
{
    channelChecked(5, state);
}
void CarTab::on_car_wave7_chk_stateChanged(int state)
{
    channelChecked(6, state);
}
void CarTab::on_car_wave8_chk_stateChanged(int state)
{
    channelChecked(7, state);
}

void CarTab::on_car_ware_clear_clicked()
{
    m_scope->clear();
}

void CarTab::on_car_ware_type_currentIndexChanged(int index)
{
    if (!m_scope) // the type box is filled before the plot is set up
        return;
    const ScopeSamples::Range r = ScopeSamples::defaultRange(index);
    m_scope->setYRange(r.lower, r.upper);
}

void CarTab::on_car_y_zoomin_clicked()
{
    m_scope->zoomY(0.5);
}

void CarTab::on_car_y_zoomout_clicked()
{
    m_scope->zoomY(2);
}

void CarTab::on_car_y_tozero_clicked()
{
    m_scope->yToZero();
}

void CarTab::on_car_x_zoomin_clicked()
{
    m_scope->zoomX(0.5);
}

void CarTab::on_car_x_zoomout_clicked()
{
    m_scope->zoomX(2);
}

bool CarTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize
        && (watched == this || watched == ui->tab_16 || watched == ui->tab_19
            || watched == ui->tab_20))
        fitToPages();
    return ToolTab::eventFilter(watched, event);
}

void CarTab::fitToPages()
{
    // The form is drawn for a page 591 pixels high and sub-pages of 555;
    // where tab bars are taller, the page widget, the camera and CCD columns
    // and the plot end a little above their page's bottom edge instead of
    // running past it.
    struct Fit {
        QWidget *widget;
        int drawnHeight;
        int gap;
    };
    const Fit fits[] = {{ui->tabWidget, 581, 0}, {ui->car_img_column, 541, PageBottomGap},
        {ui->car_ccd_column, 551, PageBottomGap}, {ui->car_scope, 473, PageBottomGap}};
    for (const Fit &f : fits) {
        const int room = f.widget->parentWidget()->height() - f.widget->y() - f.gap;
        f.widget->resize(f.widget->width(), std::max(0, std::min(f.drawnHeight, room)));
    }
}
