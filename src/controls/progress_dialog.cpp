#include "controls/progress_dialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>

namespace {

// Commands quicker than this show no dialog at all.
constexpr int Show_After_Ms = 500;

}

clsProgress_Dialog::clsProgress_Dialog(QWidget* parent) : m_Parent(parent) {}

clsProgress_Dialog::~clsProgress_Dialog()
{
    Finish();
}

void clsProgress_Dialog::Start(int total, const QString& title)
{
    Finish();
    m_Title = title;
    m_Total = total < 0 ? 0 : total;
    m_Done = 0;
    // The office windows an export opens would otherwise come over it.
    m_Dialog = new QProgressDialog(m_Parent, Qt::Dialog | Qt::WindowStaysOnTopHint);
    m_Dialog->setWindowTitle(title);
    m_Dialog->setCancelButtonText(QStringLiteral("Отмена"));
    m_Dialog->setWindowModality(Qt::ApplicationModal);
    m_Dialog->setMinimumDuration(Show_After_Ms);
    m_Dialog->setAutoClose(false);
    m_Dialog->setAutoReset(false);
    m_Dialog->setRange(0, m_Total);
    Show_Count();
    m_Dialog->setValue(0);
}

void clsProgress_Dialog::Show_Count()
{
    m_Dialog->setLabelText(QStringLiteral("%1: готово %2 из %3").arg(m_Title, QString::number(m_Done), QString::number(m_Total)));
}

bool clsProgress_Dialog::Step()
{
    if (!m_Dialog)
        return true;
    ++m_Done;
    Show_Count();
    m_Dialog->setValue(m_Done > m_Total ? m_Total : m_Done);
    // The Cancel button is pressed between two items: the command runs on this thread. Until
    // the dialog shows, nothing the user does may start another command in the middle of this one.
    if (m_Dialog->isVisible())
        Keep_In_Sight();
    QCoreApplication::processEvents(m_Dialog->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return m_Dialog && !m_Dialog->wasCanceled();
}

void clsProgress_Dialog::Keep_In_Sight()
{
    // Above the window an item has just shown, and with the keyboard, so that Esc reaches
    // "Отмена" whatever window came up meanwhile.
    m_Dialog->raise();
    m_Dialog->activateWindow();
    if (QWidget* cancel = m_Dialog->findChild<QPushButton*>())
        cancel->setFocus(Qt::ActiveWindowFocusReason);
}

void clsProgress_Dialog::Finish()
{
    if (!m_Dialog)
        return;
    m_Dialog->close();
    delete m_Dialog;
}
