#pragma once

#include "ParameterSet.h"

#include <QDialog>
#include <QVariant>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The definitions of the parameter panel: the frame that carries a value
// (header, id, checksum, footer) and a table of up to sixteen parameters
// (name, id, type, byte order, minimum, maximum, step, value). Each change
// is checked at once: the line under the table shows the frame of the
// current row or what is wrong, and "确定" applies nothing while anything
// is. Definitions can be read from and written to a parameter file, to
// share them; a file that cannot be read whole changes nothing.
class ParameterEditor : public QDialog {
    Q_OBJECT
public:
    using Apply = std::function<bool(const ParameterSet &set, QString *error)>;

    ParameterEditor(const ParameterSet &set, QWidget *parent = nullptr);

    // What "确定" does with the definitions; its error keeps the dialog open.
    void setApply(Apply apply) { m_apply = std::move(apply); }

    // The definitions as the widgets say, or the first problem.
    std::optional<ParameterSet> collect(QString *error) const;
    void show(const ParameterSet &set);

    void accept() override;

    // A number as the table shows it: a float parameter's value with the
    // digits that single precision has.
    static QString numberText(double value, bool singlePrecision);

private:
    struct RowTexts {
        QString name, id, min, max, step, value;
        QVariant exactMin, exactMax, exactStep, exactValue;
        int type = 0;
        int order = 0;
    };
    void addRow();
    void removeRow();
    void moveRow(int by);
    void insertRow(int row, const RowTexts &texts);
    RowTexts rowTexts(int row) const;
    void importFile();
    void exportFile();
    void check();
    void showProblem(const QString &text);

    Apply m_apply;
    QLineEdit *m_header;
    QComboBox *m_idBytes;
    QComboBox *m_idOrder;
    QComboBox *m_checksum;
    QComboBox *m_checksumOrder;
    QComboBox *m_covers;
    QLineEdit *m_footer;
    QTableWidget *m_table;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_up;
    QPushButton *m_down;
    QLabel *m_preview;
    QString m_lastDir;
    bool m_filling = false;
};
