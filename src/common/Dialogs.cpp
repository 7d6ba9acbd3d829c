#include "Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

Dialogs::Responder &responder()
{
    static Dialogs::Responder r;
    return r;
}

void showNotice(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    auto *box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->show();
}

} // namespace

namespace Dialogs {

void setResponder(Responder r)
{
    responder() = std::move(r);
}

void information(QWidget *parent, const QString &title, const QString &text)
{
    if (responder()) {
        responder()({Kind::Information, title, text, {}});
        return;
    }
    showNotice(parent, QMessageBox::Information, title, text);
}

void critical(QWidget *parent, const QString &title, const QString &text)
{
    if (responder()) {
        responder()({Kind::Critical, title, text, {}});
        return;
    }
    showNotice(parent, QMessageBox::Critical, title, text);
}

bool question(QWidget *parent, const QString &title, const QString &text)
{
    if (responder())
        return !responder()({Kind::Question, title, text, {}}).isEmpty();
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton *ok
        = box.addButton(QCoreApplication::translate("MainWindow", "确定"), QMessageBox::AcceptRole);
    box.addButton(QCoreApplication::translate("MainWindow", "取消"), QMessageBox::RejectRole);
    box.exec();
    return box.clickedButton() == ok;
}

QString openFileName(
    QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (responder())
        return responder()({Kind::OpenFile, caption, dir, filter});
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString saveFileName(
    QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (responder())
        return responder()({Kind::SaveFile, caption, dir, filter});
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    if (responder())
        return responder()({Kind::Directory, caption, dir, {}});
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

QString allFilesFilter()
{
    return QCoreApplication::translate("MainWindow", "所有文件(*)");
}

QString anyFileFilter()
{
    return QStringLiteral("*");
}

} // namespace Dialogs

void error_box(const QString &text, const QString &title)
{
    Dialogs::critical(
        nullptr, title.isEmpty() ? QCoreApplication::translate("MainWindow", "错误") : title, text);
}

QString Dialogs::shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString Dialogs::typedPath(const QString &text)
{
    return QDir::fromNativeSeparators(text);
}

bool Dialogs::isFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}
