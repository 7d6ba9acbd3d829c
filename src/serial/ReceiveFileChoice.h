#pragma once

#include <QCoreApplication>
#include <functional>

class QCheckBox;
class QLineEdit;
class ReceiveFile;

// The "receive to file" check box and its path field, as the terminal and
// GSM tabs share them: ticking the box asks for a file (typed path, or a
// dialog), asks whether to append, and opens the file; unticking closes it.
// Bytes that arrive while a dialog is open are held by the ReceiveFile.
class ReceiveFileChoice {
    Q_DECLARE_TR_FUNCTIONS(ReceiveFileChoice)
public:
    using Chooser = std::function<QString(const QString &filter)>;

    ReceiveFileChoice(QCheckBox *box, QLineEdit *pathEdit, ReceiveFile &file, Chooser choose);

    // The box's stateChanged handler.
    void stateChanged(int state);
    // The open file did not take what was written (a full disk, a drive
    // gone): says so, closes it and clears the box, rather than go on
    // dropping what arrives.
    void writeFailed();

private:
    void uncheck();

    QCheckBox *m_box;
    QLineEdit *m_pathEdit;
    ReceiveFile &m_file;
    Chooser m_choose;
};
