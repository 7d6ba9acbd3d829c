#pragma once

#include "ByteWriter.h"
#include "ParameterSet.h"

#include <QVector>
#include <QWidget>

class ParameterSender;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QTimer;

// "参数调节": the board's parameters, a row each (name, slider, spin box), in
// a window of its own beside the main window, so that the oscilloscope (or
// the camera, or the CCD lines) stays in full view while a value moves; the
// main window's size is fixed and has no room for sixteen rows.
//
// A change goes to the board at once, at most once per 50 ms per parameter
// while a slider moves, and the last value always goes; "全部发送" sends
// every value. The definitions and values live in a file (ParameterSet's
// format) written when the definitions change and a second after a value
// does. A file that cannot be read whole is not used at all and stays as it
// is; definitions saved over it keep it under the name file + ".bad".
class ParameterPanel : public QWidget {
    Q_OBJECT
public:
    // A tool window of parent's window.
    explicit ParameterPanel(QWidget *parent);
    ~ParameterPanel() override;

    void setWriter(ByteWriter writer);
    // Whether values go to the board now (a live link); otherwise the rows
    // are greyed. `state` says where they go or why they do not.
    void setSendable(bool sendable, const QString &state);
    bool isSendable() const { return m_sendable; }

    // Reads the file: a missing one means no parameters yet; a damaged one
    // gives a message, changes nothing and returns false.
    bool useFile(const QString &path);
    QString file() const { return m_path; }

    const ParameterSet &parameters() const;
    // New definitions and values: the rows are rebuilt and the file written.
    // Nothing is sent. A set with a problem changes nothing.
    bool apply(const ParameterSet &set, QString *error);
    // Writes the values changed since the file was last written.
    void saveNow();

    // Shows the window, beside `main` the first time when the screen has
    // room, and brings it to the front.
    void showBeside(QWidget *main);
    // Opens the editor of the definitions (window-modal, not blocking).
    void editDefinitions();

    // Values shown with the decimals their steps need.
    static QString valueText(const TuneParameter &parameter, double value);

private:
    struct Row {
        QLabel *name;
        QSlider *slider;
        QDoubleSpinBox *spin;
    };
    void rebuildRows();
    // As tall as the rows need, within the screen.
    void fitToRows();
    void showValue(int index, double value);
    void sliderMoved(int index, int position);
    void spinChanged(int index, double value);
    void showSent(int index, const QByteArray &frame);
    void showFailure(const QString &reason);
    void valuesChanged();
    bool write(QString *error);
    void showFileState(const QString &text, bool problem);
    QWidget *messageParent() const;

    ParameterSender *m_sender;
    ByteWriter m_writer;
    QVector<Row> m_rows;
    QWidget *m_rowsBox;
    QWidget *m_scroll;
    QGridLayout *m_grid;
    QLabel *m_empty;
    QPushButton *m_sendAll;
    QPushButton *m_edit;
    QLabel *m_link;
    QLabel *m_sent;
    QLabel *m_fileState;
    QTimer *m_saveTimer;
    QString m_path;
    bool m_sendable = false;
    bool m_valuesDirty = false;
    bool m_keepDamaged = false; // the file could not be read: do not lose it
    bool m_placed = false;
    int m_sentInBurst = 0; // frames of the current "全部发送"
};
