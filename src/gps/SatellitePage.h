#pragma once

#include "SkyModel.h"

#include <QColor>
#include <QWidget>

class QGridLayout;
class QLabel;

// What the receiver sees, drawn from a SkyModel: a sky view (each satellite
// at its azimuth and elevation) or signal bars (C/N0 per satellite), beside
// the counts per system and the DOPs. Each system has its colour and
// shape; a satellite used in the fix is filled, one only in view is
// hollow.
//
// The page draws what showModel() last gave it and nothing else: the tab
// calls it at the screen's pace, and only while the page can be seen.
class SatellitePage : public QWidget {
    Q_OBJECT
public:
    enum class Plot { Sky, Signal };

    explicit SatellitePage(QWidget *parent = nullptr);

    void setPlot(Plot plot);
    Plot plot() const { return m_plot; }

    // Takes the model's satellites, counts and DOPs and redraws.
    void showModel(const SkyModel &model);
    // The model revision last shown; ~0 before the first.
    quint64 shownRevision() const { return m_revision; }

    static QColor colour(Constellation system);
    // Where the sky view draws a satellite at that azimuth and elevation
    // (degrees), in the plot widget's coordinates.
    QPointF skyPoint(int azimuth, int elevation) const;
    QWidget *plotWidget() const;

private:
    class Canvas;
    friend class Canvas;

    void paintSky(QPainter &p, const QRect &area) const;
    void paintSignal(QPainter &p, const QRect &area) const;
    QRectF skyCircle() const;

    Plot m_plot = Plot::Sky;
    QVector<SkyModel::Satellite> m_satellites;
    quint64 m_revision = ~quint64(0);
    Canvas *m_canvas;
    QLabel *m_counts[kConstellations][2];
    QLabel *m_names[kConstellations];
    QLabel *m_swatches[kConstellations];
    QLabel *m_total[2];
    QLabel *m_dops[3];
};
