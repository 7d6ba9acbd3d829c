#pragma once

#include "SoftCfg.h"

#include <array>
#include <optional>

class QTabWidget;
class QWidget;

// Between the settings record and the window's widgets, found by their
// object names under root. A widget that is not there is left out: reading
// skips its field, writing keeps the field's value from the base record.
namespace SoftCfgWidgets {

using Pages = std::array<QWidget *, 6>;

// Applies the record in the fixed order: tab order (only a permutation of
// the six pages), current tab, the terminal's and the car's port boxes, the
// car's image, CCD and scope settings, channel checks and names, image size,
// the GSM port boxes, ports and address. Every change goes through the
// widget's own setter, so its change signal reaches the owning tab. An index
// a box does not have leaves the box as it is.
void apply(const SoftCfg &cfg, QWidget *root, QTabWidget *tabs, const Pages &pages);

// The record for the widgets' current state, or nothing when a page is no
// longer in the tab widget.
std::optional<SoftCfg> collect(
    const SoftCfg &base, QWidget *root, const QTabWidget *tabs, const Pages &pages);

} // namespace SoftCfgWidgets
