#pragma once

#include <QPointer>
#include <QWidget>

#include <QLineEdit>

class QToolButton;

// The up-down control: two small arrow buttons bound to a text box. Each step takes the box's
// whole number (or, when the box holds none, the control's last value), moves it by 1 within
// Minimum..Maximum (0..10000 unless set), writes it into the box as a whole number and raises
// Value_Changed.
class clsUp_Down : public QWidget
{
    Q_OBJECT
public:
    explicit clsUp_Down(QWidget* parent = nullptr);

    void Set_Buddy(QLineEdit* buddy);
    QLineEdit* Buddy() const { return m_Buddy; }

    void Set_Range(int minimum, int maximum);
    int Minimum() const { return m_Minimum; }
    int Maximum() const { return m_Maximum; }
    int Value() const { return m_Value; }

    // One step up (+1) or down (-1), as a press of the arrow buttons.
    void Step(int direction);

    QToolButton* Up_Button() const { return m_Up; }
    QToolButton* Down_Button() const { return m_Down; }

signals:
    void Value_Changed(int value);

private:
    QPointer<QLineEdit> m_Buddy;
    QToolButton* m_Up;
    QToolButton* m_Down;
    int m_Minimum = 0;
    int m_Maximum = 10000;
    int m_Value = 0;
};
