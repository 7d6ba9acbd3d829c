#pragma once

class QwtPlot;

// Lines the plot canvas up with the scales. Kept apart because Qwt 6.1's
// layout header does not compile with Qt's pre-5.15 APIs disabled.
void alignCanvasToScales(QwtPlot *plot);
