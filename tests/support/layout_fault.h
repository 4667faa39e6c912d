#pragma once

// What a window's geometry tests check of its layout: every control shown is whole, inside the
// client area and apart from the others, and a caption on one line (a label's, a check box's)
// is as wide as its text needs.

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QList>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QString>
#include <QWidget>

// The first control of the client area cut by its edge, empty or too narrow for its caption,
// or the first two that overlap; an empty text when every control is whole and apart. The
// controls are the shown children of `client` itself; those inside a group box are checked by
// calling it on the group box.
inline QString Layout_Fault(const QWidget* client)
{
    const auto where = [](const QRect& r) {
        return QString::number(r.x()) + u',' + QString::number(r.y()) + u' ' + QString::number(r.width()) + u'x'
               + QString::number(r.height());
    };
    QList<const QWidget*> controls;
    for (const QWidget* w : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden() && !w->isWindow())
            controls << w;
    const QRect area = client->rect();
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QWidget* w = controls[i];
        const QRect r = w->geometry();
        if (r.isEmpty() || !area.contains(r))
            return w->objectName() + QStringLiteral(" cut: ") + where(r) + QStringLiteral(" in ") + QString::number(area.width())
                   + u'x' + QString::number(area.height());
        // A label that wraps its words takes the lines its width gives it.
        const auto* label = qobject_cast<const QLabel*>(w);
        const bool caption = (label && !label->wordWrap()) || qobject_cast<const QCheckBox*>(w)
                             || qobject_cast<const QRadioButton*>(w);
        if (caption && r.width() < w->sizeHint().width())
            return w->objectName() + QStringLiteral(" too narrow: ") + QString::number(r.width()) + QStringLiteral(" for ")
                   + QString::number(w->sizeHint().width());
        for (qsizetype k = 0; k < i; ++k)
            if (r.intersects(controls[k]->geometry()))
                return controls[k]->objectName() + QStringLiteral(" and ") + w->objectName() + QStringLiteral(" overlap");
    }
    return {};
}

inline QString Layout_Fault(const QMdiSubWindow* window) { return Layout_Fault(window->widget()); }
