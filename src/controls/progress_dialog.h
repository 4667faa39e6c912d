#pragma once

#include "model/progress.h"

#include <QPointer>

class QProgressDialog;
class QWidget;

// The progress of a long command in a modal dialog with the count done and a Cancel
// button ("Отмена"); a press on it stops the command after the item in hand. The dialog
// appears only when the command takes longer than a moment.
class clsProgress_Dialog : public clsProgress
{
public:
    explicit clsProgress_Dialog(QWidget* parent = nullptr);
    ~clsProgress_Dialog() override;

    void Start(int total, const QString& title) override;
    bool Step() override;
    void Finish() override;

    // The dialog while a command runs; nullptr before Start and after Finish.
    QProgressDialog* Dialog() const { return m_Dialog; }

private:
    void Show_Count();

    QWidget* m_Parent;
    QPointer<QProgressDialog> m_Dialog;
    QString m_Title;
    int m_Total = 0;
    int m_Done = 0;
};
