#pragma once

#include <QStringList>

class QWidget;

// The texts under root that the user cannot read whole: every shown label,
// button, check box, radio button and combo box (with each of its items)
// whose text is wider than the room its style gives it, or whose glyphs are
// taller than that room; every group box title that sticks out of its box;
// every tab text of a tab bar that cannot show all its tabs. Each is named
// with its text, the room and the need. Widgets named in `skip` are left
// out (e.g. a port box whose items come from the system).
QStringList clippedTexts(QWidget *root, const QStringList &skip = {});
