#pragma once

#include "PtyPair.h"

#include <QStringList>

class CarTab;
class MainWindow;
class QWidget;

// The whole program's window with its smart-car tab on one end of a
// pseudo-terminal pair and the board simulator on the other.
class CarRig {
public:
    CarRig();
    ~CarRig();

    bool isReady() const { return m_ready; }
    MainWindow *window() const { return m_window; }
    CarTab *tab() const { return m_tab; }
    QWidget *widget(const char *name) const;
    // The board's end of the cable, for a simulator or a reader of what the
    // program sends.
    QString boardEnd() const { return m_cable.endB(); }
    template <typename T> T *w(const char *name) const { return static_cast<T *>(widget(name)); }

    bool open();
    void close();

    // Runs the simulator on the board's end while the window keeps working;
    // returns the frames it sent, or -1.
    qint64 simulate(const QStringList &args, int timeoutMs = 120000);

    // Lets the window work for a while.
    static void run(int ms);

private:
    PtyPair m_cable;
    MainWindow *m_window = nullptr;
    CarTab *m_tab = nullptr;
    bool m_ready = false;
};
