#include "SatellitePage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>

namespace {

const QColor kGrid(190, 190, 190);
const QColor kText(60, 60, 60);
constexpr int kSidePanelWidth = 178;
constexpr int kMarkRadius = 7;
// The bars' scale, dB-Hz; stronger signals are drawn at the top.
constexpr int kMaxCn0 = 60;

// One outline per system, so that the systems stay apart without colour.
QPainterPath shape(Constellation system, const QPointF &c, qreal r)
{
    QPainterPath path;
    const auto polygon = [&](int corners, qreal turn) {
        QPolygonF poly;
        for (int i = 0; i < corners; ++i) {
            const qreal a = turn + 2 * M_PI * i / corners;
            poly << c + QPointF(r * std::sin(a), -r * std::cos(a));
        }
        poly << poly.first();
        path.addPolygon(poly);
    };
    switch (system) {
    case Constellation::Gps:
        path.addEllipse(c, r, r);
        break;
    case Constellation::Glonass:
        path.addRect(QRectF(c.x() - 0.85 * r, c.y() - 0.85 * r, 1.7 * r, 1.7 * r));
        break;
    case Constellation::Galileo:
        polygon(4, 0);
        break;
    case Constellation::BeiDou:
        polygon(3, 0);
        break;
    case Constellation::Qzss:
        polygon(3, M_PI);
        break;
    case Constellation::NavIC:
        polygon(6, 0);
        break;
    case Constellation::Sbas:
    case Constellation::Unknown:
        polygon(5, 0);
        break;
    }
    return path;
}

void drawMark(QPainter &p, Constellation system, const QPointF &c, qreal r, bool used)
{
    const QColor colour = SatellitePage::colour(system);
    p.setPen(QPen(colour, 2));
    p.setBrush(used ? QBrush(colour) : QBrush(Qt::white));
    p.drawPath(shape(system, c, r));
}

QString satelliteName(const SkyModel::Satellite &s)
{
    return QStringLiteral("%1%2")
        .arg(QLatin1Char(Gnss::letter(s.system)))
        .arg(s.prn, 2, 10, QLatin1Char('0'));
}

QPixmap swatch(Constellation system)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawMark(p, system, QPointF(7, 7), 5, true);
    return pixmap;
}

QString dopText(double v)
{
    return qIsNaN(v) ? QStringLiteral("—") : QString::number(v, 'f', 2);
}

} // namespace

class SatellitePage::Canvas : public QWidget {
public:
    explicit Canvas(SatellitePage *page) : QWidget(page), m_page(page)
    {
        setObjectName(QStringLiteral("gps_sky_plot"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_page->m_plot == Plot::Sky)
            m_page->paintSky(p, rect());
        else
            m_page->paintSignal(p, rect());
    }

private:
    SatellitePage *m_page;
};

SatellitePage::SatellitePage(QWidget *parent) : QWidget(parent), m_canvas(new Canvas(this))
{
    setObjectName(QStringLiteral("gps_satellites"));
    setAutoFillBackground(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_canvas, 1);

    auto *side = new QWidget(this);
    side->setObjectName(QStringLiteral("gps_sky_counts"));
    side->setFixedWidth(kSidePanelWidth);
    auto *grid = new QGridLayout(side);
    grid->setContentsMargins(8, 6, 6, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    const auto label = [side](const QString &text, const QString &name,
                           Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        auto *l = new QLabel(text, side);
        l->setObjectName(name);
        l->setAlignment(align);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    grid->addWidget(label(tr("系统"), QStringLiteral("gps_sky_head_system")), 0, 1);
    grid->addWidget(label(tr("可见"), QStringLiteral("gps_sky_head_view"), right), 0, 2);
    grid->addWidget(label(tr("使用"), QStringLiteral("gps_sky_head_used"), right), 0, 3);
    for (int i = 0; i < kConstellations; ++i) {
        const auto system = Constellation(i);
        const QString key = QString::fromLatin1(Gnss::name(system)).toLower();
        m_swatches[i] = new QLabel(side);
        m_swatches[i]->setPixmap(swatch(system));
        m_names[i] = label(
            system == Constellation::BeiDou ? tr("北斗") : QString::fromLatin1(Gnss::name(system)),
            QStringLiteral("gps_sky_name_%1").arg(key));
        m_counts[i][0]
            = label(QStringLiteral("0"), QStringLiteral("gps_sky_view_%1").arg(key), right);
        m_counts[i][1]
            = label(QStringLiteral("0"), QStringLiteral("gps_sky_used_%1").arg(key), right);
        grid->addWidget(m_swatches[i], i + 1, 0);
        grid->addWidget(m_names[i], i + 1, 1);
        grid->addWidget(m_counts[i][0], i + 1, 2);
        grid->addWidget(m_counts[i][1], i + 1, 3);
    }
    const int totalRow = kConstellations + 1;
    grid->addWidget(label(tr("合计"), QStringLiteral("gps_sky_total_name")), totalRow, 1);
    m_total[0] = label(QStringLiteral("0"), QStringLiteral("gps_sky_view_total"), right);
    m_total[1] = label(QStringLiteral("0"), QStringLiteral("gps_sky_used_total"), right);
    grid->addWidget(m_total[0], totalRow, 2);
    grid->addWidget(m_total[1], totalRow, 3);
    grid->setRowMinimumHeight(totalRow + 1, 8);
    const char *dops[] = {"PDOP", "HDOP", "VDOP"};
    for (int i = 0; i < 3; ++i) {
        const QString name = QString::fromLatin1(dops[i]);
        grid->addWidget(label(name, QStringLiteral("gps_sky_%1_name").arg(name.toLower())),
            totalRow + 2 + i, 1);
        m_dops[i] = label(dopText(qQNaN()), QStringLiteral("gps_%1").arg(name.toLower()), right);
        grid->addWidget(m_dops[i], totalRow + 2 + i, 2, 1, 2);
    }
    grid->setRowStretch(totalRow + 5, 1);
    grid->setColumnStretch(1, 1);
    row->addWidget(side);
}

QWidget *SatellitePage::plotWidget() const
{
    return m_canvas;
}

QColor SatellitePage::colour(Constellation system)
{
    switch (system) {
    case Constellation::Gps:
        return QColor(31, 119, 180);
    case Constellation::Glonass:
        return QColor(214, 39, 40);
    case Constellation::Galileo:
        return QColor(44, 160, 44);
    case Constellation::BeiDou:
        return QColor(255, 127, 14);
    case Constellation::Qzss:
        return QColor(148, 103, 189);
    case Constellation::NavIC:
        return QColor(140, 86, 75);
    case Constellation::Sbas:
    case Constellation::Unknown:
        break;
    }
    return QColor(127, 127, 127);
}

void SatellitePage::setPlot(Plot plot)
{
    if (plot == m_plot)
        return;
    m_plot = plot;
    m_canvas->update();
}

void SatellitePage::showModel(const SkyModel &model)
{
    m_revision = model.revision();
    m_satellites = model.satellites();
    // Bars go by system, then by number.
    std::sort(m_satellites.begin(), m_satellites.end(),
        [](const SkyModel::Satellite &a, const SkyModel::Satellite &b) {
            return a.system != b.system ? a.system < b.system : a.prn < b.prn;
        });
    const auto setText = [](QLabel *l, const QString &text) {
        if (l->text() != text)
            l->setText(text);
    };
    for (int i = 0; i < kConstellations; ++i) {
        const SkyModel::Count c = model.count(Constellation(i));
        setText(m_counts[i][0], QString::number(c.inView));
        setText(m_counts[i][1], QString::number(c.used));
    }
    const SkyModel::Count total = model.total();
    setText(m_total[0], QString::number(total.inView));
    setText(m_total[1], QString::number(total.used));
    setText(m_dops[0], dopText(model.pdop()));
    setText(m_dops[1], dopText(model.hdop()));
    setText(m_dops[2], dopText(model.vdop()));
    m_canvas->update();
}

QRectF SatellitePage::skyCircle() const
{
    const QRectF area = QRectF(m_canvas->rect()).adjusted(4, 4, -4, -4);
    // Room around the circle for the compass letters.
    const qreal r = qMax<qreal>(10, qMin(area.width(), area.height()) / 2 - 16);
    return QRectF(area.center() - QPointF(r, r), QSizeF(2 * r, 2 * r));
}

QPointF SatellitePage::skyPoint(int azimuth, int elevation) const
{
    const QRectF circle = skyCircle();
    const qreal r = circle.width() / 2 * (90 - qBound(0, elevation, 90)) / 90.0;
    const qreal a = qDegreesToRadians(qreal(azimuth));
    return circle.center() + QPointF(r * std::sin(a), -r * std::cos(a));
}

void SatellitePage::paintSky(QPainter &p, const QRect &) const
{
    const QRectF circle = skyCircle();
    const QPointF c = circle.center();
    const qreal r = circle.width() / 2;
    p.setPen(QPen(kGrid, 1));
    p.setBrush(Qt::NoBrush);
    for (int elevation : {0, 30, 60}) {
        const qreal ring = r * (90 - elevation) / 90.0;
        p.drawEllipse(c, ring, ring);
    }
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    QFont small = p.font();
    small.setPointSizeF(qMax(6.0, small.pointSizeF() - 1));
    p.setFont(small);
    p.setPen(kText);
    const QString compass[] = {tr("北"), tr("东"), tr("南"), tr("西")};
    const QFontMetricsF fm(small);
    for (int i = 0; i < 4; ++i) {
        const qreal a = i * M_PI / 2;
        const QPointF at = c + QPointF((r + 9) * std::sin(a), -(r + 9) * std::cos(a));
        const QSizeF size(fm.horizontalAdvance(compass[i]), fm.height());
        p.drawText(QRectF(at - QPointF(size.width() / 2, size.height() / 2), size), Qt::AlignCenter,
            compass[i]);
    }
    for (const int elevation : {30, 60}) {
        const QString text = QStringLiteral("%1°").arg(elevation);
        p.setPen(kGrid.darker(130));
        p.drawText(c + QPointF(3, -r * (90 - elevation) / 90.0 + fm.ascent()), text);
    }
    // Used satellites last, on top.
    for (const bool usedPass : {false, true}) {
        for (const SkyModel::Satellite &s : m_satellites) {
            if (s.used != usedPass || s.azimuth < 0 || s.elevation < 0)
                continue;
            const QPointF at = skyPoint(s.azimuth, s.elevation);
            drawMark(p, s.system, at, kMarkRadius, s.used);
            p.setPen(kText);
            p.drawText(at + QPointF(kMarkRadius + 2, fm.ascent() / 2 - 1), satelliteName(s));
        }
    }
}

void SatellitePage::paintSignal(QPainter &p, const QRect &area) const
{
    QFont small = p.font();
    small.setPointSizeF(qMax(6.0, small.pointSizeF() - 1));
    p.setFont(small);
    const QFontMetricsF fm(small);
    const qreal nameRoom = fm.horizontalAdvance(QStringLiteral("C00")) + 6;
    const QRectF plot = QRectF(area).adjusted(
        fm.horizontalAdvance(QStringLiteral("60")) + 8, fm.height() + 4, -6, -nameRoom);
    p.setPen(QPen(kGrid, 1));
    for (int v = 0; v <= kMaxCn0; v += 10) {
        const qreal y = plot.bottom() - plot.height() * v / kMaxCn0;
        p.setPen(kGrid);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(kText);
        p.drawText(
            QRectF(area.left(), y - fm.height() / 2, plot.left() - area.left() - 4, fm.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    }
    p.drawText(QRectF(area.left(), area.top() + 1, area.width(), fm.height()),
        Qt::AlignLeft | Qt::AlignTop, QStringLiteral(" C/N0 dB-Hz"));
    const int n = m_satellites.size();
    if (n == 0)
        return;
    const qreal step = qMin<qreal>(24, plot.width() / n);
    const qreal width = qMax<qreal>(2, step - qMax<qreal>(1, step / 5));
    for (int i = 0; i < n; ++i) {
        const SkyModel::Satellite &s = m_satellites.at(i);
        const qreal x = plot.left() + i * step + (step - width) / 2;
        const QColor colour = SatellitePage::colour(s.system);
        if (s.cn0 >= 0) {
            const qreal h = plot.height() * qMin(s.cn0, kMaxCn0) / kMaxCn0;
            const QRectF bar(x, plot.bottom() - h, width, h);
            p.setPen(QPen(colour, 2));
            p.setBrush(s.used ? QBrush(colour) : QBrush(Qt::white));
            p.drawRect(bar.adjusted(1, 1, -1, 0));
            if (fm.horizontalAdvance(QStringLiteral("00")) <= step) {
                p.setPen(kText);
                p.drawText(QRectF(x - 4, bar.top() - fm.height(), width + 8, fm.height()),
                    Qt::AlignHCenter | Qt::AlignBottom, QString::number(s.cn0));
            }
        }
        // The name reads upwards under its bar.
        p.save();
        p.translate(x + width / 2 + fm.ascent() / 2 - 1, plot.bottom() + 3);
        p.rotate(-90);
        p.setPen(colour.darker(120));
        p.drawText(QRectF(-nameRoom + 3, -fm.ascent(), nameRoom - 3, fm.height()),
            Qt::AlignRight | Qt::AlignTop, satelliteName(s));
        p.restore();
    }
}
