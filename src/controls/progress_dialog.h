#pragma once

#include "model/progress.h"

#include <QPointer>

class QProgressDialog;
class QWidget;

// The progress of a long command in a modal dialog with the count done and a Cancel
// button ("Отмена"); a press on it, or Esc, stops the command after the item in hand. The
// dialog appears only when the command takes longer than a moment. It stays above the windows
// the command opens (the office's) and takes the keyboard back after every item, so that
// "Отмена" stays in sight and Esc reaches it.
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
    void Keep_In_Sight();

    QWidget* m_Parent;
    QPointer<QProgressDialog> m_Dialog;
    QString m_Title;
    int m_Total = 0;
    int m_Done = 0;
};
