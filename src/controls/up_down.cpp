#include "controls/up_down.h"

#include "model/number_rules.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

clsUp_Down::clsUp_Down(QWidget* parent) : QWidget(parent), m_Up(new QToolButton(this)), m_Down(new QToolButton(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton* button : {m_Up, m_Down}) {
        button->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus in the edit.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        layout->addWidget(button);
    }
    m_Up->setArrowType(Qt::UpArrow);
    m_Down->setArrowType(Qt::DownArrow);
    connect(m_Up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_Down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void clsUp_Down::Set_Buddy(QLineEdit* buddy) { m_Buddy = buddy; }

void clsUp_Down::Set_Range(int minimum, int maximum)
{
    // The bounds may come in either order.
    m_Minimum = std::min(minimum, maximum);
    m_Maximum = std::max(minimum, maximum);
    m_Value = std::clamp(m_Value, m_Minimum, m_Maximum);
}

void clsUp_Down::Step(int direction)
{
    // The box shows its number as the program writes it ("5,00" for a markup left): a whole
    // number in any written form is where the step starts.
    if (m_Buddy) {
        const std::optional<double> typed = Written_Number(m_Buddy->text());
        if (typed && *typed == std::trunc(*typed) && std::abs(*typed) <= double(std::numeric_limits<int>::max()))
            m_Value = int(*typed);
    }
    m_Value = std::clamp(m_Value + (direction > 0 ? 1 : -1), m_Minimum, m_Maximum);
    if (m_Buddy)
        m_Buddy->setText(QString::number(m_Value));
    emit Value_Changed(m_Value);
}
