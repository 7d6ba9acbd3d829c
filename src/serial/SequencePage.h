#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class SequenceRunner;

// The send-sequence page the terminal and the GSM tab share: the editor, the
// passes box, the status line and the buttons that run, stop, open and save,
// driving the tab's runner. The tab says when a run may start and where the
// end of a run is noted for the user.
class SequencePage : public QObject {
    Q_OBJECT
public:
    struct Widgets {
        QPlainTextEdit *edit;
        QSpinBox *loops;
        QLabel *status;
        QPushButton *run;
        QPushButton *stop;
        QPushButton *load;
        QPushButton *save;
    };
    SequencePage(const Widgets &widgets, SequenceRunner *runner, std::function<bool()> canRun,
        std::function<void(const QString &)> note, QWidget *tab);

    // Enables what the state allows; the tab calls it when its link opens or closes.
    void updateControls();

private:
    void run();
    void load();
    void save();
    void finished(const QString &message);
    // A "loop" line typed into the editor moves into the passes box.
    void takeLoopLine();
    QString filter() const;

    Widgets m_w;
    SequenceRunner *m_runner;
    std::function<bool()> m_canRun;
    std::function<void(const QString &)> m_note;
    QWidget *m_tab;
    QString m_dir;
};
