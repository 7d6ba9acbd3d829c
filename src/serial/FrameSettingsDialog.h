#pragma once

#include "FrameFormatter.h"
#include "FrameSplitter.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The terminal's "分帧设置": how the framed receive mode finds frames, how
// its lines look, and whether the receive file gets the raw bytes or the
// lines. It does not block the window: "确定" checks the fields and, when
// the splitter takes them, says so through chosen(); a field it refuses is
// named under the fields and the dialog stays open.
//
// The widgets' object names begin with "uart_frame_".
class FrameSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit FrameSettingsDialog(QWidget *parent = nullptr);

    // Shows these values in the fields.
    void setValues(const FrameSplitter::Settings &split, const FrameFormatter::Options &format,
        bool fileLines);

    // What the fields say; valid after chosen().
    const FrameSplitter::Settings &settings() const { return m_split; }
    const FrameFormatter::Options &format() const { return m_format; }
    bool fileLines() const { return m_fileLines; }

    // "确定": false, with the reason shown, for fields the splitter refuses.
    bool apply();

signals:
    void chosen();

private:
    void showMode();
    QSpinBox *spin(const char *name, int min, int max, const QString &suffix = QString());
    QComboBox *combo(const char *name, const QStringList &items);
    // Pairs of hex digits, blanks between pairs allowed; false otherwise.
    static bool readHex(const QString &text, QByteArray *bytes);

    FrameSplitter::Settings m_split;
    FrameFormatter::Options m_format;
    bool m_fileLines = false;

    QComboBox *m_mode;
    QSpinBox *m_gap;
    QLineEdit *m_header;
    QLineEdit *m_footer;
    QSpinBox *m_lengthOffset;
    QComboBox *m_lengthSize;
    QComboBox *m_lengthOrder;
    QComboBox *m_lengthCounts;
    QSpinBox *m_lengthAdjust;
    QSpinBox *m_maxFrame;
    QSpinBox *m_hold;
    QComboBox *m_time;
    QCheckBox *m_gb18030;
    QComboBox *m_file;
    QLabel *m_problem;
    QList<QWidget *> m_gapRows, m_markRows, m_lengthRows, m_holdRows;
};
